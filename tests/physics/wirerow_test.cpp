// SPDX-License-Identifier: GPL-3.0-or-later
// Skin effect, proximity effect and row electrostatics against their known
// limits and closed forms.
#include "physics/wirerow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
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

// The closed forms of the parallel-wire line (S. Ramo, J. R. Whinnery,
// T. Van Duzer, "Fields and Waves in Communication Electronics", 3rd ed.,
// 1994, ch. 5, the parallel-wire line): its capacitance and, at high
// frequency, its resistance. A spacing (in wire diameters) and how close
// the multipole series, its orders growing as the gap closes, comes to
// them; the proximity factor's difference is the skin depth's (it shrinks
// with δ: the closed form is the limit δ → 0, here r/δ = 2·10^5).
struct TwoWires {
    double ratio, proximityTolerance;
};

class TwoWireLineTest : public ::testing::TestWithParam<TwoWires> {};

TEST_P(TwoWireLineTest, ProximityReachesTheHighFrequencyLimit)
{
    // Opposite currents in two wires s apart: at high frequency the loss
    // rises by (s/d)/√((s/d)² − 1) over the wires standing alone.
    const double ratio = GetParam().ratio, r = 0.0005;
    const WireRow row{{0, ratio * 2 * r}, r};
    const double f = FrequencyFor(r, 2e5);
    const std::vector<double> factors = ProximityFactors(row, {1, -1}, f, kRho);
    const double expected = ratio / std::sqrt(ratio * ratio - 1);
    EXPECT_NEAR(factors[0] / expected, 1, GetParam().proximityTolerance);
    // The surface field is b + e = (1 + R)·e with 1 + R ~ δ/r: five digits
    // of the multipoles cancel there.
    EXPECT_NEAR(factors[1] / factors[0], 1, 1e-7);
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
    EXPECT_NEAR((p11 - p12) - (p21 - p22), 2 * std::acosh(ratio), 1e-10);
    EXPECT_NEAR(corr[1], corr[2], 1e-12);  // reciprocity
}

INSTANTIATE_TEST_SUITE_P(Spacings, TwoWireLineTest,
                         ::testing::Values(TwoWires{1.001, 2e-3}, TwoWires{1.01, 2e-4}, TwoWires{1.1, 2e-5},
                                           TwoWires{1.25, 1e-5}, TwoWires{1.5, 1e-5}, TwoWires{2.0, 1e-5},
                                           TwoWires{3.0, 1e-5}, TwoWires{10.0, 1e-5}));

TEST_P(TwoWireLineTest, InductanceReachesTheHighFrequencyLimit)
{
    // The same line's inductance, L' = (μ0/π)·acosh(s/d) with the current on
    // the surfaces, against (μ0/π)·ln(s/r) for filaments at the centres with
    // the current spread evenly round each surface: the redistribution
    // lowers it by the difference (nothing far apart, 78 % of L' at 1.1
    // diameters).
    const double ratio = GetParam().ratio, r = 0.0005, D = ratio * 2 * r;
    const RowModel model(WireRow{{0, D}, r});
    const double f = FrequencyFor(r, 2e5);
    const double change = model.Proximity({1, -1}, f, kRho).impedanceChangePerM.imag() / (2 * kPi * f);
    const double expected = kMu0 / kPi * (std::acosh(ratio) - std::log(D / r));
    const double line = kMu0 / kPi * std::acosh(ratio);
    EXPECT_NEAR(change / line, expected / line, GetParam().proximityTolerance) << change << " " << expected;
}

// The same line below the limit, with the skin depth well under the gap:
// each surface is then a surface impedance Zs = (1 + j)·Rs, Rs = ρ/δ
// (M. A. Leontovich's boundary condition), and the line's impedance per
// metre is jω(μ0/π)·acosh(s/d) + (1 + j)·(Rs/πr)·(s/d)/√((s/d)² − 1)
// (Ramo, Whinnery, Van Duzer, ch. 5: the same resistance as above, the
// reactance of the field inside the metal equal to it). The row's change
// against filaments with the isolated skin effect must be that minus the
// filaments' line and the two isolated wires: how the redistribution grows
// with the frequency, not only its limit. A spacing, r/δ, and the largest
// difference of the reactance, in parts of the line's reactance (it falls
// as (δ/gap)²).
struct SurfaceImpedanceCase {
    double ratio, x, tolerance;
};

