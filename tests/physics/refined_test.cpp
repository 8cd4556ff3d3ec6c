// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model of the square helix: geometry, the example's figures
// against independent references, behaviour across designs, reading the form.
#include "physics/refined.h"

#include "calc/fields.h"
#include "calc/loopform.h"
#include "exampleform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quadrix::physics {
namespace {

constexpr double kPi = 3.141592653589793;
const LoopGeometry kExample{7, 0.76, 0.005, 0.0005};

TEST(Helix, CornersWindASquareHelix)
{
    const std::vector<Point3> c = HelixCorners(kExample);
    ASSERT_EQ(c.size(), 29u);
    EXPECT_DOUBLE_EQ(c[0].x, -0.38);
    EXPECT_DOUBLE_EQ(c[0].y, -0.38);
    EXPECT_DOUBLE_EQ(c[0].z, 0);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        EXPECT_NEAR(c[i + 1].z - c[i].z, 0.00125, 1e-15);                                    // s/4 per side
        EXPECT_NEAR(std::hypot(c[i + 1].x - c[i].x, c[i + 1].y - c[i].y), 0.76, 1e-15);      // one edge
        EXPECT_NEAR(std::fabs(c[i].x), 0.38, 1e-15);
        EXPECT_NEAR(std::fabs(c[i].y), 0.38, 1e-15);
    }
    EXPECT_DOUBLE_EQ(c.back().x, c.front().x);
    EXPECT_DOUBLE_EQ(c.back().y, c.front().y);
    EXPECT_NEAR(c.back().z, 7 * 0.005, 1e-15);
    EXPECT_TRUE(HelixCorners(LoopGeometry{0, 1, 0.01, 0.001}).empty());
}

// Grover's coaxial squares summed over all pairs of turns: the helix with its
// pitch and closing wire left out.
double StackedSquares(const LoopGeometry &g, double gmd)
{
    auto par = [](double l, double d) { return 2e-7 * (l * std::asinh(l / d) - std::hypot(l, d) + d); };
    auto pair = [&](double h) {
        const double a = g.edgeM;
        if (h == 0)
            return 4 * par(a, gmd) - 4 * par(a, a);
        return 4 * par(a, h) - 4 * par(a, std::hypot(a, h));
    };
    double sum = 0;
    for (int k = 0; k < g.turns; ++k)
        for (int l = 0; l < g.turns; ++l)
            sum += pair(std::abs(k - l) * g.spacingM);
    return sum;
}

TEST(Model, InductanceOfTheHelixIsNearTheStackedSquares)
{
    // The pitch and the closure (leads and feed wire) change the inductance
    // by under 1 % for flat windings; by 2 % where the leads are 10 % of a
    // small square's edge.
    struct Flat {
        LoopGeometry g;
        double tolerance;
    };
    for (const Flat &f : {Flat{kExample, 0.01}, Flat{{30, 1.0, 0.01, 0.001}, 0.01}, Flat{{2, 0.3, 0.02, 0.003}, 0.025}}) {
        const LoopGeometry &g = f.g;
        const LoopModel m(g, 4);
        EXPECT_NEAR(m.LowFrequencyInductanceH() / StackedSquares(g, g.wireDiameterM / 2 * std::exp(-0.25)), 1,
                    f.tolerance);
        EXPECT_NEAR(m.HighFrequencyInductanceH() / StackedSquares(g, g.wireDiameterM / 2), 1, f.tolerance);
        EXPECT_LT(m.HighFrequencyInductanceH(), m.LowFrequencyInductanceH());
    }
}

