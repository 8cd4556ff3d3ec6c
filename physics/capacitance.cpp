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

} // namespace

ChargeSolver::ChargeSolver(const std::vector<Piece> &pieces, double radius, const PieceRepeats &repeats)
    : m_pieces(pieces), m_radius(radius)
{
    const Eigen::Index n = static_cast<Eigen::Index>(pieces.size());
    m_p.resize(n, n);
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
    const Eigen::Index H = static_cast<Eigen::Index>(R * P);
    if (H) {
        // Piece i of repeat k and piece j of repeat l = k + d see each other
        // as piece i of repeat 0 and piece j of repeat d: block (k, k + d) is
        // block (0, d), and block (k + d, k) its transpose.
        const Eigen::Index p = static_cast<Eigen::Index>(P);
        for (size_t d = 0; d < R; ++d) {
            Eigen::MatrixXd block(p, p);
            for (Eigen::Index j = 0; j < p; ++j)
                for (Eigen::Index i = 0; i < p; ++i)
                    block(i, j) = symmetric(size_t(i), d * P + size_t(j));
            for (size_t k0 = 0; k0 + d < R; ++k0) {
                m_p.block(Eigen::Index(k0 * P), Eigen::Index((k0 + d) * P), p, p) = block;
                if (d > 0)
                    m_p.block(Eigen::Index((k0 + d) * P), Eigen::Index(k0 * P), p, p) = block.transpose();
            }
        }
    }
    for (Eigen::Index j = H; j < n; ++j)
        for (Eigen::Index i = 0; i <= j; ++i)
            m_p(i, j) = m_p(j, i) = symmetric(size_t(i), size_t(j));
}

void ChargeSolver::AddRowCorrection(const std::vector<int> &group, const std::vector<double> &correction)
{
    const size_t n = group.size();
    const double k = 1.0 / (2 * kPi * kEpsilon0);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const int i = group[a], j = group[b];
            // Per unit length → per unit charge of piece j.
            m_p(i, j) += k * correction[a * n + b] / m_pieces[static_cast<size_t>(j)].Length();
        }
    m_factored = false;
}

bool ChargeSolver::Factor()
{
    if (m_factored)
        return true;
    // Mixed precision (C. B. Moler, "Iterative refinement in floating
    // point", J. ACM 14 (1967) 316–321): the Cholesky factor in single
    // precision, twice as fast as in double, and each solve refined against
    // the double matrix until its residual is at double precision's level.
    // Where single precision cannot factor the matrix, or the refinement
    // stalls (SolveMany), the factor in double; where not even that is
    // positive definite, LU.
    m_llt32.compute(m_p.cast<float>());
    m_mode = m_llt32.info() == Eigen::Success ? Mode::Single : Mode::Double;
    if (m_mode == Mode::Double)
        FactorDouble();
    m_factored = true;
    return true;
}

void ChargeSolver::FactorDouble()
{
    m_llt.compute(m_p);
    m_mode = m_llt.info() == Eigen::Success ? Mode::Double : Mode::Lu;
    if (m_mode == Mode::Lu)
        m_lu.compute(m_p);
}

Eigen::MatrixXd ChargeSolver::SolveMany(const Eigen::MatrixXd &v)
{
    if (m_mode == Mode::Single) {
        Eigen::MatrixXd q = m_llt32.solve(v.cast<float>()).cast<double>();
        // Each round gains about −log10(ε_single·κ) digits; a handful reach
        // double precision for the matrices met here. Bounded: a matrix
        // conditioned too badly for that is factored in double instead.
        const double target = 1e-13 * v.norm();
        Eigen::MatrixXd residual(v.rows(), v.cols());
        for (int round = 0; round < 12; ++round) {
            // Column by column: a matrix-vector product reads the matrix
            // once, where a product with a thin matrix would first copy it.
            for (Eigen::Index c = 0; c < v.cols(); ++c)
                residual.col(c).noalias() = v.col(c) - m_p * q.col(c);
            if (!residual.allFinite())
                break;
            if (residual.norm() <= target)
                return q;
            q += m_llt32.solve(residual.cast<float>()).cast<double>();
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
