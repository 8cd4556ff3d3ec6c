// SPDX-License-Identifier: GPL-3.0-or-later
// The closed forms that order the candidates, against the textbook single
// turn and against the refined model they stand in for.
#include "design/gauges.h"
#include "design/model.h"
#include "design/screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quadrix::design
{
namespace
{

TEST(ScreenInductance, SingleTurnIsTheTextbookSquare)
{
    // A square of side a in wire of radius r, current on the surface:
    // L = (2μ0·a/π)·(ln(a/r) − 0.774) for r ≪ a.
    const double a = 1.0, r = 0.001;
    const double textbook = 2 * 4e-7 * a * (std::log(a / r) - 0.774);
    EXPECT_NEAR(ScreenInductanceH({1, 100, 5, 2}), textbook, 0.002 * textbook);
}

class ScreenAgainstModel : public ::testing::TestWithParam<Geometry>
{
};

TEST_P(ScreenAgainstModel, InductanceAndCapacitanceNearTheRefinedModel)
{
    const Geometry g = GetParam();
    const RefinedLoop loop(g);
    ASSERT_TRUE(loop.Valid());
    // The helix's pitch and closing wire are what the closed form leaves out.
    EXPECT_NEAR(ScreenInductanceH(g), loop.InductanceH(1e9), 0.05 * loop.InductanceH(1e9));
    EXPECT_NEAR(ScreenSelfCapacitancePF(g), loop.SelfCapacitancePF(), 0.2 * loop.SelfCapacitancePF());
    EXPECT_NEAR(WireLengthM(g), loop.WireLengthM(), 1e-5 * loop.WireLengthM());
}

INSTANTIATE_TEST_SUITE_P(Loops, ScreenAgainstModel,
                         ::testing::Values(Geometry{1, 80, 5, 1}, Geometry{2, 30, 1.5, 1}, Geometry{7, 76, 5, 0.5},
                                           Geometry{12, 50, 8.2, 1.024}, Geometry{30, 31.5, 13.1, 1.628}));

TEST(ScreenLoss, FollowsTheRefinedModelAcrossTheBands)
{
    for (const Geometry &g : {Geometry{7, 76, 5, 0.5}, Geometry{20, 40, 1.6, 1.024}})
        for (double f : {150e3, 1e6, 5e6}) {
            const RefinedLoop loop(g);
            const double q =
                2 * 3.141592653589793 * f * loop.InductanceH(f) / (ScreenLossOhm(g, f) + RadiationOhm(g, f));
            EXPECT_NEAR(q, loop.QAt(f), 0.15 * loop.QAt(f)) << g.turns << " turns at " << f << " Hz";
        }
}

TEST(Gauges, NamesTheCommonWires)
{
    const struct {
        double mm;
        const char *name;
    } cases[] = {{0.812, "AWG 20"}, {0.811, "AWG 20"}, {1.628, "AWG 14"}, {0.914, "SWG 20"},
                 {0.255, "AWG 30"}, {2.642, "SWG 12"}, {0.7, ""},         {1.5, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(GaugeName(c.mm), c.name) << c.mm;
    for (double mm : DefaultWiresMm())
        EXPECT_EQ(GaugeName(mm).rfind("AWG", 0), 0u) << mm;
}

} // namespace
} // namespace quadrix::design