TEST(Model, ExampleFigures)
{
    EXPECT_TRUE(ModelTakes(kExample));
    const LoopModel m(kExample);
    EXPECT_NEAR(m.LowFrequencyInductanceH() * 1e6, 120.2, 0.1);
    EXPECT_NEAR(m.SelfCapacitanceF() * 1e12, 15.8, 0.15);  // 15.6 pF of the helix, 0.2 of the closure
    EXPECT_NEAR(m.SelfResonanceHz() / 1e6, 3.66, 0.03);
    EXPECT_NEAR(m.WireLengthM(), 28 * std::hypot(0.76, 0.00125), 1e-12);
    EXPECT_NEAR(m.DcResistanceOhm(), m.WireLengthM() * 1.7241e-8 / (kPi * 0.00025 * 0.00025), 1e-12);
    EXPECT_NEAR(m.LeadLengthM(), 2 * 0.038 + 7 * 0.005, 1e-12);
    EXPECT_LT(m.InductanceErrorH(), 1e-9 * m.LowFrequencyInductanceH());  // two leads of 5 % of the edge, the feed wire
}

TEST(Model, SelfCapacitanceConvergesWithThePieces)
{
    const double coarse = LoopModel(kExample, 4).SelfCapacitanceF();
    const double fine = LoopModel(kExample, 16).SelfCapacitanceF();
    EXPECT_NEAR(coarse / fine, 1, 0.005);
}

TEST(Model, SelfCapacitanceSettlesAsTheWireIsCutFiner)
{
    // One turn of 20 wire diameters: with the pieces per side from 8 to 24
    // (5 down to 1.7 wire radii long) the capacitance holds within 2 %. The
    // capacitor's terminals lie a gap apart; with no gap between them their
    // charges faced each other closer with every cut, and the figure grew
    // by 17 % over the same range.
    const LoopGeometry small{1, 0.02, 0.004, 0.001};
    const double eight = LoopModel(small, 8).SelfCapacitanceF();
    for (int perSide : {12, 16, 24})
        EXPECT_NEAR(LoopModel(small, perSide).SelfCapacitanceF() / eight, 1, 0.02) << perSide;
}

struct SmallEdge {
    LoopGeometry loop;
    const char *what;
};

class SmallEdgeTest : public ::testing::TestWithParam<SmallEdge> {};

TEST_P(SmallEdgeTest, SelfCapacitanceIsConvergedInThePieces)
{
    // At edges of 20 and 50 wire diameters the model's capacitance (its own
    // number of pieces per side, 4 to 8) against a converged run of 16 per
    // side (pieces 2.5 to 6 wire radii long), whose change from 8 per side
    // shows how far from the limit it still is.
    const SmallEdge c = GetParam();
    const double model = LoopModel(c.loop).SelfCapacitanceF();
    const double eight = LoopModel(c.loop, 8).SelfCapacitanceF(), sixteen = LoopModel(c.loop, 16).SelfCapacitanceF();
    EXPECT_NEAR(eight / sixteen, 1, 0.012) << c.what;
    EXPECT_NEAR(model / sixteen, 1, 0.02) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SmallEdgeTest,
    ::testing::Values(SmallEdge{{2, 0.02, 0.0011, 0.001}, "2 turns, 20 diameters, spacing 1.1 diameters"},
                      SmallEdge{{2, 0.02, 0.01, 0.001}, "2 turns, 20 diameters, spacing 10 diameters"},
                      SmallEdge{{7, 0.02, 0.0015, 0.001}, "7 turns, 20 diameters, spacing 1.5 diameters"},
                      SmallEdge{{30, 0.02, 0.0015, 0.001}, "30 turns, 20 diameters, spacing 1.5 diameters"},
                      SmallEdge{{7, 0.05, 0.01, 0.001}, "7 turns, 50 diameters, spacing 10 diameters"},
                      SmallEdge{{30, 0.05, 0.003, 0.001}, "30 turns, 50 diameters, spacing 3 diameters"}));

struct Trend {
    const char *what;
    LoopGeometry base, changed;
};

class CapacitanceTrendTest : public ::testing::TestWithParam<Trend> {};

TEST_P(CapacitanceTrendTest, GrowsAsTheTurnsComeCloser)
{
    const Trend t = GetParam();
    EXPECT_GT(LoopModel(t.changed, 4).SelfCapacitanceF(), LoopModel(t.base, 4).SelfCapacitanceF()) << t.what;
}

