// SPDX-License-Identifier: GPL-3.0-or-later
// Thin-wire method of moments for charges (Harrington, "Field Computation by
// Moment Methods", 1968): pulse basis (a uniform line charge on each straight
// piece), the potential matched at each piece's centre, the potential
// coefficients in closed form. A piece's own potential is taken on its
// surface (distance r from the axis); the others' at the axis, exact for a
// charge spread evenly round the wire. Where wires run close side by side the
// charge crowds towards the neighbours; the exact two-dimensional solution of
// such a row (multipoles, see wirerow.h) corrects the coefficients of the
// pieces that lie side by side.
#include "capacitance.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quadrix::physics {

namespace {

struct Line {
    Point3 a, u;
    double length;
};

// ∫ dl / √(u² + ρ²) along a straight piece, seen from point x.
double LineIntegral(const Line &q, const Point3 &x, double rho0)
{
    const Point3 ax = x - q.a;
    const double t = Dot(ax, q.u);
    const double rho = std::max(std::sqrt(std::max(Dot(ax, ax) - t * t, 0.0)), rho0);
    return std::asinh((q.length - t) / rho) + std::asinh(t / rho);
}

// Room for n × n floats, and its alignment. Where it spans 2 MiB pages, the
// kernel is asked for them: the matrix's first touch is then a few faults,
// not one for each 4 KiB (100 turns: 2500 faults, some 30 ms on a virtual
// machine).
std::pair<float *, size_t> AllocateSquare(Eigen::Index n)
{
    constexpr size_t kHuge = size_t(2) << 20;
    const size_t bytes = size_t(n) * size_t(n) * sizeof(float);
    const size_t align = bytes >= kHuge ? kHuge : 64;
    const size_t rounded = std::max((bytes + align - 1) / align * align, align);
    void *p = ::operator new(rounded, std::align_val_t(align));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (align == kHuge)
        madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without it, small pages
#endif
    return {static_cast<float *>(p), align};
}

} // namespace

void ChargeSolver::Free::operator()(float *p) const
{
    ::operator delete(p, std::align_val_t(alignment));
}

ChargeSolver::ChargeSolver(const std::vector<Piece> &pieces, double radius, const PieceRepeats &repeats)
    : m_pieces(pieces), m_radius(radius)
{
    const Eigen::Index n = static_cast<Eigen::Index>(pieces.size());
    const double k = 1.0 / (4 * kPi * kEpsilon0);
    std::vector<Line> lines;
    std::vector<Point3> centres;
    for (const Piece &p : pieces) {
        lines.push_back({p.a, p.Direction(), p.Length()});
        centres.push_back(p.Centre());
    }
    // Parts of one straight wire are collinear: their axis distance is zero,
    // the surface distance r is taken instead.
    auto coefficient = [&](size_t i, size_t j) {
        return k / lines[j].length * LineIntegral(lines[j], centres[i], radius);
    };
    // Point matching is not quite symmetric (piece i's centre sees piece j's
    // charge a little differently from the other way round). Its symmetric
    // part, each pair's coefficient the mean of the two, is used: symmetrised
    // point matching, positive definite. (Not a Galerkin method, which would
    // average each coefficient over the whole testing piece.)
    auto symmetric = [&](size_t i, size_t j) { return 0.5 * (coefficient(i, j) + coefficient(j, i)); };
    const size_t R = repeats.Pieces() <= pieces.size() ? repeats.count : 0, P = R ? repeats.perRepeat : 0;
    m_repeats = static_cast<Eigen::Index>(R);
    m_perRepeat = static_cast<Eigen::Index>(P);
    const Eigen::Index H = m_repeats * m_perRepeat;
    // Piece i of repeat k and piece j of repeat l = k + d see each other as
    // piece i of repeat 0 and piece j of repeat d: block (k, k + d) is block
    // (0, d), and block (k + d, k) its transpose.
    for (size_t d = 0; d < R; ++d) {
        Eigen::MatrixXd block(m_perRepeat, m_perRepeat);
        for (Eigen::Index j = 0; j < m_perRepeat; ++j)
            for (Eigen::Index i = 0; i < m_perRepeat; ++i)
                block(i, j) = symmetric(size_t(i), d * P + size_t(j));
        m_blocks.push_back(std::move(block));
    }
    m_rest.resize(n, n - H);
    for (Eigen::Index j = H; j < n; ++j)
        for (Eigen::Index i = 0; i <= j; ++i) {
            m_rest(i, j - H) = symmetric(size_t(i), size_t(j));
            if (i >= H)
                m_rest(j, i - H) = m_rest(i, j - H);
        }
    m_groupOf.assign(pieces.size(), -1);
}

double ChargeSolver::Coefficient(Eigen::Index i, Eigen::Index j) const
{
    const Eigen::Index H = m_repeats * m_perRepeat;
    if (j >= H)
        return m_rest(i, j - H);
    if (i >= H)
        return m_rest(j, i - H);
    const Eigen::Index k = i / m_perRepeat, l = j / m_perRepeat;
    const Eigen::Index a = i % m_perRepeat, b = j % m_perRepeat;
    return l >= k ? m_blocks[size_t(l - k)](a, b) : m_blocks[size_t(k - l)](b, a);
}

