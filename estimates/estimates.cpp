// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/estimates.h"

namespace quadrix {

bool SameInputs(const physics::RefinedInputs &a, const physics::RefinedInputs &b)
{
    return a.loop.turns == b.loop.turns && a.loop.edgeM == b.loop.edgeM && a.loop.spacingM == b.loop.spacingM &&
           a.loop.wireDiameterM == b.loop.wireDiameterM && a.cmaxPF == b.cmaxPF && a.cminPF == b.cminPF;
}

namespace {

bool Cancelled(const std::atomic<bool> *cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

} // namespace

std::vector<RefinedSample> RefinedCurve(const physics::LoopModel &model, double cminPF, double cmaxPF,
                                        const std::atomic<bool> *cancel)
{
    std::vector<RefinedSample> curve;
    curve.reserve(kRefinedCurveSteps + 1);
    const double step = (cmaxPF - cminPF) / kRefinedCurveSteps;
    for (int n = 0; n <= kRefinedCurveSteps && !Cancelled(cancel); ++n) {
        // From the step count, so the last point is the highest capacitance.
        const double c = n == kRefinedCurveSteps ? cmaxPF : cminPF + n * step;
        curve.push_back({c, model.Tune(c).frequencyKHz});
    }
    return curve;
}

RefinedResult ComputeRefinedResult(const physics::RefinedInputs &inputs, const std::atomic<bool> *cancel)
{
    RefinedResult result;
    result.inputs = inputs;
    result.cancelled = true;
    if (Cancelled(cancel))
        return result;
    result.figures = physics::ComputeRefined(inputs);
    if (Cancelled(cancel))
        return result;
    const physics::LoopModel model(inputs.loop);
    if (Cancelled(cancel))
        return result;
    result.curve = RefinedCurve(model, inputs.cminPF, inputs.cmaxPF, cancel);
    result.cancelled = Cancelled(cancel);
    return result;
}

} // namespace quadrix