INSTANTIATE_TEST_SUITE_P(Designs, CapacitanceTrendTest,
                         ::testing::Values(Trend{"closer", kExample, {7, 0.76, 0.002, 0.0005}},
                                           Trend{"thicker wire", kExample, {7, 0.76, 0.005, 0.002}},
                                           Trend{"bigger", kExample, {7, 1.5, 0.005, 0.0005}},
                                           // Closer than the thin-wire range: the row correction
                                           Trend{"touching nearly", {5, 0.5, 0.0015, 0.001}, {5, 0.5, 0.0012, 0.001}}));

TEST(Model, LossResistance)
{
    const LoopModel m(kExample);
    // DC at low frequency (the helix and its leads); above it the skin and
    // proximity effects.
    EXPECT_NEAR(m.LossResistanceOhm(10) / m.DcResistanceOhm(), 1 + m.LeadLengthM() / m.WireLengthM(), 1e-6);
    double previous = m.DcResistanceOhm();
    for (double f : {1e5, 1e6, 3e6, 3e7}) {
        const double r = m.LossResistanceOhm(f);
        EXPECT_GT(r, previous) << f;
        EXPECT_GT(m.ProximityFactor(f), 1) << f;
        previous = r;
    }
    // Far apart turns: little proximity effect; close ones: much more.
    EXPECT_LT(m.ProximityFactor(3e6), 1.05);
    EXPECT_GT(LoopModel({7, 0.76, 0.0012, 0.001}, 4).ProximityFactor(3e6), 1.5);
    EXPECT_EQ(LoopModel({1, 0.76, 0.005, 0.0005}, 4).ProximityFactor(3e6), 1);
}

TEST(Model, TuningPoints)
{
    const LoopModel m(kExample);
    const TuningPoint low = m.Tune(360), high = m.Tune(10);
    // The self-capacitance is in parallel with the capacitor.
    const double cself = m.SelfCapacitanceF();
    EXPECT_NEAR(low.frequencyKHz * 1e3 * 2 * kPi * std::sqrt(m.InductanceH(low.frequencyKHz * 1e3) * (360e-12 + cself)),
                1, 1e-9);
    EXPECT_LT(high.frequencyKHz * 1e3, m.SelfResonanceHz());
    EXPECT_GT(high.frequencyKHz, low.frequencyKHz);
    for (const TuningPoint &p : {low, high}) {
        EXPECT_GT(p.acResistanceOhm, m.DcResistanceOhm());
        EXPECT_NEAR(p.bandwidthKHz * p.q, p.frequencyKHz, 1e-9 * p.frequencyKHz);
    }
    // The whole wire, 21.4 m: 0.05 λ at the bottom, 0.2 λ at the top.
    EXPECT_TRUE(low.smallLoop);
    EXPECT_FALSE(high.smallLoop);
    EXPECT_GT(high.radiationResistanceOhm, low.radiationResistanceOhm);
    // No capacitance: no tuning point.
    for (double c : {0.0, -5.0, std::nan("")}) {
        const TuningPoint p = m.Tune(c);
        EXPECT_TRUE(std::isnan(p.frequencyKHz)) << c;
        EXPECT_TRUE(std::isnan(p.q)) << c;
    }
}