class SurfaceImpedanceTest : public ::testing::TestWithParam<SurfaceImpedanceCase> {};

TEST_P(SurfaceImpedanceTest, RedistributionFollowsTheSurfaceImpedanceLine)
{
    const double ratio = GetParam().ratio, r = 0.0005, D = ratio * 2 * r;
    const double f = FrequencyFor(r, GetParam().x), omega = 2 * kPi * f;
    const double rs = kRho / SkinDepthM(f, kRho);
    const RowModel model(WireRow{{0, D}, r});
    const double change = model.Proximity({1, -1}, f, kRho).impedanceChangePerM.imag();
    const double line = omega * kMu0 / kPi * std::acosh(ratio);
    const double expected = line - omega * kMu0 / kPi * std::log(D / r) +
                            rs / (kPi * r) * ratio / std::sqrt(ratio * ratio - 1) -
                            2 * InternalImpedancePerM(r, f, kRho).imag();
    EXPECT_NEAR(change / line, expected / line, GetParam().tolerance) << change << " " << expected;
}

INSTANTIATE_TEST_SUITE_P(Spacings, SurfaceImpedanceTest,
                         ::testing::Values(SurfaceImpedanceCase{1.01, 1000, 5e-5},
                                           SurfaceImpedanceCase{1.1, 100, 5e-5},
                                           SurfaceImpedanceCase{1.5, 30, 2e-5},
                                           SurfaceImpedanceCase{3.0, 10, 2e-4}));

TEST(RowOrders, GrowAsTheGapClosesUpToTheBound)
{
    const double r = 0.0005;
    int previous = 0;
    for (double ratio : {10.0, 3.0, 1.5, 1.1, 1.01, 1.001}) {
        const int orders = RowModel::OrdersFor(r, ratio * 2 * r);
        EXPECT_GT(orders, previous) << ratio;
        previous = orders;
    }
    EXPECT_EQ(RowModel::OrdersFor(r, 1.000001 * 2 * r), RowModel::kMaxOrders);
    EXPECT_THROW(RowModel::OrdersFor(r, 2 * r), std::invalid_argument);
}

// A row symmetric about its middle is solved on its first half; the same
// wires listed in another order are solved whole. Both must agree.
TEST(RowMirror, HalfSolutionMatchesTheWholeRow)
{
    const double r = 0.0005;
    for (int n : {6, 7}) {
        WireRow mirrored{{}, r}, shuffled{{}, r};
        for (int k = 0; k < n; ++k)
            mirrored.positions.push_back(k * 2.3 * r);
        std::vector<int> order;  // shuffled wire i is mirrored wire order[i]
        for (int k = 0; k < n; k += 2)
            order.push_back(k);
        for (int k = 1; k < n; k += 2)
            order.push_back(k);
        for (int k : order)
            shuffled.positions.push_back(mirrored.positions[k]);
        const RowModel whole(shuffled), half(mirrored);
        const std::vector<double> pm = half.PotentialCorrection(), ps = whole.PotentialCorrection();
        const double f = FrequencyFor(r, 3);
        const std::vector<double> fm = half.ProximityFactors(std::vector<double>(n, 1.0), f, kRho);
        const std::vector<double> fs = whole.ProximityFactors(std::vector<double>(n, 1.0), f, kRho);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(fs[i], fm[order[i]], 1e-10) << n << " wires, " << i;
            for (int j = 0; j < n; ++j)
                EXPECT_NEAR(ps[i * n + j], pm[order[i] * n + order[j]], 1e-10) << n << " wires, " << i << ", " << j;
        }
    }
}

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

