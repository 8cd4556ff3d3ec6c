// SPDX-License-Identifier: GPL-3.0-or-later
// The other sides' field at a side's row of turns, and the loss it adds.
//
// Each cross-section of the side is solved as the row of wires of
// G. S. Smith's multipole method (J. Appl. Phys. 43 (1972) 2196–2203) in the
// field of the rest of the loop there, which varies slowly along the side
// against the spacing of the turns (quasi-two-dimensional); the field is
// uniform over each wire's section (its first order), from the Biot–Savart
// law of straight filaments (e.g. J. D. Jackson, "Classical
// Electrodynamics", 3rd ed., 1999, § 5.2 and problem 5.1).
#include "sidefield.h"

#include "vec3.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quadrix::physics
{

namespace
{

// Gauss–Legendre on [−1, 1]: nodes and weights, by Newton's method on P_n.
std::vector<std::pair<double, double>> GaussLegendre(int n)
{
    std::vector<std::pair<double, double>> rule;
    for (int i = 1; i <= n; ++i) {
        double x = std::cos(kPi * (i - 0.25) / (n + 0.5)), dp = 1;
        for (int step = 0; step < 100; ++step) {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= n; ++k) {
                const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (x * p1 - p0) / (x * x - 1);
            const double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        rule.emplace_back(x, 2 / ((1 - x * x) * dp * dp));
    }
    return rule;
}

// B per ampere at p of a straight filament from a to b.
Point3 SegmentField(const Point3 &a, const Point3 &b, const Point3 &p)
{
    const Point3 u = (1.0 / Norm(b - a)) * (b - a);
    const Point3 rho = (p - a) - Dot(p - a, u) * u;
    const double d2 = Dot(rho, rho);
    const double ends = Dot(b - p, u) / Norm(b - p) - Dot(a - p, u) / Norm(a - p);
    return (kMu0 / (4 * kPi) * ends / d2) * Cross(u, rho);
}

// B per ampere at p of the infinite line through a along the unit vector u.
Point3 LineField(const Point3 &a, const Point3 &u, const Point3 &p)
{
    const Point3 rho = (p - a) - Dot(p - a, u) * u;
    return (kMu0 / (2 * kPi) / Dot(rho, rho)) * Cross(u, rho);
}

} // namespace

std::vector<SidePoint> SideField(int turns, double edgeM, double rowSpacingM, int pointsPerInterval)
{
    // Turn j lies at x = j·s with corners (0,0), (0,e), (e,e), (e,0) in
    // (y, z); its side 0 (the row) runs from (0,0) to (0,e), the current
    // along +z, so that y = z × x points to the loop's middle.
    const int n = turns;
    const double e = edgeM, s = rowSpacingM;
    const auto corner = [&](int j, int c) {
        const double y[] = {0, 0, e, e}, z[] = {0, e, e, 0};
        return Point3{j * s, y[c % 4], z[c % 4]};
    };
    // Intervals from the middle of the side towards the corner, each a
    // quarter of the one before, the last one from the spacing to 0.
    std::vector<double> breaks{0.5 * e};
    do
        breaks.push_back(breaks.back() / 4);
    while (breaks.back() > std::max(s, 1e-3 * e));
    breaks.back() = 0;
    const auto rule = GaussLegendre(std::max(pointsPerInterval, 1));
    std::vector<SidePoint> points;
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
        for (const auto &[node, weight] : rule) {
            const double mid = 0.5 * (breaks[i] + breaks[i + 1]), half = 0.5 * (breaks[i] - breaks[i + 1]);
            SidePoint point;
            point.fromCornerM = mid + half * node;
            point.weight = half * weight / (0.5 * e);
            point.field.along.assign(static_cast<size_t>(n), 0.0);
            point.field.across.assign(static_cast<size_t>(n), 0.0);
            point.field.axial.assign(static_cast<size_t>(n), 0.0);
            // The first half of the row; the second is its mirror (B_x
            // even, B_y and B_z odd about the winding's middle).
            for (int k = 0; k < (n + 1) / 2; ++k) {
                const Point3 p{k * s, 0, point.fromCornerM};
                Point3 b{0, 0, 0};
                for (int j = 0; j < n; ++j) {
                    for (int side = 1; side < 4; ++side)
                        if (j != k || side == 2)
                            b = b + SegmentField(corner(j, side), corner(j, side + 1), p);
                    if (j != k)
                        b = b + SegmentField(corner(j, 0), corner(j, 1), p) -
                            LineField(corner(j, 0), Point3{0, 0, 1}, p);
                }
                const size_t w = static_cast<size_t>(k), mirror = static_cast<size_t>(n - 1 - k);
                const bool middle = w == mirror;
                point.field.along[w] = point.field.along[mirror] = b.x;
                point.field.across[w] = middle ? 0 : b.y;
                point.field.axial[w] = middle ? 0 : b.z;
                if (!middle) {
                    point.field.across[mirror] = -b.y;
                    point.field.axial[mirror] = -b.z;
                }
            }
            points.push_back(std::move(point));
        }
    return points;
}

double SideProximityFactor(const RowModel &row, const std::vector<SidePoint> &points, double frequencyHz,
                           double resistivity)
{
    const size_t n = row.Row().positions.size();
    std::vector<RowModel::AppliedField> fields;
    for (const SidePoint &p : points)
        fields.push_back(p.field);
    const std::vector<std::vector<double>> factors =
        row.ProximityFactors(std::vector<double>(n, 1.0), fields, frequencyHz, resistivity);
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        double mean = 0;
        for (double f : factors[i])
            mean += f;
        sum += points[i].weight * mean / static_cast<double>(n);
    }
    return sum;
}

} // namespace quadrix::physics
