// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the refined model: its figures and its tuning curve for one set
// of inputs. The whole run is a plain function of the inputs, so it can be
// done away from the user-interface thread.
#pragma once

#include "physics/refined.h"

#include <atomic>
#include <string>
#include <vector>

namespace quadrix {

// A point of the refined tuning curve.
struct RefinedSample {
    double capacitancePF = 0; // the tuning capacitor alone
    double frequencyKHz = 0;  // with the winding's own capacitance and L(f)
};

struct RefinedResult {
    physics::RefinedInputs inputs;
    physics::RefinedFigures figures;
    // 101 points from the lowest to the highest capacitance, in equal steps.
    std::vector<RefinedSample> curve;
    // The run was given up on request: figures and curve are incomplete.
    bool cancelled = false;
};

inline constexpr int kRefinedCurveSteps = 100;

// Whether two sets of inputs describe the same loop and capacitor.
bool SameInputs(const physics::RefinedInputs &a, const physics::RefinedInputs &b);

// The refined tuning curve: kRefinedCurveSteps + 1 points from cminPF to
// cmaxPF (either may be the larger).
std::vector<RefinedSample> RefinedCurve(const physics::LoopModel &model, double cminPF, double cmaxPF,
                                        const std::atomic<bool> *cancel = nullptr);

// Why the refined model is not run for these inputs, or "" when it is: the
// geometry the model refuses (physics::GeometryProblem, e.g. a spacing
// between turns above the edge). A cheap check, made before the model is
// built.
std::string OutsideRefinedRange(const physics::RefinedInputs &inputs);

// Figures and curve for the inputs (all figures NaN and no curve when
// OutsideRefinedRange has a reason). A run given cancel stops at its next
// step once *cancel is set (between the model's parts and the curve's
// points) and comes back marked cancelled. curveOnly: the curve alone (it
// needs only L(f) and the winding's capacitance), the figures left at zero.
// The model comes from physics::SharedLoopModel: built once per loop.
RefinedResult ComputeRefinedResult(const physics::RefinedInputs &inputs, const std::atomic<bool> *cancel = nullptr,
                                   bool curveOnly = false);

} // namespace quadrix
