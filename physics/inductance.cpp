// SPDX-License-Identifier: GPL-3.0-or-later
// Partial inductances of straight round wires (Ruehli 1972; Rosa 1908;
// Grover 1946): closed forms for parallel filaments, Gauss–Legendre
// quadrature of the Neumann integral for the others.
#include "inductance.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quadrix::physics {

namespace {

constexpr double kMuOver4Pi = 1e-7;  // μ0/4π, H/m

// t·asinh(t/d) − √(t² + d²): its second difference over the two spans gives
// the double integral of 1/R of parallel filaments.
double G(double t, double d) { return t * std::asinh(t / d) - std::hypot(t, d); }

// Gauss–Legendre nodes and weights on [0, 1].
struct Rule {
    int n;
    std::array<double, 8> x, w;
};

Rule MakeRule(int n)
{
    // Nodes of P_n on [−1, 1] by Newton's method, mapped to [0, 1].
    Rule rule{n, {}, {}};
    for (int i = 0; i < n; ++i) {
        double x = std::cos(kPi * (i + 0.75) / (n + 0.5));
        double dp = 1;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= n; ++k) {
                double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1);
            double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        rule.x[i] = 0.5 * (1 - x);
        rule.w[i] = 1.0 / ((1 - x * x) * dp * dp);  // 2/((1−x²)P'²) halved for [0, 1]
    }
    return rule;
}

const Rule &RuleOf(int n)
{
    static const std::array<Rule, 9> rules = [] {
        std::array<Rule, 9> r{};
        for (int n = 1; n <= 8; ++n)
            r[n] = MakeRule(n);
        return r;
    }();
    return rules[std::clamp(n, 1, 8)];
}

// What one double integral may spend, and the error it has left.
struct Budget {
    int leaves = 4096;   // rule applications (each at most 8 × 8 points)
    double error = 0;    // estimated absolute error of the integral
};

// ∫∫ 1/max(R, floor) over two straight pieces (lengths included) to the
// relative accuracy tol. An n-point Gauss–Legendre rule on a piece of
// half-length h whose integrand's nearest singularity lies d away errs by
// about ρ^−2n, ρ = d/h + √((d/h)² + 1); pairs too close for 8 points are
// split in halves. The cost is bounded: at most 48 halvings deep and
// budget.leaves rule applications; a part that would need more takes the
// 8-point rule, and its estimated error ρ^−16 (all of it when ρ ≤ 1) is
// added to budget.error.
double DoubleIntegral(const Point3 &a1, const Point3 &b1, const Point3 &a2, const Point3 &b2, double floor, double tol,
                      int depth, Budget &budget)
{
    const Point3 d1 = b1 - a1, d2 = b2 - a2;
    const double l1 = Norm(d1), l2 = Norm(d2);
    const double longest = std::max(l1, l2);
    const double gap = Norm(0.5 * (a1 + b1) - 0.5 * (a2 + b2));
    const double rho = 4 * gap / longest - 2;  // 2d/h with d ≥ gap − h, h = longest/2
    int n = 9;
    if (rho > 1)
        n = static_cast<int>(std::ceil(std::min(std::log(1 / tol) / (2 * std::log(rho)), 9.0)));
    // Each split leaves two parts of which at least one ends as a leaf:
    // holding back one leaf per split keeps the total within the budget.
    if (n > 8 && longest > floor && depth < 48 && budget.leaves > 1) {
        --budget.leaves;
        if (l1 >= l2) {
            const Point3 m = 0.5 * (a1 + b1);
            return DoubleIntegral(a1, m, a2, b2, floor, tol, depth + 1, budget) +
                   DoubleIntegral(m, b1, a2, b2, floor, tol, depth + 1, budget);
        }
        const Point3 m = 0.5 * (a2 + b2);
        return DoubleIntegral(a1, b1, a2, m, floor, tol, depth + 1, budget) +
               DoubleIntegral(a1, b1, m, b2, floor, tol, depth + 1, budget);
    }
    --budget.leaves;
    const bool short_ = n > 8;
    n = std::clamp(n, 1, 8);
    const Rule &rule = RuleOf(n);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const Point3 p = a1 + rule.x[i] * d1;
        double inner = 0;
        for (int j = 0; j < n; ++j) {
            const Point3 q = a2 + rule.x[j] * d2;
            inner += rule.w[j] / std::max(Norm(p - q), floor);
        }
        sum += rule.w[i] * inner;
    }
    sum *= l1 * l2;
    if (short_ && longest > floor)
        budget.error += std::fabs(sum) * (rho > 1 ? std::pow(rho, -16) : 1.0);
    return sum;
}

} // namespace

double LowFrequencyGmd(double radius) { return radius * std::exp(-0.25); }

double ParallelMutualH(double length1, double from2, double to2, double d)
{
    return kMuOver4Pi * (G(to2, d) - G(to2 - length1, d) - G(from2, d) + G(from2 - length1, d));
}

double NeumannMutualH(const Piece &p, const Piece &q, double floor, double *error)
{
    const double cosine = Dot(p.Direction(), q.Direction());
    if (error)
        *error = 0;
    if (cosine == 0)
        return 0;
    // The pair's share of the sum scales with the cosine: nearly
    // perpendicular pairs need less relative accuracy for the same absolute.
    const double tol = std::min(1e-3, 1e-10 / std::fabs(cosine));
    Budget budget;
    const double m = kMuOver4Pi * cosine * DoubleIntegral(p.a, p.b, q.a, q.b, floor, tol, 0, budget);
    if (error)
        *error = kMuOver4Pi * std::fabs(cosine) * budget.error;
    return m;
}

