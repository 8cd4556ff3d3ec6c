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
#include <utility>
#include <future>

namespace quadrix::physics {

namespace {

using cd = std::complex<double>;
constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;

} // namespace

int RowModel::OrdersFor(double radius, double closest)
{
    const double xi = std::acosh(closest / (2 * radius));
    if (!(xi > 0))
        throw std::invalid_argument("wires touch");
    const double orders = std::ceil(std::log(1 / kOrderTolerance) / xi);
    return orders < kMaxOrders ? std::max(2, static_cast<int>(orders)) : kMaxOrders;
}

int RowModel::CouplingOrders(double radius, double distance, double tolerance)
{
    if (!(tolerance > 0))
        return kMaxOrders;
    const double xi = std::acosh(distance / (2 * radius));
    const double orders = std::ceil(std::log(1 / tolerance) / xi);
    return orders < kMaxOrders ? std::max(2, static_cast<int>(orders)) : kMaxOrders;
}

RowModel::RowModel(const WireRow &row, double couplingTolerance) : m_row(row)
{
    const int n = static_cast<int>(row.positions.size());
    double closest = HUGE_VAL;
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            closest = std::min(closest, std::fabs(row.positions[i] - row.positions[j]));
    m_orders = closest < HUGE_VAL ? OrdersFor(row.radius, closest) : 1;
    const int M = m_orders;
    const double r = row.radius;
    if (n >= 2) {
        const double ends = row.positions.front() + row.positions.back();
        const double span = std::fabs(row.positions.back() - row.positions.front());
        m_symmetric = true;
        for (int k = 0; k < n; ++k)
            m_symmetric = m_symmetric && std::fabs(row.positions[k] + row.positions[Mirror(k)] - ends) <= 1e-12 * span;
    }
    // e = T·b + G·c: the field of the other wires at wire k, order m, from
    // their multipoles b (order n) and line sources c, with q = r/(x_k − x_l):
    //   T = (−1)^m·C(m+n−1, m)·q^(m+n),  G = (−1)^m·q^m / m,
    // T's entries along n by C(m+n−1, m) = C(m+n−2, m)·(m+n−1)/(n−1).
    // Distances equal to 1e-12 share their block.
    m_g = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(n) * M, n);
    m_blockOf.assign(static_cast<size_t>(n) * n, -1);
    std::vector<std::pair<double, int>> distances;  // sorted
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double d = row.positions[k] - row.positions[l];
            const double q = r / d;
            double qm = 1;
            for (int m = 1; m <= M; ++m) {
                qm *= q;
                m_g(static_cast<Eigen::Index>(k) * M + m - 1, l) = ((m % 2) ? -1.0 : 1.0) * qm / m;
            }
            const std::pair<double, int> key(d - 1e-12 * std::fabs(d), -1);
            auto it = std::lower_bound(distances.begin(), distances.end(), key);
            if (it != distances.end() && std::fabs(it->first - d) <= 1e-12 * std::fabs(d)) {
                m_blockOf[static_cast<size_t>(k) * n + l] = it->second;
                continue;
            }
            Eigen::MatrixXd block(M, M);
            double first = q * q;  // C(m, m)·q^(m+1)
            for (int m = 1; m <= M; ++m, first *= q) {
                double e = ((m % 2) ? -1.0 : 1.0) * first;
                for (int nn = 1; nn <= M; ++nn) {
                    if (nn > 1)
                        e *= q * (m + nn - 1) / (nn - 1);
                    block(m - 1, nn - 1) = e;
                }
            }
            m_blocks.push_back(std::move(block));
            m_blockOrders.push_back(std::min(M, CouplingOrders(r, std::fabs(d), couplingTolerance)));
            const int id = static_cast<int>(m_blocks.size()) - 1;
            distances.insert(it, {d, id});
            m_blockOf[static_cast<size_t>(k) * n + l] = id;
        }
    // Regular: every pair the same distance apart shares its block (wires
    // equally spaced).
    m_regular = true;
    for (int k = 0; k + 1 < n; ++k)
        for (int l = 0; l + 1 < n; ++l)
            m_regular = m_regular && (l == k || BlockId(k, l) == BlockId(k + 1, l + 1));
}

Eigen::MatrixXd RowModel::Full() const
{
    const int n = static_cast<int>(m_row.positions.size()), M = m_orders;
    Eigen::MatrixXd t = Eigen::MatrixXd::Zero(static_cast<Eigen::Index>(n) * M, static_cast<Eigen::Index>(n) * M);
    for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l)
            if (l != k)
                t.block(static_cast<Eigen::Index>(k) * M, static_cast<Eigen::Index>(l) * M, M, M) = Block(k, l);
    return t;
}

Eigen::MatrixXd RowModel::Folded(int parity) const
{
    const int n = static_cast<int>(m_row.positions.size()), M = m_orders, half = (n + 1) / 2;
    // parity·(−1)^n on the mirror wire's order n.
    Eigen::RowVectorXd flip(M);
    for (int nn = 1; nn <= M; ++nn)
        flip(nn - 1) = (nn % 2) ? -parity : parity;
    Eigen::MatrixXd t(static_cast<Eigen::Index>(half) * M, static_cast<Eigen::Index>(half) * M);
    for (int k = 0; k < half; ++k)
        for (int l = 0; l < half; ++l) {
            auto out = t.block(static_cast<Eigen::Index>(k) * M, static_cast<Eigen::Index>(l) * M, M, M);
            if (l == k)
                out.setZero();
            else
                out = Block(k, l);
            if (Mirror(l) != l)
                out += Block(k, Mirror(l)) * flip.asDiagonal();
        }
    // The middle wire of an odd row is its own mirror: its orders of the
    // other parity vanish (b = flip·b). Their rows are zero already; their
    // columns go too, so that the weighted matrix stays symmetric.
    if (n % 2)
        for (int nn = 1; nn <= M; ++nn)
            if (flip(nn - 1) < 0)
                t.col(static_cast<Eigen::Index>(half - 1) * M + nn - 1).setZero();
    return t;
}

