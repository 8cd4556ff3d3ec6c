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

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quadrix::physics {

namespace {

using cd = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;

// The orders kept: the coupling of order m between neighbours falls like
// (r / (D − r))^m; enough for 1e-7 at the closest pair, at most 40.
int OrdersFor(const WireRow &row)
{
    double closest = HUGE_VAL;
    for (size_t i = 0; i + 1 < row.positions.size(); ++i)
        for (size_t j = i + 1; j < row.positions.size(); ++j)
            closest = std::min(closest, std::fabs(row.positions[i] - row.positions[j]));
    if (!(closest < HUGE_VAL))
        return 1;
    const double q = row.radius / (closest - row.radius);
    if (!(q > 0 && q < 1))
        throw std::invalid_argument("wires touch");
    return std::clamp(static_cast<int>(std::ceil(std::log(1e-7) / std::log(q))), 2, 40);
}

double Binomial(int n, int k)
{
    double b = 1;
    for (int i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

// The multipole solution of a row whose wires carry the line sources of the
// columns of `sources` (n × cols; currents or charges) and reflect with R_m.
// The source term of wire l is −c_l·ln ρ_l. Results per column: b, the
// normalised multipoles B_km / r^m, and e, the other wires' field at wire k
// (E_km·r^m), both indexed k·orders + m − 1.
struct RowSolution {
    Eigen::MatrixXcd b, e;
};

RowSolution SolveRow(const WireRow &row, const Eigen::MatrixXd &sources, const std::vector<cd> &reflection, int orders)
{
    const int n = static_cast<int>(row.positions.size());
    const int size = n * orders;
    const double r = row.radius;
    // e = T·b + G·c.
    Eigen::MatrixXd T = Eigen::MatrixXd::Zero(size, size);
    Eigen::MatrixXd G = Eigen::MatrixXd::Zero(size, n);
    for (int k = 0; k < n; ++k) {
        for (int l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double q = r / (row.positions[k] - row.positions[l]);
            for (int m = 1; m <= orders; ++m) {
                const double sign = (m % 2) ? 1.0 : -1.0;  // (−1)^(m+1)
                G(k * orders + m - 1, l) = -sign * std::pow(q, m) / m;
                for (int nn = 1; nn <= orders; ++nn)
                    T(k * orders + m - 1, l * orders + nn - 1) = Binomial(nn + m - 1, m) * -sign * std::pow(q, nn + m);
            }
        }
    }
    // b = R∘e = R∘(T b + G c)  →  (I − R T) b = R G c.
    Eigen::MatrixXcd A = Eigen::MatrixXcd::Identity(size, size);
    Eigen::MatrixXcd rhs = (G * sources).cast<cd>();
    for (int i = 0; i < size; ++i) {
        const cd R = reflection[i % orders];
        A.row(i) -= R * T.row(i).cast<cd>();
        rhs.row(i) *= R;
    }
    RowSolution s;
    s.b = A.partialPivLu().solve(rhs);
    s.e = T.cast<cd>() * s.b + (G * sources).cast<cd>();
    return s;
}

} // namespace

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
    const size_t n = row.positions.size();
    if (currents.size() != n)
        throw std::invalid_argument("one current per wire");
    if (!(frequencyHz > 0) || n < 2)
        return std::vector<double>(n, 1.0);
    const int orders = OrdersFor(row);
    const double delta = SkinDepthM(frequencyHz, resistivity);
    const cd z = cd(1, 1) * (row.radius / delta);
    std::vector<cd> reflection(orders), beta(orders);
    for (int m = 1; m <= orders; ++m) {
        const cd ratio = BesselIRatio(m, z);  // I_m / I_(m−1)
        reflection[m - 1] = 2.0 * double(m) * ratio / z - 1.0;
        beta[m - 1] = z / ratio - double(m);  // γr·I_m'/I_m = γr·I_(m−1)/I_m − m
    }
    // Sources in units of μ0/2π per ampere: A = −(μ0 I/2π)·ln ρ.
    Eigen::MatrixXd sources(n, 1);
    for (size_t k = 0; k < n; ++k)
        sources(static_cast<Eigen::Index>(k), 0) = currents[k];
    const RowSolution s = SolveRow(row, sources, reflection, orders);
    const double omega = 2 * kPi * frequencyHz;
    const double rSkin = InternalImpedancePerM(row.radius, frequencyHz, resistivity).real();
    std::vector<double> factors(n);
    for (size_t k = 0; k < n; ++k) {
        // Loss of order m per metre: (πω/2μ0)·(μ0/2π)²·|a|²·Im β = (ωμ0/8π)|a|² Im β;
        // the wire's own skin loss ½·I²·R.
        double extra = 0;
        for (int m = 0; m < orders; ++m)
            extra += std::norm(s.b(static_cast<Eigen::Index>(k) * orders + m, 0) +
                               s.e(static_cast<Eigen::Index>(k) * orders + m, 0)) * beta[m].imag();
        extra *= omega * kMu0 / (8 * kPi);
        factors[k] = 1 + extra / (0.5 * currents[k] * currents[k] * rSkin);
    }
    return factors;
}

std::vector<double> RowPotentialCorrection(const WireRow &row)
{
    const size_t n = row.positions.size();
    std::vector<double> corr(n * n, 0.0);
    if (n < 2)
        return corr;
    const int orders = OrdersFor(row);
    const std::vector<cd> reflection(orders, cd(-1));  // the surface is an equipotential
    const RowSolution s = SolveRow(row, Eigen::MatrixXd::Identity(static_cast<Eigen::Index>(n), static_cast<Eigen::Index>(n)),
                                   reflection, orders);
    // The order-0 term of the other wires' multipoles at wire k's centre.
    for (size_t k = 0; k < n; ++k)
        for (size_t l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double q = row.radius / (row.positions[k] - row.positions[l]);
            for (int nn = 1; nn <= orders; ++nn)
                for (size_t c = 0; c < n; ++c)
                    corr[k * n + c] += s.b(static_cast<Eigen::Index>(l) * orders + nn - 1, static_cast<Eigen::Index>(c)).real() *
                                       std::pow(q, nn);
        }
    return corr;
}

} // namespace quadrix::physics