// With a second thread the model runs its independent parts side by side;
// nothing it computes may depend on that. Odd and even rows (the middle
// wire is its own mirror), close turns (the row's split by orders), one
// turn (no row) and a loop the model does not take.
TEST(Model, TwoThreadsGiveTheSameFiguresBitForBit)
{
    const LoopGeometry loops[] = {kExample, {8, 0.5, 0.0011, 0.001}, {31, 1.0, 0.0015, 0.001},
                                  {1, 0.76, 0.005, 0.0005}, {3, 0.76, 0.0005, 0.0005}};
    for (const LoopGeometry &g : loops) {
        const LoopModel one(g, LoopModel::PiecesPerSideFor(g.turns), 1);
        const LoopModel two(g, LoopModel::PiecesPerSideFor(g.turns), 2);
        ASSERT_EQ(two.Threads(), 2);
        const RefinedFigures a = ComputeRefined(one, 360, 10), b = ComputeRefined(two, 360, 10);
        const double pairs[][2] = {
            {a.inductanceUH, b.inductanceUH},
            {a.inductanceHfUH, b.inductanceHfUH},
            {a.selfCapacitancePF, b.selfCapacitancePF},
            {one.InductanceErrorH(), two.InductanceErrorH()},
            {a.lowest.frequencyKHz, b.lowest.frequencyKHz},
            {a.lowest.acResistanceOhm, b.lowest.acResistanceOhm},
            {a.highest.frequencyKHz, b.highest.frequencyKHz},
            {a.highest.q, b.highest.q},
        };
        for (const auto &p : pairs) {
            if (std::isnan(p[0]))
                EXPECT_TRUE(std::isnan(p[1])) << g.turns;
            else
                EXPECT_EQ(p[0], p[1]) << g.turns;
        }
        EXPECT_EQ(a.warnings.size(), b.warnings.size()) << g.turns;
    }
}

TEST(Model, LargeLoopIsNotSmall)
{
    // Two turns of 2 m: 16.2 m of wire with the closure. One turn's
    // perimeter (8 m) is a tenth of λ at 3.7 MHz, the whole wire at 1.85.
    const LoopModel m({2, 2.0, 0.01, 0.002}, 4);
    EXPECT_NEAR(m.WireLengthM() + m.LeadLengthM(), 16.22, 0.01);
    EXPECT_FALSE(m.SmallLoop(3e6));
    EXPECT_FALSE(m.SmallLoop(1.9e6));
    EXPECT_TRUE(m.SmallLoop(1.8e6));
}

TEST(Figures, WarningsOfTheExample)
{
    // The top of the range (2867 kHz) is 78 % of the self-resonance and
    // there the 21.4 m of wire are 0.2 λ; the bottom is neither.
    const RefinedFigures r = ComputeRefined(*ReadRefinedInputs(test::ExampleForm(false)));
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_EQ(r.warnings[0].kind, RefinedWarning::Kind::NotSmallLoop);
    EXPECT_EQ(r.warnings[0].frequencyKHz, r.highest.frequencyKHz);
    EXPECT_NEAR(r.warnings[0].fraction, 0.205, 0.001);
    EXPECT_EQ(r.warnings[1].kind, RefinedWarning::Kind::NearSelfResonance);
    EXPECT_NEAR(r.warnings[1].fraction, r.highest.frequencyKHz / r.selfResonanceKHz, 1e-12);
    EXPECT_EQ(WarningText(r.warnings[1]), "The top of the range, 2867 kHz, is 78 % of the self-resonance: above 70 % "
                                          "the lumped model (the winding capacitance across L) loses accuracy.");
    // A capacitor that keeps the range low: no warning.
    EXPECT_TRUE(ComputeRefined(LoopModel(kExample), 360, 100).warnings.empty());
}

TEST(Model, OneTurn)
{
    const LoopModel m({1, 0.76, 0.005, 0.0005}, 4);
    EXPECT_TRUE(std::isfinite(m.SelfCapacitanceF()));
    EXPECT_GT(m.SelfCapacitanceF(), 0);
    EXPECT_TRUE(std::isfinite(m.Tune(100).q));
}