std::vector<double> RowModel::ProximityFactors(const std::vector<double> &currents, double frequencyHz,
                                               double resistivity) const
{
    return Proximity(currents, frequencyHz, resistivity).factors;
}

RowModel::Solution RowModel::Proximity(const std::vector<double> &currents, double frequencyHz,
                                       double resistivity) const
{
    const size_t n = m_row.positions.size();
    if (currents.size() != n)
        throw std::invalid_argument("one current per wire");
    Solution solution;
    solution.factors.assign(n, 1.0);
    if (!(frequencyHz > 0) || n < 2)
        return solution;
    const int M = m_orders;
    const WireOrders wire = WireOrderResponse(m_row.radius, M, frequencyHz, resistivity);
    const std::vector<cd> &reflection = wire.reflection, &beta = wire.beta;
    // Sources in units of μ0/2π per ampere: A = −(μ0 I/2π)·ln ρ.
    Eigen::VectorXd sources(static_cast<Eigen::Index>(n));
    bool symmetric = m_symmetric;
    for (size_t k = 0; k < n; ++k) {
        sources(static_cast<Eigen::Index>(k)) = currents[k];
        symmetric = symmetric && currents[k] == currents[static_cast<size_t>(Mirror(static_cast<int>(k)))];
    }
    // Symmetric currents in a symmetric row: the first half's wires are
    // solved, the others are their mirrors (the same loss).
    // b = R∘e = R∘(T b + g): the sweeps of CutSurface (the mirror wires
    // following when symmetric); a direct solve of (I − R T) b = R g when
    // they do not converge.
    const Eigen::VectorXd g = m_g * sources;
    const int solved = symmetric ? static_cast<int>(n + 1) / 2 : static_cast<int>(n);
    const Eigen::Index rows = static_cast<Eigen::Index>(solved) * M;
    Eigen::MatrixXcd surface, b;  // b + e on the wires solved; b on all
    if (!CutSurface(g.head(rows), reflection, 1, symmetric ? 1 : 0, &surface, &b)) {
        const Eigen::MatrixXd t = Full();
        b = DirectMultipoles(t, g, reflection);
        surface = (b + t * b + g.cast<cd>()).topRows(rows);
    }
    const double omega = 2 * kPi * frequencyHz;
    const double rSkin = InternalImpedancePerM(m_row.radius, frequencyHz, resistivity).real();
    for (int k = 0; k < solved; ++k) {
        // Loss of order m per metre: (πω/2μ0)·(μ0/2π)²·|a|²·Im β = (ωμ0/8π)|a|² Im β
        // with a = b + e on the surface; the wire's own skin loss ½·I²·R.
        double extra = 0;
        for (int m = 0; m < M; ++m)
            extra += std::norm(surface(static_cast<Eigen::Index>(k) * M + m, 0)) * beta[static_cast<size_t>(m)].imag();
        extra *= omega * kMu0 / (8 * kPi);
        const size_t w = static_cast<size_t>(k);
        solution.factors[w] = 1 + extra / (0.5 * currents[w] * currents[w] * rSkin);
        if (symmetric)
            solution.factors[static_cast<size_t>(Mirror(k))] = solution.factors[w];
    }
    // The driving field along wire k, uniform over its section, is
    // E_z + jωA; averaged over its surface the multipoles of the other wires
    // add jω·(their order-0 term at k's centre), b_(l,n)·q^n with
    // q = r/(x_k − x_l), to the voltage per metre of the filaments and the
    // isolated skin effect. Σ_k I_k·ΔV'_k: its real part is the proximity
    // loss (2·Σ extra: peak values), its imaginary part ω times the change
    // of the inductance (the current redistributed over the sections).
    cd sum = 0;
    for (size_t k = 0; k < n; ++k)
        for (size_t l = 0; l < n; ++l) {
            if (l == k)
                continue;
            const double q = m_row.radius / (m_row.positions[k] - m_row.positions[l]);
            double qn = 1;
            cd atCentre = 0;
            for (int nn = 1; nn <= M; ++nn) {
                qn *= q;
                atCentre += b(static_cast<Eigen::Index>(l * M + nn - 1), 0) * qn;
            }
            sum += currents[k] * atCentre;
        }
    solution.impedanceChangePerM = cd(0, omega) * (kMu0 / (2 * kPi)) * sum;
    return solution;
}

Eigen::MatrixXcd RowModel::DirectMultipoles(const Eigen::MatrixXd &t, const Eigen::MatrixXd &g,
                                            const std::vector<cd> &reflection) const
{
    // (I − R t) b = R g.
    const int M = m_orders;
    Eigen::MatrixXcd A = Eigen::MatrixXcd::Identity(t.rows(), t.cols());
    Eigen::MatrixXcd rhs = g.cast<cd>();
    for (Eigen::Index i = 0; i < t.rows(); ++i) {
        A.row(i) -= reflection[static_cast<size_t>(i % M)] * t.row(i).cast<cd>();
        rhs.row(i) *= reflection[static_cast<size_t>(i % M)];
    }
    return A.partialPivLu().solve(rhs);
}

