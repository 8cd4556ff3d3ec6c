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

ChargeSolver::ChargeSolver(const std::vector<Piece> &pieces, double radius)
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
    for (Eigen::Index j = 0; j < n; ++j) {
        const Line &q = lines[static_cast<size_t>(j)];
        const double scale = k / q.length;
        for (Eigen::Index i = 0; i < n; ++i) {
            // Parts of one straight wire are collinear: their axis distance
            // is zero, the surface distance r is taken instead.
            m_p(i, j) = scale * LineIntegral(q, centres[static_cast<size_t>(i)], radius);
        }
    }
    // Point matching is not quite symmetric (piece i's centre sees piece j's
    // charge a little differently from the other way round). Its symmetric
    // part, each pair's coefficient the mean of the two, is used: symmetrised
    // point matching, positive definite. (Not a Galerkin method, which would
    // average each coefficient over the whole testing piece.)
    m_p = 0.5 * (m_p + m_p.transpose()).eval();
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
    m_llt.compute(m_p);
    m_useLu = m_llt.info() != Eigen::Success;

    if (m_useLu)
        m_lu.compute(m_p);
    m_factored = true;
    return true;
}

bool ChargeSolver::Solve(const std::vector<double> &potentials, std::vector<double> *charges)
{
    if (potentials.size() != m_pieces.size() || !Factor())
        return false;
    const Eigen::Map<const Eigen::VectorXd> v(potentials.data(), static_cast<Eigen::Index>(potentials.size()));
    const Eigen::VectorXd q = m_useLu ? Eigen::VectorXd(m_lu.solve(v)) : Eigen::VectorXd(m_llt.solve(v));
    if (!q.allFinite())
        return false;
    charges->assign(q.data(), q.data() + q.size());
    return true;
}

bool ChargeSolver::SolveNeutral(const std::vector<double> &potentials, std::vector<double> *charges)
{
    std::vector<double> q, q1;
    if (!Solve(potentials, &q) || !Solve(std::vector<double>(potentials.size(), 1.0), &q1))
        return false;
    double sum = 0, sum1 = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        sum += q[i];
        sum1 += q1[i];
    }
    const double shift = -sum / sum1;
    for (size_t i = 0; i < q.size(); ++i)
        q[i] += shift * q1[i];
    *charges = std::move(q);
    return true;
}

} // namespace quadrix::physics