TEST(Model, GeometriesOutsideTheModelGiveNoFigures)
{
    for (const LoopGeometry &g : {LoopGeometry{0, 0.76, 0.005, 0.0005}, LoopGeometry{7, 0.76, 0.0005, 0.0005},
                                  LoopGeometry{kMaxTurns + 1, 0.76, 0.005, 0.0005}, LoopGeometry{7, 0.005, 0.005, 0.0005},
                                  LoopGeometry{7, std::nan(""), 0.005, 0.0005}}) {
        EXPECT_FALSE(ModelTakes(g));
        const LoopModel m(g);
        EXPECT_TRUE(std::isnan(m.LowFrequencyInductanceH()));
        EXPECT_TRUE(std::isnan(m.SelfCapacitanceF()));
        EXPECT_TRUE(std::isnan(m.Tune(100).frequencyKHz));
    }
}

TEST(Inputs, ExampleForm)
{
    const MemoryLoopForm form = test::ExampleForm(false);
    std::string why = "stale";
    const std::optional<RefinedInputs> in = ReadRefinedInputs(form, &why);
    ASSERT_TRUE(in.has_value());
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(in->loop.turns, 7);
    EXPECT_DOUBLE_EQ(in->loop.edgeM, 0.76);
    EXPECT_DOUBLE_EQ(in->loop.spacingM, 0.005);
    EXPECT_DOUBLE_EQ(in->loop.wireDiameterM, 0.0005);
    EXPECT_DOUBLE_EQ(in->cmaxPF, 360);
    EXPECT_DOUBLE_EQ(in->cminPF, 10);
}

