// SPDX-License-Identifier: GPL-3.0-or-later
// Skin effect of a round wire (Ramo, Whinnery, Van Duzer 1994), proximity
// effect in a row of parallel round wires (G. S. Smith, J. Appl. Phys. 43
// (1972) 2196–2203) and the exact electrostatics of such a row, all by the
// same multipole expansion.
//
// Around wire k the field outside is, in its own polar coordinates (ρ, θ),
//   A = −(μ0 I_k / 2π)·ln ρ + Σ_m B_km ρ^−m cos mθ + Σ_m E_km ρ^m cos mθ,
// the last sum the field of all other wires expanded about wire k (only
// cosines: the centres lie on one line). Inside, A = Σ_m C_km I_m(γρ) cos mθ.
// A and ∂A/∂ρ continuous at ρ = r give B_km = E_km r^2m ·R_m with the
// reflection R_m = 2m·I_m(γr)/(γr·I_(m−1)(γr)) − 1 (0 at DC, −1 for a
// perfect conductor). The loss of order m is (π ω / 2μ0)·|A_m(r)|²·Im β_m per
// metre, β_m = γr·I_m'(γr)/I_m(γr).
#include "wirerow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quadrix::physics {

namespace {

using cd = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;

double Binomial(int n, int k)
{
    double b = 1;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

} // namespace

// The orders kept: the coupling of order m between neighbours falls like
// (r / (D − r))^m; enough for 1e-6 at the closest pair, at most 40.
RowModel::RowModel(const WireRow &row) : m_row(row)
{
    double closest = HUGE_VAL;
    for (size_t i = 0; i + 1 < row.positions.size(); ++i)
        for (size_t j = i + 1; j < row.positions.size(); ++j)
            closest = std::min(closest, std::fabs(row.positions[i] - row.positions[j]));
    m_orders = 1;
    if (closest < HUGE_VAL) {
        const double q = row.radius / (closest - row.radius);
        if (!(q > 0 && q < 1))
            throw std::invalid_argument("wires touch");
        m_orders = std::clamp(static_cast<int>(std::ceil(std::log(1e-6) / std::log(q))), 2, 40);
    }
    // e = T·b + G·c: the field of the other wires at wire k, order m, from
    // their multipoles b and line sources c.
    const int n = static_cast<int>(row.positions.size());
    const int size = n * m_orders;
    const double r = row.radius;
    m_t = Eigen::MatrixXd::Zero(size, size);
    m_g = Eigen::MatrixXd::Zero(size, n);
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double q = r / (row.positions[k] - row.positions[l]);
            double qm = 1;
            for (int m = 1; m <= m_orders; ++m) {
                qm *= q;
                const double sign = (m % 2) ? 1.0 : -1.0;  // (−1)^(m+1)
                m_g(k * m_orders + m - 1, l) = -sign * qm / m;
                double qnm = qm;
                for (int nn = 1; nn <= m_orders; ++nn) {
                    qnm *= q;
                    m_t(k * m_orders + m - 1, l * m_orders + nn - 1) = Binomial(nn + m - 1, m) * -sign * qnm;
                }
            }
        }
    }
}

Eigen::MatrixXcd RowModel::Multipoles(const Eigen::MatrixXd &sources, const std::vector<cd> &reflection) const
{
    // b = R∘e = R∘(T b + G c). Block Gauss–Seidel, wire by wire (the
    // multiple-scattering series, converging fast unless wires nearly
    // touch); a direct solve of (I − R T) b = R G c when it does not.
    const int n = static_cast<int>(m_row.positions.size());
    const int M = m_orders, size = n * M;
    const Eigen::MatrixXcd gc = (m_g * sources).cast<cd>();
    // T is real: T·b is taken as T·Re b + j·T·Im b, two real products.
    Eigen::MatrixXd re = Eigen::MatrixXd::Zero(size, sources.cols()), im = re;
    for (int k = 0; k < n; ++k)
        for (int m = 0; m < M; ++m)
            for (Eigen::Index c = 0; c < sources.cols(); ++c) {
                const cd v = reflection[m] * gc(k * M + m, c);
                re(k * M + m, c) = v.real();
                im(k * M + m, c) = v.imag();
            }
    for (int sweep = 0; sweep < 300; ++sweep) {
        double change = 0, scale = 0;
        for (int k = 0; k < n; ++k) {
            const Eigen::MatrixXd eRe = m_t.middleRows(k * M, M) * re + gc.middleRows(k * M, M).real();
            const Eigen::MatrixXd eIm = m_t.middleRows(k * M, M) * im + gc.middleRows(k * M, M).imag();
            for (int m = 0; m < M; ++m)
                for (Eigen::Index c = 0; c < sources.cols(); ++c) {
                    const cd next = reflection[m] * cd(eRe(m, c), eIm(m, c));
                    const Eigen::Index i = k * M + m;
                    change = std::max(change, std::abs(next - cd(re(i, c), im(i, c))));
                    scale = std::max(scale, std::abs(next));
                    re(i, c) = next.real();
                    im(i, c) = next.imag();
                }
        }
        if (change <= 1e-13 * scale) {
            Eigen::MatrixXcd b(size, sources.cols());
            b.real() = re;
            b.imag() = im;
            return b;
        }
    }
    Eigen::MatrixXcd A = Eigen::MatrixXcd::Identity(size, size);
    Eigen::MatrixXcd rhs = gc;
    for (int i = 0; i < size; ++i) {
        A.row(i) -= reflection[i % M] * m_t.row(i).cast<cd>();
        rhs.row(i) *= reflection[i % M];
    }
    return A.partialPivLu().solve(rhs);
}

