// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the refined model: the loops it is not run for come back at
// once with figures that are not numbers (shown as no figure), and a run
// whose cancel flag is set stops and says so.
#include "estimates/estimates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace quadrix {
namespace {

physics::RefinedInputs Loop(double edgeM, double spacingM)
{
    physics::RefinedInputs inputs;
    inputs.loop = {7, edgeM, spacingM, 0.0005};
    inputs.cmaxPF = 360;
    inputs.cminPF = 10;
    return inputs;
}

TEST(RefinedRange, ASpacingAboveTheEdgeIsRefusedAtOnce)
{
    struct Case {
        double edgeM, spacingM;
        bool refused;
    };
    const Case cases[] = {
        {0.76, 0.005, false}, {0.76, 0.76, false}, {0.76, 0.7601, true}, {0.76, 1e5, true}, {0.76, 1e7, true},
    };
    for (const Case &c : cases) {
        const physics::RefinedInputs inputs = Loop(c.edgeM, c.spacingM);
        EXPECT_EQ(!OutsideRefinedRange(inputs).empty(), c.refused) << c.spacingM;
        if (!c.refused)
            continue;
        EXPECT_NE(OutsideRefinedRange(inputs).find("larger than the edge"), std::string::npos);
        const auto start = std::chrono::steady_clock::now();
        const RefinedResult result = ComputeRefinedResult(inputs);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(std::isnan(result.figures.inductanceUH));
        EXPECT_TRUE(std::isnan(result.figures.lowest.frequencyKHz));
        EXPECT_TRUE(result.curve.empty());
        EXPECT_FALSE(result.cancelled);
    }
}

TEST(RefinedRun, ACancelledRunStopsAndSaysSo)
{
    const std::atomic<bool> cancel{true};
    const RefinedResult result = ComputeRefinedResult(Loop(0.76, 0.005), &cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.curve.empty());
    const std::atomic<bool> go{false};
    const RefinedResult whole = ComputeRefinedResult(Loop(0.76, 0.005), &go);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.curve.size(), static_cast<std::size_t>(kRefinedCurveSteps + 1));
}

} // namespace
} // namespace quadrix