double PieceMutualH(const Piece &p, const Piece &q, double gmd, double *error)
{
    const Point3 u = p.Direction(), v = q.Direction();
    const double cosine = Dot(u, v);
    if (error)
        *error = 0;
    if (Norm(Cross(u, v)) > 1e-9)
        return NeumannMutualH(p, q, gmd, error);
    // Parallel: coordinates along u, with p from 0 to its length.
    const double l1 = p.Length();
    double from2 = Dot(q.a - p.a, u), to2 = Dot(q.b - p.a, u);
    if (from2 > to2)
        std::swap(from2, to2);
    const Point3 offset = (q.a - p.a) - Dot(q.a - p.a, u) * u;
    double d = Norm(offset);
    if (p.wire == q.wire || d < gmd)
        d = std::max(d, gmd);  // parts of one wire: the section's own distance
    const double m = ParallelMutualH(l1, from2, to2, d);
    return cosine > 0 ? m : -m;
}

PartialInductanceSums SumPartialInductances(const std::vector<Piece> &pieces, double radius,
                                            const PieceRepeats &repeats)
{
    const size_t n = pieces.size();
    PartialInductanceSums s;
    s.fluxLf.assign(n, 0);
    s.fluxHf.assign(n, 0);
    const double gLf = LowFrequencyGmd(radius), gHf = HighFrequencyGmd(radius);
    // Both frequencies' mutual partial inductance of a pair; its quadrature
    // error (H) into *error.
    auto mutual = [&](const Piece &p, const Piece &q, double *mHf, double *mLf, double *error) {
        *error = 0;
        if (p.wire == q.wire) {
            // Collinear parts of one straight wire: the only terms that
            // see the section's own distance.
            *mHf = PieceMutualH(p, q, gHf);
            *mLf = PieceMutualH(p, q, gLf);
        } else {
            *mHf = *mLf = PieceMutualH(p, q, gHf, error);
        }
    };
    const size_t R = repeats.Pieces() <= n ? repeats.count : 0, P = R ? repeats.perRepeat : 0, H = R * P;
    if (H) {
        // M(k, i; l, j), piece i of repeat k with piece j of repeat l, is
        // T[l − k](i, j) for l ≥ k (T[d] pairs repeat 0 with repeat d) and
        // T[k − l](j, i) otherwise. Piece i's flux sums its row: the rows of
        // T[d] for the repeats after it, the columns for those before.
        std::vector<double> rowHf(R * P), rowLf(R * P), colHf(R * P), colLf(R * P);
        for (size_t d = 0; d < R; ++d)
            for (size_t i = 0; i < P; ++i)
                for (size_t j = d == 0 ? i : 0; j < P; ++j) {
                    double mHf, mLf, error;
                    mutual(pieces[i], pieces[d * P + j], &mHf, &mLf, &error);
                    // Ordered pairs of the whole helix this entry stands for.
                    s.errorEstimate += double(R - d) * (d == 0 && i == j ? 1 : 2) * error;
                    rowHf[d * P + i] += mHf;
                    rowLf[d * P + i] += mLf;
                    colHf[d * P + j] += mHf;
                    colLf[d * P + j] += mLf;
                    if (d == 0 && j != i) {  // T[0] is symmetric: the entry (j, i) as well
                        rowHf[j] += mHf;
                        rowLf[j] += mLf;
                        colHf[i] += mHf;
                        colLf[i] += mLf;
                    }
                }
        for (size_t i = 0; i < P; ++i) {
            // after[k]: Σ rows over d < R − k; before[k]: Σ columns over 1 ≤ d ≤ k.
            std::vector<double> afterHf(R + 1, 0), afterLf(R + 1, 0);
            for (size_t d = 0; d < R; ++d) {
                afterHf[d + 1] = afterHf[d] + rowHf[d * P + i];
                afterLf[d + 1] = afterLf[d] + rowLf[d * P + i];
            }
            double beforeHf = 0, beforeLf = 0;
            for (size_t k = 0; k < R; ++k) {
                if (k > 0) {
                    beforeHf += colHf[k * P + i];
                    beforeLf += colLf[k * P + i];
                }
                s.fluxHf[k * P + i] = afterHf[R - k] + beforeHf;
                s.fluxLf[k * P + i] = afterLf[R - k] + beforeLf;
            }
        }
    }
    // Every other pair: i < j with j past the repeats, or no repeats at all.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = std::max(i, H); j < n; ++j) {
            double mHf, mLf, error;
            mutual(pieces[i], pieces[j], &mHf, &mLf, &error);
            s.errorEstimate += (j != i ? 2 : 1) * error;
            s.fluxHf[i] += mHf;
            s.fluxLf[i] += mLf;
            if (j != i) {
                s.fluxHf[j] += mHf;
                s.fluxLf[j] += mLf;
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        s.totalHf += s.fluxHf[i];
        s.totalLf += s.fluxLf[i];
    }
    return s;
}

} // namespace quadrix::physics