std::vector<double> RowModel::ProximityFactors(const std::vector<double> &currents, double frequencyHz,
                                               double resistivity) const
{
    const size_t n = m_row.positions.size();
    if (currents.size() != n)
        throw std::invalid_argument("one current per wire");
    if (!(frequencyHz > 0) || n < 2)
        return std::vector<double>(n, 1.0);
    const int M = m_orders;
    const double delta = SkinDepthM(frequencyHz, resistivity);
    const cd z = cd(1, 1) * (m_row.radius / delta);
    std::vector<cd> reflection(M), beta(M);
    for (int m = 1; m <= M; ++m) {
        const cd ratio = BesselIRatio(m, z);  // I_m / I_(m−1)
        reflection[m - 1] = 2.0 * double(m) * ratio / z - 1.0;
        beta[m - 1] = z / ratio - double(m);  // γr·I_m'/I_m = γr·I_(m−1)/I_m − m
    }
    // Sources in units of μ0/2π per ampere: A = −(μ0 I/2π)·ln ρ.
    Eigen::MatrixXd sources(n, 1);
    for (size_t k = 0; k < n; ++k)
        sources(static_cast<Eigen::Index>(k), 0) = currents[k];
    const Eigen::MatrixXcd b = Multipoles(sources, reflection);
    const Eigen::MatrixXcd e = m_t.cast<cd>() * b + (m_g * sources).cast<cd>();
    const double omega = 2 * kPi * frequencyHz;
    const double rSkin = InternalImpedancePerM(m_row.radius, frequencyHz, resistivity).real();
    std::vector<double> factors(n);
    for (size_t k = 0; k < n; ++k) {
        // Loss of order m per metre: (πω/2μ0)·(μ0/2π)²·|a|²·Im β = (ωμ0/8π)|a|² Im β
        // with a = b + e on the surface; the wire's own skin loss ½·I²·R.
        double extra = 0;
        for (int m = 0; m < M; ++m) {
            const Eigen::Index i = static_cast<Eigen::Index>(k) * M + m;
            extra += std::norm(b(i, 0) + e(i, 0)) * beta[m].imag();
        }
        extra *= omega * kMu0 / (8 * kPi);
        factors[k] = 1 + extra / (0.5 * currents[k] * currents[k] * rSkin);
    }
    return factors;
}

std::vector<double> RowModel::PotentialCorrection() const
{
    const size_t n = m_row.positions.size();
    std::vector<double> corr(n * n, 0.0);
    if (n < 2)
        return corr;
    const int M = m_orders, size = static_cast<int>(n) * M;
    // Perfect conductors (R_m = −1, the surface an equipotential), one unit
    // line charge at a time: a real system, solved once for all of them.
    Eigen::MatrixXd A = Eigen::MatrixXd::Identity(size, size) + m_t;
    const Eigen::MatrixXd b = A.partialPivLu().solve(-m_g);
    // The order-0 term of the other wires' multipoles at wire k's centre.
    for (size_t k = 0; k < n; ++k)
        for (size_t l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double q = m_row.radius / (m_row.positions[k] - m_row.positions[l]);
            double qn = 1;
            for (int nn = 1; nn <= M; ++nn) {
                qn *= q;
                for (size_t c = 0; c < n; ++c)
                    corr[k * n + c] += b(static_cast<Eigen::Index>(l) * M + nn - 1, static_cast<Eigen::Index>(c)) * qn;
            }
        }
    return corr;
}


std::complex<double> BesselIRatio(int m, std::complex<double> z)
{
    // I_m/I_(m−1) = 1/(2m/z + I_(m+1)/I_m): the continued fraction
    // 1/(b_m + 1/(b_(m+1) + …)), b_k = 2k/z, evaluated by modified Lentz.
    if (z == cd(0))
        return cd(0);
    const double tiny = 1e-300;
    cd f = 2.0 * double(m) / z;
    if (f == cd(0))
        f = tiny;
    cd C = f, D = 0;
    for (int k = m + 1; k < m + 1000000; ++k) {
        const cd b = 2.0 * double(k) / z;
        D = b + D;
        if (D == cd(0))
            D = tiny;
        C = b + 1.0 / C;
        if (C == cd(0))
            C = tiny;
        D = 1.0 / D;
        const cd delta = C * D;
        f *= delta;
        if (std::abs(delta - 1.0) < 1e-16)
            break;
    }
    return 1.0 / f;
}

double SkinDepthM(double frequencyHz, double resistivity) { return std::sqrt(resistivity / (kPi * frequencyHz * kMu0)); }

std::complex<double> InternalImpedancePerM(double radius, double frequencyHz, double resistivity)
{
    const double dc = resistivity / (kPi * radius * radius);
    if (!(frequencyHz > 0))
        return dc;
    const double delta = SkinDepthM(frequencyHz, resistivity);
    const cd z = cd(1, 1) * (radius / delta);  // γr
    // Z = (γr / (2π r² σ))·I0/I1 = (dc/2)·z / (I1/I0).
    return 0.5 * dc * z / BesselIRatio(1, z);
}

std::vector<double> ProximityFactors(const WireRow &row, const std::vector<double> &currents, double frequencyHz,
                                     double resistivity)
{
    return RowModel(row).ProximityFactors(currents, frequencyHz, resistivity);
}

std::vector<double> RowPotentialCorrection(const WireRow &row) { return RowModel(row).PotentialCorrection(); }

} // namespace quadrix::physics