bool RowModel::CutSurface(const Eigen::MatrixXd &g, const std::vector<cd> &reflection, double sign, int parity,
                          Eigen::MatrixXcd *surface, Eigen::MatrixXcd *multipoles) const
{
    const int n = static_cast<int>(m_row.positions.size()), M = m_orders;
    const int solved = parity ? (n + 1) / 2 : n;
    const Eigen::Index cols = g.cols(), C = 2 * cols;
    // x: wire l's multipoles, its orders down, its columns l·C to l·C + C − 1
    // the right-hand sides' real parts and then their imaginary parts (real
    // products with the real blocks).
    Eigen::MatrixXd x = Eigen::MatrixXd::Zero(M, n * C), far(M, solved * C), e(M, C);
    // The field of the wires further away than the next ones, from the
    // present x, at each wire solved: in a regular row, one product for all
    // the pairs the same distance apart (their block is the same), else
    // pair by pair. The sweeps take it as it stood at their start and the
    // nearest neighbours as they are updated (the far wires couple weakly:
    // about a third more sweeps unmixed, for far cheaper ones).
    const auto farField = [&] {
        far.setZero();
        const auto add = [&](int k, int l, int count) {
            const int orders = BlockOrders(k, l);
            far.block(0, static_cast<Eigen::Index>(k) * C, orders, count * C).noalias() +=
                sign * Block(k, l).topLeftCorner(orders, orders) *
                x.block(0, static_cast<Eigen::Index>(l) * C, orders, count * C);
        };
        if (m_regular) {
            for (int d = 1 - n; d <= n - 1; ++d) {
                const int first = std::max(0, d), end = std::min(solved, n + d);  // wires k, from wires k − d
                if (std::abs(d) >= 2 && end > first)
                    add(first, first - d, end - first);
            }
        } else {
            for (int k = 0; k < solved; ++k)
                for (int l = 0; l < n; ++l)
                    if (std::abs(k - l) >= 2)
                        add(k, l, 1);
        }
    };
    const auto fieldAt = [&](int k) {
        e.leftCols(cols) = g.middleRows(static_cast<Eigen::Index>(k) * M, M);
        e.rightCols(cols).setZero();
        e += far.middleCols(static_cast<Eigen::Index>(k) * C, C);
        for (int l : {k - 1, k + 1})
            if (l >= 0 && l < n) {
                const int orders = BlockOrders(k, l);
                e.topRows(orders).noalias() += sign * Block(k, l).topLeftCorner(orders, orders) *
                                               x.block(0, static_cast<Eigen::Index>(l) * C, orders, C);
            }
    };
    // x's image across the middle on the mirror of wire k (folded rows):
    // parity·(−1)^order times wire k's.
    const auto mirror = [&](int k) {
        if (parity && Mirror(k) != k)
            for (int m = 0; m < M; ++m)
                x.block(m, static_cast<Eigen::Index>(Mirror(k)) * C, 1, C) =
                    (parity * ((m % 2) ? 1.0 : -1.0)) * x.block(m, static_cast<Eigen::Index>(k) * C, 1, C);
    };
    // The sweeps are a linear fixed-point map u → G(u) of the wires solved,
    // u their columns of x; each is followed by Anderson mixing: the next u
    // is G(u) less the combination γ of the last kDepth changes of G that
    // best cancels the present residual f = G(u) − u against the changes of
    // f (least squares, by its normal equations). For a linear map this is
    // a Krylov method (GMRES-like) on the sweeps: half to two thirds of
    // their number for turns 1.1 diameters apart. (D. G. Anderson, J. ACM
    // 12 (1965) 547–560; H. F. Walker, P. Ni, SIAM J. Numer. Anal. 49 (2011)
    // 1715–1735.)
    constexpr int kDepth = 8;
    const Eigen::Index N = static_cast<Eigen::Index>(M) * solved * C;
    Eigen::Map<Eigen::VectorXd> u(x.data(), N);
    Eigen::MatrixXd dF(N, kDepth), dG(N, kDepth), gram(kDepth, kDepth);
    Eigen::VectorXd before(N), lastF(N), lastG(N), f(N);
    int stored = 0, slot = 0;
    double previous = HUGE_VAL;
    for (int sweep = 0; sweep < 300; ++sweep) {
        before = u;
        farField();
        double change = 0, scale = 0;
        for (int k = 0; k < solved; ++k) {
            fieldAt(k);
            auto xk = x.middleCols(static_cast<Eigen::Index>(k) * C, C);
            for (int m = 0; m < M; ++m) {
                for (Eigen::Index c = 0; c < cols; ++c) {
                    const cd next = reflection[static_cast<size_t>(m)] * cd(e(m, c), e(m, cols + c));
                    change = std::max(change, std::abs(next - cd(xk(m, c), xk(m, cols + c))));
                    scale = std::max(scale, std::abs(next));
                    xk(m, c) = next.real();
                    xk(m, cols + c) = next.imag();
                }
            }
            mirror(k);
        }
        const double rate = std::min(change / previous, 0.999);
        previous = change;
        if (change / (1 - rate) <= 1e-13 * scale) {
            farField();
            surface->resize(static_cast<Eigen::Index>(solved) * M, cols);
            for (int k = 0; k < solved; ++k) {
                fieldAt(k);
                const auto xk = x.middleCols(static_cast<Eigen::Index>(k) * C, C);
                const Eigen::Index at = static_cast<Eigen::Index>(k) * M;
                surface->middleRows(at, M).real() = xk.leftCols(cols) + e.leftCols(cols);
                surface->middleRows(at, M).imag() = xk.rightCols(cols) + e.rightCols(cols);
            }
            if (multipoles) {
                multipoles->resize(static_cast<Eigen::Index>(n) * M, cols);
                for (int l = 0; l < n; ++l) {
                    const auto xl = x.middleCols(static_cast<Eigen::Index>(l) * C, C);
                    multipoles->middleRows(static_cast<Eigen::Index>(l) * M, M).real() = xl.leftCols(cols);
                    multipoles->middleRows(static_cast<Eigen::Index>(l) * M, M).imag() = xl.rightCols(cols);
                }
            }
            return true;
        }
        f = u - before;
        if (sweep > 0) {
            dF.col(slot) = f - lastF;
            dG.col(slot) = u - lastG;
            stored = std::min(stored + 1, kDepth);
            for (int j = 0; j < stored; ++j)
                gram(slot, j) = gram(j, slot) = dF.col(slot).dot(dF.col(j));
            slot = (slot + 1) % kDepth;
        }
        lastF = f;
        lastG = u;
        if (stored > 0) {
            Eigen::MatrixXd a = gram.topLeftCorner(stored, stored);
            a.diagonal().array() += 1e-14 * a.trace();
            const Eigen::VectorXd gamma = a.ldlt().solve(dF.leftCols(stored).transpose() * f);
            if (gamma.allFinite()) {
                u -= dG.leftCols(stored) * gamma;
                for (int k = 0; k < solved; ++k)
                    mirror(k);
            } else {
                stored = slot = 0;  // start the history again
            }
        }
    }
    return false;
}