struct BadInput {
    int field;
    const char *text;
    const char *reason;  // a word of the reason
};

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsRefusedWithAReason)
{
    const BadInput b = GetParam();
    MemoryLoopForm form = test::ExampleForm(false);
    form.SetText(b.field, b.text);
    std::string why;
    EXPECT_FALSE(ReadRefinedInputs(form, &why).has_value()) << b.text;
    EXPECT_NE(why.find(b.reason), std::string::npos) << why;
    EXPECT_FALSE(ReadRefinedInputs(form).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadInputTest,
    ::testing::Values(BadInput{IDC_TURNS, "", "turns"}, BadInput{IDC_TURNS, "0", "turns"},
                      BadInput{IDC_TURNS, "-3", "turns"}, BadInput{IDC_TURNS, "101", "at most"},
                      BadInput{IDC_EDGE, "", "edge"}, BadInput{IDC_EDGE, "-76", "edge"},
                      BadInput{IDC_EDGE, "1e400", "edge"}, BadInput{IDC_EDGE, "0.9", "20 wire diameters"},
                      BadInput{IDC_SPACING, "0", "spacing"}, BadInput{IDC_SPACING, "0.5", "touch"},
                      BadInput{IDC_SPACING, "0.3", "touch"}, BadInput{IDC_WIRE_DIAMETER, "0,5", "diameter"},
                      BadInput{IDC_WIRE_DIAMETER, "-0.5", "diameter"}, BadInput{IDC_SPACING, "1e10", "flat windings"},
                      BadInput{IDC_SPACING, "761", "flat windings"}, BadInput{IDC_EDGE, "1e308", "100000 wire"},
                      BadInput{IDC_WIRE_DIAMETER, "1e-301", "100000 wire"}));

struct Bounds {
    LoopGeometry loop;
    InputProblem problem;
};

class BoundsTest : public ::testing::TestWithParam<Bounds> {};

// Each bound of the range the model takes, just inside and just outside.
TEST_P(BoundsTest, GeometryIsTakenOrRefusedWithItsReason)
{
    const Bounds b = GetParam();
    EXPECT_EQ(GeometryProblem(b.loop), b.problem);
    EXPECT_EQ(ModelTakes(b.loop), b.problem == InputProblem::None);
    if (b.problem == InputProblem::None) {
        EXPECT_TRUE(std::isfinite(LoopModel(b.loop, 4).Tune(100).q));
    } else {
        EXPECT_FALSE(InputProblemText(b.problem).empty());
        EXPECT_TRUE(std::isnan(LoopModel(b.loop).SelfCapacitanceF()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BoundsTest,
    ::testing::Values(Bounds{{2, 0.76, 0.76, 0.0005}, InputProblem::None},
                      Bounds{{2, 0.76, 0.7601, 0.0005}, InputProblem::SpacingAboveEdge},
                      Bounds{{2, 100, 0.005, 0.001}, InputProblem::None},
                      Bounds{{2, 100, 0.005, 0.00099}, InputProblem::EdgeTooLong},
                      Bounds{{2, 100.01, 0.01, 0.002}, InputProblem::EdgeOutOfRange},
                      Bounds{{2, 0.01, 0.0006, 0.0005}, InputProblem::None},
                      Bounds{{2, 0.0099, 0.0002, 0.0001}, InputProblem::EdgeOutOfRange},
                      Bounds{{2, 0.0099, 0.0006, 0.0005}, InputProblem::EdgeTooShort},
                      Bounds{{2, 0.76, 0.0005, 0.0005}, InputProblem::TurnsTouch},
                      Bounds{{2, 0.76, 0.00055, 0.0005}, InputProblem::None},
                      Bounds{{2, 0.76, 0.000549, 0.0005}, InputProblem::TurnsTooClose},
                      Bounds{{1, 0.76, 0.0005, 0.0005}, InputProblem::None},
                      Bounds{{1, 0.76, 1e10, 0.0005}, InputProblem::None},
                      Bounds{{2, 1e-300, 1e-302, 1e-303}, InputProblem::EdgeOutOfRange},
                      Bounds{{2, 0.76, std::numeric_limits<double>::max(), 0.0005}, InputProblem::SpacingAboveEdge},
                      Bounds{{2, 0.76, 0.005, std::numeric_limits<double>::denorm_min()}, InputProblem::EdgeTooLong}));

// The spacing means nothing for a single turn: the model winds it with its
// own small rise, whatever the field says.
TEST(Model, OneTurnIgnoresTheSpacing)
{
    const LoopModel a({1, 0.76, 0.0003, 0.0005}, 4), b({1, 0.76, 0.05, 0.0005}, 4);
    EXPECT_EQ(a.LowFrequencyInductanceH(), b.LowFrequencyInductanceH());
    EXPECT_EQ(a.SelfCapacitanceF(), b.SelfCapacitanceF());
    EXPECT_NEAR(HelixCorners({1, 0.76, 0.05, 0.0005}).back().z, 0.002, 1e-15);
}

TEST(Inputs, CapacitancesAreNotTested)
{
    MemoryLoopForm form = test::ExampleForm(false);
    form.SetText(IDC_CMAX, "");
    form.SetText(IDC_CMIN, "abc");
    const std::optional<RefinedInputs> in = ReadRefinedInputs(form);
    ASSERT_TRUE(in.has_value());
    const RefinedFigures r = ComputeRefined(*in);
    EXPECT_TRUE(std::isfinite(r.selfCapacitancePF));
    EXPECT_TRUE(std::isnan(r.lowest.frequencyKHz));
    EXPECT_TRUE(std::isnan(r.highest.frequencyKHz));
}

TEST(Figures, ExampleInTheFieldsUnits)
{
    const RefinedFigures r = ComputeRefined(*ReadRefinedInputs(test::ExampleForm(false)));
    const LoopModel m(kExample);
    EXPECT_DOUBLE_EQ(r.inductanceUH, m.LowFrequencyInductanceH() * 1e6);
    EXPECT_DOUBLE_EQ(r.inductanceHfUH, m.HighFrequencyInductanceH() * 1e6);
    EXPECT_DOUBLE_EQ(r.selfCapacitancePF, m.SelfCapacitanceF() * 1e12);
    EXPECT_DOUBLE_EQ(r.selfResonanceKHz, m.SelfResonanceHz() / 1e3);
    EXPECT_EQ(r.lowest.capacitancePF, 360);
    EXPECT_EQ(r.highest.capacitancePF, 10);
    EXPECT_DOUBLE_EQ(r.lowest.frequencyKHz, m.Tune(360).frequencyKHz);
}

} // namespace
} // namespace quadrix::physics