Eigen::MatrixXd ChargeSolver::Dense() const
{
    const Eigen::Index n = static_cast<Eigen::Index>(m_pieces.size());
    Eigen::MatrixXd p(n, n);
    for (Eigen::Index j = 0; j < n; ++j)
        for (Eigen::Index i = 0; i < n; ++i)
            p(i, j) = Coefficient(i, j);
    for (const Group &g : m_groups)
        for (size_t b = 0; b < g.pieces.size(); ++b)
            for (size_t a = 0; a < g.pieces.size(); ++a)
                p(g.pieces[a], g.pieces[b]) += g.added(Eigen::Index(a), Eigen::Index(b));
    return p;
}

Eigen::VectorXd ChargeSolver::Residual(const Eigen::VectorXd &v, const Eigen::VectorXd &q) const
{
    const Eigen::Index n = v.size(), H = m_repeats * m_perRepeat, P = m_perRepeat, R = m_repeats;
    Eigen::VectorXd y = v - m_rest * q.tail(n - H);
    y.tail(n - H).noalias() -= m_rest.topRows(H).transpose() * q.head(H);
    if (H) {
        // The block-Toeplitz part: repeat k's potentials from repeat l's
        // charges through block |l − k|, as products with whole columns of
        // repeats (column k of Q holds repeat k's charges).
        const Eigen::Map<const Eigen::MatrixXd> Q(q.data(), P, R);
        Eigen::Map<Eigen::MatrixXd> Y(y.data(), P, R);
        for (Eigen::Index d = 0; d < R; ++d) {
            const Eigen::MatrixXd &B = m_blocks[size_t(d)];
            Y.leftCols(R - d).noalias() -= B * Q.rightCols(R - d);
            if (d > 0)
                Y.rightCols(R - d).noalias() -= B.transpose() * Q.leftCols(R - d);
        }
    }
    for (const Group &g : m_groups) {
        const Eigen::Index m = static_cast<Eigen::Index>(g.pieces.size());
        Eigen::VectorXd qg(m);
        for (Eigen::Index a = 0; a < m; ++a)
            qg(a) = q(g.pieces[size_t(a)]);
        const Eigen::VectorXd yg = g.added * qg;
        for (Eigen::Index a = 0; a < m; ++a)
            y(g.pieces[size_t(a)]) -= yg(a);
    }
    return y;
}

void ChargeSolver::AddRowCorrection(const std::vector<int> &group, const std::vector<double> &correction)
{
    const size_t n = group.size();
    const double k = 1.0 / (2 * kPi * kEpsilon0);
    // A group that shares pieces with earlier ones takes them in: the
    // groups stay apart, each coefficient's corrections in one of them.
    Group merged;
    std::vector<size_t> taken;
    std::vector<Eigen::Index> position(m_pieces.size(), -1);  // each piece's place in merged
    auto take = [&](Eigen::Index piece) {
        if (position[size_t(piece)] < 0) {
            position[size_t(piece)] = Eigen::Index(merged.pieces.size());
            merged.pieces.push_back(piece);
        }
    };
    for (int i : group) {
        const int earlier = m_groupOf[size_t(i)];
        if (earlier >= 0 && std::find(taken.begin(), taken.end(), size_t(earlier)) == taken.end())
            taken.push_back(size_t(earlier));
    }
    std::sort(taken.begin(), taken.end());
    for (size_t t : taken)
        for (Eigen::Index i : m_groups[t].pieces)
            take(i);
    for (int i : group)
        take(i);
    const Eigen::Index m = static_cast<Eigen::Index>(merged.pieces.size());
    auto at = [&](Eigen::Index piece) { return position[size_t(piece)]; };
    merged.added = Eigen::MatrixXd::Zero(m, m);
    for (size_t t : taken) {
        const Group &g = m_groups[t];
        for (size_t b = 0; b < g.pieces.size(); ++b)
            for (size_t a = 0; a < g.pieces.size(); ++a)
                merged.added(at(g.pieces[a]), at(g.pieces[b])) += g.added(Eigen::Index(a), Eigen::Index(b));
    }
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const int i = group[a], j = group[b];
            // Per unit length → per unit charge of piece j.
            merged.added(at(i), at(j)) += k * correction[a * n + b] / m_pieces[static_cast<size_t>(j)].Length();
        }
    for (auto t = taken.rbegin(); t != taken.rend(); ++t)
        m_groups.erase(m_groups.begin() + std::ptrdiff_t(*t));
    m_groups.push_back(std::move(merged));
    std::fill(m_groupOf.begin(), m_groupOf.end(), -1);
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (Eigen::Index i : m_groups[g].pieces)
            m_groupOf[size_t(i)] = int(g);
    m_factored = false;
}

