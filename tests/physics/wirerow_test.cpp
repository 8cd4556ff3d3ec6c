// SPDX-License-Identifier: GPL-3.0-or-later
// Skin effect, proximity effect and row electrostatics against their known
// limits and closed forms.
#include "physics/wirerow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace quadrix::physics {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kRho = 1.7241e-8;

// The frequency at which the radius is x skin depths.
double FrequencyFor(double radius, double x) { return kRho / (kPi * kMu0) * (x / radius) * (x / radius); }

TEST(Bessel, RatioMatchesTheStandardLibrary)
{
    // Real arguments against std::cyl_bessel_i; imaginary ones through
    // I_m(ix) = i^m·J_m(x), so I1(ix)/I0(ix) = i·J1(x)/J0(x).
    for (double x : {0.01, 1.0, 5.0, 30.0})
        for (int m : {1, 2, 7}) {
            const double expected = std::cyl_bessel_i(m, x) / std::cyl_bessel_i(m - 1, x);
            EXPECT_NEAR(BesselIRatio(m, x).real() / expected, 1, 1e-12) << "m = " << m << ", x = " << x;
        }
    const std::complex<double> r = BesselIRatio(1, {0, 1.0});
    EXPECT_NEAR(r.real(), 0, 1e-14);
    EXPECT_NEAR(r.imag(), std::cyl_bessel_j(1, 1.0) / std::cyl_bessel_j(0, 1.0), 1e-13);
}

struct SkinCase {
    double radius, x;  // x = r/δ
};

class SkinTest : public ::testing::TestWithParam<SkinCase> {};

TEST_P(SkinTest, ResistanceReachesItsLimits)
{
    const SkinCase c = GetParam();
    const double dc = kRho / (kPi * c.radius * c.radius);
    const double f = FrequencyFor(c.radius, c.x);
    const std::complex<double> z = InternalImpedancePerM(c.radius, f, kRho);
    if (c.x < 0.1) {
        // Low frequency: the DC resistance and the internal inductance μ0/8π.
        EXPECT_NEAR(z.real() / dc, 1, 1e-6);
        EXPECT_NEAR(z.imag() / (2 * kPi * f) / (kMu0 / (8 * kPi)), 1, 1e-5);
    } else {
        // High frequency: R_dc·(r/2δ + 1/4 + 3δ/32r + O(δ²/r²)).
        EXPECT_NEAR(z.real() / dc, c.x / 2 + 0.25 + 3 / (32 * c.x), 1 / (c.x * c.x));
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, SkinTest,
                         ::testing::Values(SkinCase{0.00025, 0.001}, SkinCase{0.0015, 0.05}, SkinCase{0.00025, 60},
                                           SkinCase{0.0015, 300}, SkinCase{0.0005, 3000}));

TEST(Skin, DirectCurrentIsTheDcResistance)
{
    EXPECT_DOUBLE_EQ(InternalImpedancePerM(0.001, 0, kRho).real(), kRho / (kPi * 1e-6));
}

// A spacing (in wire diameters) and how close the multipole series (40
// orders at most) comes to the closed forms there: within 0.1 % and 1e-7
// from 1.1 diameters, 0.13 % and 2e-6 at 1.01 (closer still, at 1.001, it
// is 11 % off; the refined model takes no loop that close).
struct TwoWires {
    double ratio, proximityTolerance, potentialTolerance;
};

class TwoWireLineTest : public ::testing::TestWithParam<TwoWires> {};

TEST_P(TwoWireLineTest, ProximityReachesTheHighFrequencyLimit)
{
    // Opposite currents in two wires s apart: at high frequency the loss
    // rises by (s/d)/√((s/d)² − 1) over the wires standing alone.
    const double ratio = GetParam().ratio, r = 0.0005;
    const WireRow row{{0, ratio * 2 * r}, r};
    const double f = FrequencyFor(r, 20000);
    const std::vector<double> factors = ProximityFactors(row, {1, -1}, f, kRho);
    const double expected = ratio / std::sqrt(ratio * ratio - 1);
    EXPECT_NEAR(factors[0] / expected, 1, GetParam().proximityTolerance);
    EXPECT_NEAR(factors[1] / factors[0], 1, 1e-9);
}

TEST_P(TwoWireLineTest, ExactCapacitanceOfATwoWireLine)
{
    // C' = π ε0 / acosh(s/d): with charges ±1 the potential difference is
    // (1/2πε0)·2·acosh(s/d).
    const double ratio = GetParam().ratio, r = 0.0005, D = ratio * 2 * r;
    const WireRow row{{0, D}, r};
    const std::vector<double> corr = RowPotentialCorrection(row);
    const double p11 = -std::log(r) + corr[0], p12 = -std::log(D) + corr[1];
    const double p21 = -std::log(D) + corr[2], p22 = -std::log(r) + corr[3];
    EXPECT_NEAR((p11 - p12) - (p21 - p22), 2 * std::acosh(ratio), GetParam().potentialTolerance);
    EXPECT_NEAR(corr[1], corr[2], 1e-12);  // reciprocity
}

INSTANTIATE_TEST_SUITE_P(Spacings, TwoWireLineTest,
                         ::testing::Values(TwoWires{1.01, 1.5e-3, 2e-6}, TwoWires{1.1, 1e-3, 1e-7},
                                           TwoWires{1.25, 1e-3, 1e-7}, TwoWires{1.5, 1e-3, 1e-7},
                                           TwoWires{2.0, 1e-3, 1e-7}, TwoWires{3.0, 1e-3, 1e-7},
                                           TwoWires{10.0, 1e-3, 1e-7}));

TEST(Proximity, NoEffectAtLowFrequencyOrForOneWire)
{
    const double r = 0.0005;
    const WireRow row{{0, 0.0015, 0.003}, r};
    for (double f : ProximityFactors(row, {1, 1, 1}, FrequencyFor(r, 0.01), kRho))
        EXPECT_NEAR(f, 1, 1e-6);
    const WireRow alone{{0}, r};
    EXPECT_EQ(ProximityFactors(alone, {1}, FrequencyFor(r, 50), kRho), std::vector<double>{1.0});
}

TEST(Proximity, EqualCurrentsCrowdToTheEndsOfARow)
{
    // Seven wires with equal currents, 1.5 diameters apart: the row is
    // symmetric, every wire loses more than alone, the end wires most.
    const double r = 0.0005;
    WireRow row{{}, r};
    for (int k = 0; k < 7; ++k)
        row.positions.push_back(k * 3 * r);
    const std::vector<double> f = ProximityFactors(row, std::vector<double>(7, 1.0), FrequencyFor(r, 10), kRho);
    for (int k = 0; k < 7; ++k) {
        EXPECT_GT(f[k], 1.05) << k;
        EXPECT_NEAR(f[k], f[6 - k], 1e-9 * f[k]) << k;
    }
    EXPECT_GT(f[0], f[3]);
}

TEST(Proximity, TouchingWiresAreRefused)
{
    const WireRow row{{0, 0.001}, 0.0005};
    EXPECT_THROW(ProximityFactors(row, {1, 1}, 1e6, kRho), std::invalid_argument);
}

} // namespace
} // namespace quadrix::physics