namespace quadrix::physics {
namespace {

// Rows of wires (count, spacing in diameters, r/δ) for the impedance change.
struct RowCase {
    int wires;
    double diameters, x;
};

class RowImpedanceTest : public ::testing::TestWithParam<RowCase> {};

WireRow Row(const RowCase &c, double r)
{
    WireRow row{{}, r};
    for (int k = 0; k < c.wires; ++k)
        row.positions.push_back(k * c.diameters * 2 * r);
    return row;
}

TEST_P(RowImpedanceTest, RealPartIsTheProximityLoss)
{
    // Two ways to the same power: the surface fields order by order, and
    // the voltage along each wire times its current.
    const RowCase c = GetParam();
    const double r = 0.0005, f = FrequencyFor(r, c.x);
    const RowModel model(Row(c, r));
    const RowModel::Solution s = model.Proximity(std::vector<double>(c.wires, 1.0), f, kRho);
    double extra = 0;
    for (double factor : s.factors)
        extra += factor - 1;
    extra *= InternalImpedancePerM(r, f, kRho).real();
    EXPECT_NEAR(s.impedanceChangePerM.real() / extra, 1, 1e-9);
}

TEST_P(RowImpedanceTest, InductanceChangeFollowsTheFrequency)
{
    // The interpolated change against the solution at each frequency, from
    // DC (none) to the perfect conductors' limit, which is the charge
    // problem's correction (the same equations in two dimensions): within
    // 1 % of that limit everywhere.
    const RowCase c = GetParam();
    const double r = 0.0005;
    auto model = std::make_shared<const RowModel>(Row(c, r));
    const RowInductanceChange change(model, kRho);
    double limit = 0;
    for (double v : model->PotentialCorrection())
        limit += v;
    limit *= kMu0 / (2 * kPi);
    EXPECT_LT(limit, 0);
    EXPECT_EQ(change.PerM(0), 0);
    EXPECT_NEAR(change.ExactPerM(FrequencyFor(r, 1e4)) / limit, 1, 1e-3);
    for (double x = 0.1; x < 2000; x *= 1.37) {
        const double f = FrequencyFor(r, x);
        EXPECT_NEAR(change.PerM(f) / limit, change.ExactPerM(f) / limit, 0.01) << "r/δ = " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RowImpedanceTest,
                         ::testing::Values(RowCase{2, 1.1, 3}, RowCase{7, 1.5, 1}, RowCase{8, 1.1, 10},
                                           RowCase{5, 3.0, 30}));

} // namespace
} // namespace quadrix::physics

namespace quadrix::physics {
namespace {

// Far wires exchange their fields through fewer orders than near ones
// (RowModel::kCouplingTolerance). What the cut costs, against the row
// whose every pair couples through all the orders, for an odd row (its
// middle wire is its own mirror; 400 orders at 1.001 diameters make the
// whole solve slow there, so fewer wires) at each spacing: the charge
// problem's correction, and the proximity factors and the inductance
// change at r/δ = 16 (the largest relative difference of any of them).
struct CutCase {
    int wires;
    double diameters, tolerance;
    bool uneven = false;  // every third gap half as wide again: no mirror, the whole row solved
};

class CouplingCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CouplingCutTest, FarWiresCutToTheirOrdersChangeLittle)
{
    const double r = 0.0005, f = FrequencyFor(r, 16);
    WireRow row = Row(RowCase{GetParam().wires, GetParam().diameters, 0}, r);
    if (GetParam().uneven)
        for (size_t k = 1; k < row.positions.size(); ++k)
            row.positions[k] = row.positions[k - 1] + GetParam().diameters * 2 * r * (k % 3 ? 1.0 : 1.5);
    const RowModel cut(row), whole(row, 0);
    const std::vector<double> ones(row.positions.size(), 1.0);
    double worst = 0;
    const auto compare = [&](const std::vector<double> &a, const std::vector<double> &b) {
        double largest = 0;
        for (double v : b)
            largest = std::max(largest, std::fabs(v));
        for (size_t i = 0; i < a.size(); ++i)
            worst = std::max(worst, std::fabs(a[i] - b[i]) / largest);
    };
    compare(cut.PotentialCorrection(), whole.PotentialCorrection());
    const RowModel::Solution sc = cut.Proximity(ones, f, kRho), sw = whole.Proximity(ones, f, kRho);
    compare(sc.factors, sw.factors);
    compare({sc.impedanceChangePerM.imag()}, {sw.impedanceChangePerM.imag()});
    EXPECT_LT(worst, GetParam().tolerance) << GetParam().diameters << " diameters";
}

INSTANTIATE_TEST_SUITE_P(Spacings, CouplingCutTest,
                         ::testing::Values(CutCase{7, 1.001, 1e-7}, CutCase{31, 1.1, 1e-10},
                                           CutCase{31, 1.5, 1e-10}, CutCase{31, 3.0, 1e-10},
                                           CutCase{30, 1.1, 1e-10, true}));

} // namespace
} // namespace quadrix::physics