bool ChargeSolver::Factor()
{
    if (m_factored)
        return true;
    // Mixed precision (C. B. Moler, "Iterative refinement in floating
    // point", J. ACM 14 (1967) 316–321): the Cholesky factor in single
    // precision, twice as fast as in double, and each solve refined against
    // the coefficients in double until its residual is at double
    // precision's level. Where single precision cannot factor the matrix, or
    // the refinement stalls (SolveMany), the factor in double; where not
    // even that is positive definite, LU. The single-precision matrix is
    // filled straight from the blocks, its lower half only (all the factor
    // reads), and factored where it lies.
    const Eigen::Index n = static_cast<Eigen::Index>(m_pieces.size());
    const Eigen::Index H = m_repeats * m_perRepeat, P = m_perRepeat;
    m_llt32.reset();
    const std::pair<float *, size_t> room = AllocateSquare(n);
    m_single = std::unique_ptr<float[], Free>(room.first, Free{room.second});
    Eigen::Map<Eigen::MatrixXf> single(m_single.get(), n, n);
    for (Eigen::Index l = 0; l < m_repeats; ++l)
        for (Eigen::Index k = l; k < m_repeats; ++k)  // block (k, l), k ≥ l: block (0, k − l) transposed
            single.block(k * P, l * P, P, P) = m_blocks[size_t(k - l)].transpose().cast<float>();
    for (Eigen::Index j = 0; j < n; ++j) {
        if (j >= H)
            single.col(j).tail(n - j) = m_rest.col(j - H).tail(n - j).cast<float>();
        else
            single.col(j).tail(n - H) = m_rest.row(j).cast<float>().transpose();
    }
    for (const Group &g : m_groups)
        for (size_t b = 0; b < g.pieces.size(); ++b)
            for (size_t a = 0; a < g.pieces.size(); ++a) {
                const Eigen::Index i = g.pieces[a], j = g.pieces[b];
                if (i >= j)
                    single(i, j) = float(Coefficient(i, j) + g.added(Eigen::Index(a), Eigen::Index(b)));
            }
    m_llt32 = std::make_unique<Eigen::LLT<Eigen::Ref<Eigen::MatrixXf>>>(single);
    m_mode = m_llt32->info() == Eigen::Success ? Mode::Single : Mode::Double;
    if (m_mode == Mode::Double)
        FactorDouble();
    m_factored = true;
    return true;
}

void ChargeSolver::FactorDouble()
{
    m_llt32.reset();
    m_single.reset();
    const Eigen::MatrixXd p = Dense();
    m_llt.compute(p);
    m_mode = m_llt.info() == Eigen::Success ? Mode::Double : Mode::Lu;
    if (m_mode == Mode::Lu)
        m_lu.compute(p);
}

Eigen::MatrixXd ChargeSolver::SolveMany(const Eigen::MatrixXd &v)
{
    if (m_mode == Mode::Single) {
        Eigen::MatrixXd q = m_llt32->solve(v.cast<float>()).cast<double>();
        // Each round gains about −log10(ε_single·κ) digits; a handful reach
        // double precision for the matrices met here. Bounded: a matrix
        // conditioned too badly for that is factored in double instead.
        const double target = 1e-13 * v.norm();
        Eigen::MatrixXd residual(v.rows(), v.cols());
        for (int round = 0; round < 12; ++round) {
            for (Eigen::Index c = 0; c < v.cols(); ++c)
                residual.col(c) = Residual(v.col(c), q.col(c));
            if (!residual.allFinite())
                break;
            if (residual.norm() <= target)
                return q;
            q += m_llt32->solve(residual.cast<float>()).cast<double>();
        }
        FactorDouble();
    }
    if (m_mode == Mode::Double)
        return m_llt.solve(v);
    return m_lu.solve(v);
}

bool ChargeSolver::Solve(const std::vector<double> &potentials, std::vector<double> *charges)
{
    if (potentials.size() != m_pieces.size() || !Factor())
        return false;
    const Eigen::Map<const Eigen::VectorXd> v(potentials.data(), static_cast<Eigen::Index>(potentials.size()));
    const Eigen::MatrixXd q = SolveMany(v);
    if (!q.allFinite())
        return false;
    charges->assign(q.data(), q.data() + q.size());
    return true;
}

bool ChargeSolver::SolveNeutral(const std::vector<double> &potentials, std::vector<double> *charges)
{
    const Eigen::Index n = static_cast<Eigen::Index>(m_pieces.size());
    if (potentials.size() != m_pieces.size() || !Factor())
        return false;
    // Both right-hand sides at once: the potentials, and 1 V everywhere.
    Eigen::MatrixXd v(n, 2);
    v.col(0) = Eigen::Map<const Eigen::VectorXd>(potentials.data(), n);
    v.col(1).setOnes();
    const Eigen::MatrixXd q = SolveMany(v);
    if (!q.allFinite())
        return false;
    const double shift = -q.col(0).sum() / q.col(1).sum();
    const Eigen::VectorXd neutral = q.col(0) + shift * q.col(1);
    charges->assign(neutral.data(), neutral.data() + n);
    return true;
}

} // namespace quadrix::physics