std::vector<std::vector<double>> RowModel::ProximityFactors(const std::vector<double> &currents,
                                                            const std::vector<AppliedField> &fields, double frequencyHz,
                                                            double resistivity) const
{
    const size_t n = m_row.positions.size();
    if (currents.size() != n)
        throw std::invalid_argument("one current per wire");
    for (const AppliedField &a : fields)
        if (a.along.size() != n || a.across.size() != n || a.axial.size() != n)
            throw std::invalid_argument("one applied field per wire");
    const size_t cols = fields.size();
    std::vector<std::vector<double>> factors(cols, std::vector<double>(n, 1.0));
    if (!(frequencyHz > 0) || cols == 0)
        return factors;
    const int M = m_orders;
    const double r = m_row.radius;
    const WireOrders wire = WireOrderResponse(r, M, frequencyHz, resistivity);
    const std::vector<cd> &reflection = wire.reflection, &beta = wire.beta;
    double largest = 0;
    bool alongAny = false;
    for (const AppliedField &a : fields)
        for (size_t k = 0; k < n; ++k) {
            largest = std::max({largest, std::fabs(a.along[k]), std::fabs(a.across[k])});
            alongAny = alongAny || a.along[k] != 0;
        }
    bool symmetric = m_symmetric;
    for (size_t k = 0; k < n && symmetric; ++k) {
        const size_t mk = static_cast<size_t>(Mirror(static_cast<int>(k)));
        symmetric = currents[k] == currents[mk];
        for (const AppliedField &a : fields)
            symmetric = symmetric && std::fabs(a.along[k] - a.along[mk]) <= 1e-12 * largest &&
                        std::fabs(a.across[k] + a.across[mk]) <= 1e-12 * largest;
    }
    // The cosine series (the currents and the field across) with T, the sine
    // series (the field along) with −T; both folded onto the first half of a
    // symmetric row: the cosine one like the currents (parity +1), the sine
    // one with an even field along as parity −1 (the mirror's sin nθ is
    // (−1)^(n+1) times the wire's).
    const Eigen::Index solved = symmetric ? static_cast<Eigen::Index>((n + 1) / 2) : static_cast<Eigen::Index>(n);
    const Eigen::Index rows = solved * M, columns = static_cast<Eigen::Index>(cols);
    Eigen::VectorXd sources(static_cast<Eigen::Index>(n));
    for (size_t k = 0; k < n; ++k)
        sources(static_cast<Eigen::Index>(k)) = currents[k];
    // Order-1 coefficients (units of μ0/2π, the series in ρ/r) of a uniform
    // field: A = (μ0/2π)·e·x/r gives B_y = −(μ0/2π)·e/r; A = (μ0/2π)·s·y/r
    // gives B_x = (μ0/2π)·s/r.
    const double unit = 2 * kPi * r / kMu0;
    Eigen::MatrixXd across(solved, columns), along(solved, columns);
    for (Eigen::Index c = 0; c < columns; ++c)
        for (Eigen::Index k = 0; k < solved; ++k) {
            across(k, c) = -unit * fields[static_cast<size_t>(c)].across[static_cast<size_t>(k)];
            along(k, c) = unit * fields[static_cast<size_t>(c)].along[static_cast<size_t>(k)];
        }
    const double omega = 2 * kPi * frequencyHz;
    const double rSkin = InternalImpedancePerM(r, frequencyHz, resistivity).real();
    // The fields of points along a wire differ little: each set of fields is
    // solved on its singular vectors (those above 1e-2 of the largest; on
    // the loops checked the factors move by 1e-4 at most against all of
    // them),
    // the solution a sum of theirs, so that the cost grows with the fields'
    // rank, not their number. Loss of order m per metre
    // (ωμ0/8π)·|b + e|²·Im β_m, as in Proximity.
    const auto addLoss = [&](double sign, int parity, const Eigen::VectorXd *own, const Eigen::MatrixXd &applied) {
        const Eigen::JacobiSVD<Eigen::MatrixXd> svd(applied, Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd &sigma = svd.singularValues();
        Eigen::Index rank = 0;
        while (rank < sigma.size() && sigma(rank) > 1e-2 * sigma(0))
            ++rank;
        const Eigen::Index first = own ? 1 : 0; // the currents' part, when there is one
        Eigen::MatrixXd g = Eigen::MatrixXd::Zero(rows, first + rank);
        if (own)
            g.col(0) = *own;
        for (Eigen::Index j = 0; j < rank; ++j)
            for (Eigen::Index k = 0; k < solved; ++k)
                g(k * M, first + j) += svd.matrixU()(k, j) * sigma(j);
        Eigen::MatrixXcd a; // b + e on the surface, for each part
        if (!CutSurface(g, reflection, sign, symmetric ? parity : 0, &a)) {
            const Eigen::MatrixXd t = sign * (symmetric ? Folded(parity) : Full());
            const Eigen::MatrixXcd b = DirectMultipoles(t, g, reflection);
            a = b + t * b + g.cast<cd>();
        }
        // The surface coefficients of each field: the currents' part plus
        // the singular parts in V's proportions.
        Eigen::MatrixXcd mix = Eigen::MatrixXcd::Zero(first + rank, columns);
        if (own)
            mix.row(0).setOnes();
        for (Eigen::Index j = 0; j < rank; ++j)
            mix.row(first + j) = svd.matrixV().col(j).transpose().cast<cd>();
        const Eigen::MatrixXcd surface = a * mix;
        for (Eigen::Index c = 0; c < columns; ++c)
            for (Eigen::Index k = 0; k < solved; ++k) {
                double extra = 0;
                for (int m = 0; m < M; ++m)
                    extra += std::norm(surface(k * M + m, c)) * beta[static_cast<size_t>(m)].imag();
                const size_t w = static_cast<size_t>(k);
                const double share = extra * omega * kMu0 / (8 * kPi) / (0.5 * currents[w] * currents[w] * rSkin);
                std::vector<double> &f = factors[static_cast<size_t>(c)];
                f[w] += share;
                if (symmetric && Mirror(static_cast<int>(k)) != static_cast<int>(k))
                    f[static_cast<size_t>(Mirror(static_cast<int>(k)))] += share;
            }
    };
    const Eigen::VectorXd own = (m_g * sources).head(rows);
    addLoss(1, 1, &own, across);
    if (alongAny)
        addLoss(-1, -1, nullptr, along);
    // The axial field: H = H0·I0(γρ)/I0(γr) inside, a loss per metre of
    // ½|H0|²·2πr·Re Z_s = πρ|H0|²·Re(γr·I1/I0).
    const cd z = cd(1, 1) * (r / SkinDepthM(frequencyHz, resistivity));
    const double axial = kPi * resistivity * (z * BesselIRatio(1, z)).real() / (kMu0 * kMu0);
    for (size_t c = 0; c < cols; ++c)
        for (size_t k = 0; k < n; ++k) {
            const double bz = fields[c].axial[k];
            factors[c][k] += axial * bz * bz / (0.5 * currents[k] * currents[k] * rSkin);
        }
    return factors;
}

namespace
{

// Solves (I + T)·b = rhs for perfect conductors. With the rows of wire k,
// order m weighted by w_k·m the matrix is symmetric (m·C(m+n−1, m) is
// symmetric in m and n, and q changes sign with the order of the pair) and
// positive definite (the field energy): a Cholesky factorisation, half the
// work of an LU. Empty when it is not (then the caller takes an LU).
// t is the coupling T; it is overwritten.
Eigen::MatrixXd SolvePerfect(Eigen::MatrixXd &t, const Eigen::MatrixXd &rhs, int orders,
                             const std::vector<double> &wireWeights)
{
    Eigen::VectorXd w(t.rows());
    for (Eigen::Index i = 0; i < t.rows(); ++i)
        w(i) = wireWeights[static_cast<size_t>(i / orders)] * double(i % orders + 1);
    t.array().colwise() *= w.array();
    t.diagonal() += w;
    Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>> llt(t);  // in place
    if (llt.info() == Eigen::Success)
        return llt.solve(w.asDiagonal() * rhs);
    return Eigen::MatrixXd();
}

} // namespace

int RowModel::FoldedOrders(int k, int l, int parity) const
{
    int orders = l != k ? BlockOrders(k, l) : 0;
    if (parity != 0 && Mirror(l) != l)
        orders = std::max(orders, BlockOrders(k, Mirror(l)));
    return orders;
}

void RowModel::WeightedBlock(int k, int l, int parity, double weight, Eigen::Ref<Eigen::MatrixXd> out) const
{
    const int size = static_cast<int>(out.rows());
    out.setZero();
    const auto add = [&](int to, int flip) {
        const int o = std::min(size, BlockOrders(k, to));
        const Eigen::MatrixXd &block = Block(k, to);
        for (int nn = 0; nn < o; ++nn) {
            const double sign = flip == 0 ? 1.0 : ((nn % 2) ? flip : -flip);  // flip·(−1)^(nn+1)
            for (int m = 0; m < o; ++m)
                out(m, nn) += sign * block(m, nn);
        }
    };
    if (l != k)
        add(l, 0);
    if (parity != 0 && Mirror(l) != l)
        add(Mirror(l), parity);
    // The middle wire of an odd row: the orders of the other parity vanish
    // (see Folded).
    if (parity != 0 && Mirror(l) == l)
        for (int nn = 0; nn < size; ++nn)
            if (((nn % 2) ? parity : -parity) < 0)
                out.col(nn).setZero();
    for (int nn = 0; nn < size; ++nn)
        for (int m = 0; m < size; ++m)
            out(m, nn) *= weight * (m + 1);
    if (l == k)
        for (int m = 0; m < size; ++m)
            out(m, m) += weight * (m + 1);
}

Eigen::MatrixXd RowModel::PerfectByOrders(int parity, const Eigen::MatrixXd &rhs,
                                          const std::vector<double> &wireWeights, Eigen::MatrixXd *schur) const
{
    // The weighted system W(I + T')·b = W·rhs of the wires solved (T' the
    // coupling cut to each pair's orders, folded by parity when not 0), its
    // unknowns split into each wire's K lowest orders (L) and the rest (H).
    // Pairs of wires further apart than next to each other couple through
    // orders ≤ K only, so H couples with the neighbours alone: A_HH is
    // block tridiagonal and is eliminated wire by wire (block LU), leaving
    // the dense Schur complement S = A_LL − A_LH·A_HH⁻¹·A_HL of the low
    // orders for a Cholesky factorisation. Empty when the orders do not
    // split so (then the caller solves the whole system).
    const int h = static_cast<int>(wireWeights.size()), M = m_orders;
    if (h < 2)
        return Eigen::MatrixXd();
    // K: the orders of the pairs further apart than neighbours.
    int K = 1;
    for (int k = 0; k < h; ++k)
        for (int l = 0; l < h; ++l)
            if (std::abs(k - l) >= 2)
                K = std::max(K, FoldedOrders(k, l, parity));
    if (K >= M)
        return Eigen::MatrixXd();
    const int P = M - K;
    const auto weight = [&](int k) { return wireWeights[static_cast<size_t>(k)]; };
    std::vector<Eigen::MatrixXd> near(static_cast<size_t>(h) * 3);  // (k, k − 1), (k, k), (k, k + 1)
    const auto nearBlock = [&](int k, int l) -> const Eigen::MatrixXd & {
        return near[static_cast<size_t>(k) * 3 + static_cast<size_t>(l - k + 1)];
    };
    const Eigen::Index cols = rhs.cols(), lows = static_cast<Eigen::Index>(h) * K;
    // A_LL and the right sides r_L and r_H.
    Eigen::MatrixXd &all = *schur;
    all.resize(lows, lows);
    Eigen::MatrixXd rLow(lows, cols), rHigh(static_cast<Eigen::Index>(h) * P, cols);
    for (int k = 0; k < h; ++k) {
        for (int l = std::max(0, k - 1); l <= std::min(h - 1, k + 1); ++l) {
            Eigen::MatrixXd &block = near[static_cast<size_t>(k) * 3 + static_cast<size_t>(l - k + 1)];
            block.resize(M, M);
            WeightedBlock(k, l, parity, weight(k), block);
        }
        for (int l = 0; l < h; ++l) {
            auto to = all.block(static_cast<Eigen::Index>(k) * K, static_cast<Eigen::Index>(l) * K, K, K);
            if (std::abs(k - l) <= 1)
                to = nearBlock(k, l).topLeftCorner(K, K);
            else
                WeightedBlock(k, l, parity, weight(k), to);
        }
        for (int m = 0; m < M; ++m) {
            const Eigen::Index row = static_cast<Eigen::Index>(k) * M + m;
            if (m < K)
                rLow.row(static_cast<Eigen::Index>(k) * K + m) = weight(k) * (m + 1) * rhs.row(row);
            else
                rHigh.row(static_cast<Eigen::Index>(k) * P + m - K) = weight(k) * (m + 1) * rhs.row(row);
        }
    }
    // A_HH⁻¹ by blocks (block tridiagonal): D'_k = D_k − L_k·D'_(k−1)⁻¹·U_(k−1),
    // kept as D'_k⁻¹, L_(k+1)·D'_k⁻¹ and D'_k⁻¹·U_k for the sweeps.
    const auto hh = [&](int k, int l) { return nearBlock(k, l).bottomRightCorner(P, P); };
    std::vector<Eigen::MatrixXd> inverse(static_cast<size_t>(h)), down(static_cast<size_t>(h)),
        up(static_cast<size_t>(h));
    Eigen::MatrixXd d = hh(0, 0);
    for (int k = 0; k < h; ++k) {
        const Eigen::PartialPivLU<Eigen::MatrixXd> lu(d);
        inverse[static_cast<size_t>(k)] = lu.inverse();
        if (k + 1 == h)
            break;
        up[static_cast<size_t>(k)] = lu.solve(hh(k, k + 1));
        down[static_cast<size_t>(k)] = hh(k + 1, k) * inverse[static_cast<size_t>(k)];
        d = hh(k + 1, k + 1) - hh(k + 1, k) * up[static_cast<size_t>(k)];
    }
    // A_HH⁻¹·x for the wires from `first` on, x zero on the wires before it
    // (which it leaves so).
    const auto solveHigh = [&](Eigen::MatrixXd &x, int first) {
        for (int k = first; k + 1 < h; ++k)
            x.middleRows(static_cast<Eigen::Index>(k + 1) * P, P).noalias() -=
                down[static_cast<size_t>(k)] * x.middleRows(static_cast<Eigen::Index>(k) * P, P);
        for (int k = h - 1; k >= first; --k) {
            Eigen::MatrixXd xk = inverse[static_cast<size_t>(k)] * x.middleRows(static_cast<Eigen::Index>(k) * P, P);
            if (k + 1 < h)
                xk.noalias() -= up[static_cast<size_t>(k)] * x.middleRows(static_cast<Eigen::Index>(k + 1) * P, P);
            x.middleRows(static_cast<Eigen::Index>(k) * P, P) = xk;
        }
    };
    // S = A_LL − A_LH·A_HH⁻¹·A_HL, A_LH and A_HL from the neighbours alone,
    // one wire's K columns at a time (Y = A_HH⁻¹·A_HL is dense: whole, it
    // would be h·P × h·K doubles, 3.4 MB for 100 wires at 1.1 diameters,
    // touched for the first time on every call), and of those its lower half
    // only: the Cholesky factor reads no other. A_HL's column of wire l is
    // zero before wire l − 1, and so is Y's.
    Eigen::MatrixXd y(static_cast<Eigen::Index>(h) * P, K);
    for (int l = 0; l < h; ++l) {
        const int first = std::max(0, l - 1);
        y.setZero();
        for (int k = first; k <= std::min(h - 1, l + 1); ++k)
            y.middleRows(static_cast<Eigen::Index>(k) * P, P) = nearBlock(k, l).bottomLeftCorner(P, K);
        solveHigh(y, first);
        for (int k = l; k < h; ++k)
            for (int j = std::max(0, k - 1); j <= std::min(h - 1, k + 1); ++j)
                all.block(static_cast<Eigen::Index>(k) * K, static_cast<Eigen::Index>(l) * K, K, K).noalias() -=
                    nearBlock(k, j).topRightCorner(K, P) * y.middleRows(static_cast<Eigen::Index>(j) * P, P);
    }
    // r_L − A_LH·A_HH⁻¹·r_H.
    Eigen::MatrixXd zHigh = rHigh;
    solveHigh(zHigh, 0);
    for (int k = 0; k < h; ++k)
        for (int l = std::max(0, k - 1); l <= std::min(h - 1, k + 1); ++l)
            rLow.middleRows(static_cast<Eigen::Index>(k) * K, K).noalias() -=
                nearBlock(k, l).topRightCorner(K, P) * zHigh.middleRows(static_cast<Eigen::Index>(l) * P, P);
    Eigen::LLT<Eigen::Ref<Eigen::MatrixXd>> llt(all);
    if (llt.info() != Eigen::Success)
        return Eigen::MatrixXd();
    const Eigen::MatrixXd low = llt.solve(rLow);
    // The high orders: A_HH·b_H = r_H − A_HL·b_L.
    for (int k = 0; k < h; ++k)
        for (int l = std::max(0, k - 1); l <= std::min(h - 1, k + 1); ++l)
            rHigh.middleRows(static_cast<Eigen::Index>(k) * P, P).noalias() -=
                nearBlock(k, l).bottomLeftCorner(P, K) * low.middleRows(static_cast<Eigen::Index>(l) * K, K);
    solveHigh(rHigh, 0);
    Eigen::MatrixXd b(static_cast<Eigen::Index>(h) * M, cols);
    for (int k = 0; k < h; ++k) {
        b.middleRows(static_cast<Eigen::Index>(k) * M, K) = low.middleRows(static_cast<Eigen::Index>(k) * K, K);
        b.middleRows(static_cast<Eigen::Index>(k) * M + K, P) = rHigh.middleRows(static_cast<Eigen::Index>(k) * P, P);
    }
    return b;
}

std::vector<double> RowModel::PotentialCorrection(int threads) const
{
    const int n = static_cast<int>(m_row.positions.size());
    std::vector<double> corr(static_cast<size_t>(n) * n, 0.0);
    if (n < 2)
        return corr;
    const int M = m_orders;
    // Perfect conductors (R_m = −1, the surface an equipotential), one unit
    // line charge at a time: (I + T) b = −G c. In a symmetric row the charge
    // on wire c is the sum of a symmetric and an antisymmetric pair, each
    // solved on the first half; the second half of the charges follows by
    // the mirror.
    const int sources = m_symmetric ? (n + 1) / 2 : n;
    // The order-0 term at each wire's centre of the multipoles x of wires
    // 0 … count − 1 (parity ±1: and of their mirrors, order m
    // parity·(−1)^m times theirs), added to c: wire l's multipoles at a
    // time (the whole n × n·M matrix of those terms would be 2 MB for 100
    // wires, all fresh pages).
    const auto addCentreTerms = [&](const Eigen::MatrixXd &x, int count, int parity, Eigen::MatrixXd *c) {
        Eigen::MatrixXd centre(n, M);
        for (int l = 0; l < count; ++l) {
            const int mirror = parity ? Mirror(l) : l;
            for (int k = 0; k < n; ++k) {
                const double q = m_row.radius / (m_row.positions[k] - m_row.positions[l]);
                const double qm = m_row.radius / (m_row.positions[k] - m_row.positions[mirror]);
                double qn = 1, qmn = 1;
                for (int nn = 1; nn <= M; ++nn) {
                    qn *= q;
                    qmn *= qm;
                    double term = l == k ? 0.0 : qn;
                    if (mirror != l && mirror != k)
                        term += ((nn % 2) ? -parity : parity) * qmn;
                    centre(k, nn - 1) = term;
                }
            }
            c->noalias() += centre * x.middleRows(static_cast<Eigen::Index>(l) * M, M);
        }
    };
    Eigen::MatrixXd c = Eigen::MatrixXd::Zero(n, sources);
    if (!m_symmetric) {
        Eigen::MatrixXd schur;
        Eigen::MatrixXd b = PerfectByOrders(0, -m_g, std::vector<double>(static_cast<size_t>(n), 1.0), &schur);
        Eigen::MatrixXd t;
        if (b.size() == 0) {
            t = Full();
            b = SolvePerfect(t, -m_g, M, std::vector<double>(static_cast<size_t>(n), 1.0));
        }
        if (b.size() == 0) {
            t = Full();
            t.diagonal().array() += 1;
            b = t.partialPivLu().solve(-m_g);
        }
        addCentreTerms(b, n, 0, &c);
    } else {
        const int half = sources;
        const Eigen::Index rows = static_cast<Eigen::Index>(half) * M;
        std::vector<double> weights(static_cast<size_t>(half), 2.0);
        if (n % 2)
            weights.back() = 1;  // the middle wire is its own mirror
        // One parity's multipoles on the first half, and their centre terms
        // (the mirror wires' through their mirror relation).
        const auto solve = [&](int parity, Eigen::MatrixXd *schur) {
            Eigen::MatrixXd rhs(rows, half);
            for (int s = 0; s < half; ++s)
                rhs.col(s) = -0.5 * (m_g.col(s).head(rows) + parity * m_g.col(Mirror(s)).head(rows));
            Eigen::MatrixXd x = PerfectByOrders(parity, rhs, weights, schur);
            Eigen::MatrixXd t;
            if (x.size() == 0) {
                t = Folded(parity);
                x = SolvePerfect(t, rhs, M, weights);
            }
            if (x.size() == 0) {
                t = Folded(parity);
                t.diagonal().array() += 1;
                x = t.partialPivLu().solve(rhs);
            }
            Eigen::MatrixXd terms = Eigen::MatrixXd::Zero(n, sources);
            addCentreTerms(x, half, parity, &terms);
            return terms;
        };
        // The two parities are independent: with a second thread, the
        // antisymmetric one beside the symmetric one, each with its own
        // matrix; on one thread, one matrix for both (its pages are touched
        // once). Added in the same order either way: the same figures.
        Eigen::MatrixXd schur, otherSchur;
        std::future<Eigen::MatrixXd> antisymmetric;
        if (threads >= 2)
            antisymmetric = std::async(std::launch::async, solve, -1, &otherSchur);
        c = solve(1, &schur);
        c += antisymmetric.valid() ? antisymmetric.get() : solve(-1, &schur);
    }
    for (int k = 0; k < n; ++k)
        for (int s = 0; s < sources; ++s) {
            corr[static_cast<size_t>(k) * n + s] = c(k, s);
            if (m_symmetric)
                corr[static_cast<size_t>(Mirror(k)) * n + Mirror(s)] = c(k, s);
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

WireOrders WireOrderResponse(double radius, int orders, double frequencyHz, double resistivity)
{
    const cd z = cd(1, 1) * (radius / SkinDepthM(frequencyHz, resistivity));
    WireOrders wire;
    wire.reflection.resize(static_cast<size_t>(std::max(orders, 0)));
    wire.beta.resize(wire.reflection.size());
    for (int m = 1; m <= orders; ++m) {
        const cd ratio = BesselIRatio(m, z);  // I_m / I_(m−1)
        wire.reflection[static_cast<size_t>(m - 1)] = 2.0 * double(m) * ratio / z - 1.0;
        wire.beta[static_cast<size_t>(m - 1)] = z / ratio - double(m);
    }
    return wire;
}

double SkinDepthM(double frequencyHz, double resistivity)
{
    return std::sqrt(resistivity / (kPi * frequencyHz * kMu0));
}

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

RowInductanceChange::RowInductanceChange(std::shared_ptr<const RowModel> row, double resistivity)
    : m_row(std::move(row)), m_resistivity(resistivity)
{
}

double RowInductanceChange::ExactPerM(double frequencyHz) const
{
    if (!(frequencyHz > 0))
        return 0;
    const std::vector<double> ones(m_row->Row().positions.size(), 1.0);
    return m_row->Proximity(ones, frequencyHz, m_resistivity).impedanceChangePerM.imag() / (2 * kPi * frequencyHz);
}

double RowInductanceChange::Node(int j) const
{
    const size_t i = static_cast<size_t>(j);
    std::call_once(m_once[i], [&] {
        // r/δ = x at f = ρ·x² / (π μ0 r²).
        const double x = std::exp2(0.5 * (j - 4)), r = m_row->Row().radius;
        m_nodes[i] = ExactPerM(m_resistivity / (kPi * kMu0) * (x / r) * (x / r));
    });
    return m_nodes[i];
}

double RowInductanceChange::PerM(double frequencyHz) const
{
    if (!(frequencyHz > 0))
        return 0;
    const double x = m_row->Row().radius / SkinDepthM(frequencyHz, m_resistivity);
    const double u = 2 * std::log2(x) + 4;  // node index
    if (!(u > 0))
        return Node(0) * std::pow(x * 4, 4);
    if (!(u < kNodes - 1))
        return Node(kNodes - 1);
    // Catmull–Rom through the nodes j − 1 … j + 2, straight ends.
    const int j = static_cast<int>(u);
    const double t = u - j;
    const double p1 = Node(j), p2 = Node(j + 1);
    const double p0 = j > 0 ? Node(j - 1) : 2 * p1 - p2;
    const double p3 = j + 2 < kNodes ? Node(j + 2) : 2 * p2 - p1;
    return p1 + 0.5 * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}

std::vector<double> ProximityFactors(const WireRow &row, const std::vector<double> &currents, double frequencyHz,
                                     double resistivity)
{
    return RowModel(row).ProximityFactors(currents, frequencyHz, resistivity);
}

std::vector<double> RowPotentialCorrection(const WireRow &row) { return RowModel(row).PotentialCorrection(); }

} // namespace quadrix::physics
