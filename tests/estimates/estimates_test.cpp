// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the refined model: the loops it is not run for come back at
// once with figures that are not numbers (shown as no figure), and a run
// whose cancel flag is set stops and says so; the curve alone; the model
// shared by everything that asks for the same loop.
#include "estimates/estimates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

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

TEST(RefinedRun, TheCurveAloneIsTheWholeRunsCurve)
{
    const RefinedResult whole = ComputeRefinedResult(Loop(0.76, 0.005));
    const RefinedResult curve = ComputeRefinedResult(Loop(0.76, 0.005), nullptr, true);
    ASSERT_EQ(curve.curve.size(), whole.curve.size());
    for (std::size_t i = 0; i < curve.curve.size(); ++i) {
        EXPECT_EQ(curve.curve[i].capacitancePF, whole.curve[i].capacitancePF);
        EXPECT_EQ(curve.curve[i].frequencyKHz, whole.curve[i].frequencyKHz);
    }
    EXPECT_TRUE(std::isfinite(whole.figures.lowest.q));
    EXPECT_EQ(curve.figures.lowest.q, 0);  // no loss solved for the curve
}

TEST(RefinedRun, TheCurveIsTheSameOnOneThreadAndOnTwo)
{
    // Close turns: L(f) changes along the curve (its nodes are solved by
    // whichever thread first needs them).
    const physics::LoopGeometry loop{20, 0.5, 0.0011, 0.001};
    const physics::LoopModel one(loop, physics::LoopModel::PiecesPerSideFor(loop.turns), 1);
    const physics::LoopModel two(loop, physics::LoopModel::PiecesPerSideFor(loop.turns), 2);
    const std::vector<RefinedSample> a = RefinedCurve(one, 10, 360), b = RefinedCurve(two, 10, 360);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(kRefinedCurveSteps + 1));
    ASSERT_EQ(b.size(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].capacitancePF, b[i].capacitancePF) << i;
        EXPECT_EQ(a[i].frequencyKHz, b[i].frequencyKHz) << i;
    }
    EXPECT_EQ(a.back().capacitancePF, 360);
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(RefinedCurve(two, 10, 360, &cancel).empty());
}

TEST(SharedModel, OneBuildPerLoopWhoeverAsks)
{
    // Four threads ask for the same loop at once: one model, built once,
    // the same object for all of them; another loop gets its own.
    const physics::LoopGeometry loop{12, 0.5, 0.003, 0.001};
    std::vector<std::shared_ptr<const physics::LoopModel>> models(4);
    std::vector<std::thread> threads;
    for (auto &model : models)
        threads.emplace_back([&model, &loop] { model = physics::SharedLoopModel(loop); });
    for (std::thread &t : threads)
        t.join();
    for (const auto &model : models) {
        ASSERT_TRUE(model);
        EXPECT_EQ(model.get(), models.front().get());
    }
    EXPECT_NEAR(models.front()->SelfCapacitanceF(), physics::LoopModel(loop).SelfCapacitanceF(), 1e-25);
    const physics::LoopGeometry other{12, 0.5, 0.004, 0.001};
    const auto changed = physics::SharedLoopModel(other);
    EXPECT_NE(changed.get(), models.front().get());
    EXPECT_EQ(changed->Geometry().spacingM, 0.004);
    EXPECT_EQ(physics::SharedLoopModel(other).get(), changed.get());
}

} // namespace
} // namespace quadrix
