// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screen.h"

#include <algorithm>
#include <cmath>

namespace quadrix::design
{

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kLight = 299792458.0;
constexpr double kEpsilon0 = 1.0 / (kMu0 * kLight * kLight);
constexpr double kRho = 1.7241e-8; // copper, Ω·m

// Mutual inductance of two parallel filaments of length l, side by side at
// the distance d (Rosa): μ0/2π·(l·ln((l + √(l² + d²))/d) − √(l² + d²) + d).
double ParallelH(double l, double d)
{
    const double root = std::hypot(l, d);
    return kMu0 / (2 * kPi) * (l * std::log((l + root) / d) - root + d);
}

} // namespace

double ScreenInductanceH(const Geometry &g)
{
    const double a = g.edgeCm / 100, s = g.spacingMm / 1000, r = g.wireMm / 2000;
    const int n = g.turns;
    // One turn: four sides, each with itself (at the radius) less the
    // opposite side (current the other way); neighbouring sides are at right
    // angles and do not couple.
    double total = n * 4 * (ParallelH(a, r) - ParallelH(a, a));
    // Turns k apart: the same sides at the distance k·s, less the opposite
    // sides at √(a² + (ks)²); N − k such pairs, each counted twice.
    for (int k = 1; k < n; ++k) {
        const double z = k * s;
        total += 2.0 * (n - k) * 4 * (ParallelH(a, z) - ParallelH(a, std::hypot(a, z)));
    }
    return total;
}

double ScreenSelfCapacitancePF(const Geometry &g)
{
    const double perimeter = 4 * g.edgeCm / 100;
    double factor = 0.09;
    if (g.turns >= 2) {
        const double two = kPi / (4 * std::acosh(g.spacingMm / g.wireMm)) + 0.03;
        factor = two + (0.8 - two) * (1 - std::pow(2.0 / g.turns, 0.8));
    }
    return kEpsilon0 * perimeter * factor * 1e12;
}

double WireLengthM(const Geometry &g)
{
    return 4.0 * g.turns * std::hypot(g.edgeCm / 100, g.spacingMm / 4000);
}

double ScreenLossOhm(const Geometry &g, double frequencyHz)
{
    const double r = g.wireMm / 2000;
    const double dc = WireLengthM(g) * kRho / (kPi * r * r);
    const double delta = std::sqrt(kRho / (kPi * frequencyHz * kMu0));
    const double skin = std::max(1.0, r / (2 * delta) + 0.25);
    const double ratio = g.wireMm / g.spacingMm;
    return dc * skin * (1 + 0.6 * std::log(double(g.turns)) * ratio * ratio);
}

double RadiationOhm(const Geometry &g, double frequencyHz)
{
    const double lambda = kLight / frequencyHz;
    const double area = (g.edgeCm / 100) * (g.edgeCm / 100);
    return 31171.0 * g.turns * g.turns * area * area / std::pow(lambda, 4);
}

double SignalM(const Geometry &g, double q, double frequencyHz)
{
    const double lambda = kLight / frequencyHz;
    const double area = (g.edgeCm / 100) * (g.edgeCm / 100);
    return q * 2 * kPi * g.turns * area / lambda;
}

} // namespace quadrix::design
