// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/estimates.h"

#include <cmath>

namespace quadrix {

bool SameInputs(const physics::RefinedInputs &a, const physics::RefinedInputs &b)
{
    return a.loop.turns == b.loop.turns && a.loop.edgeM == b.loop.edgeM && a.loop.spacingM == b.loop.spacingM &&
           a.loop.wireDiameterM == b.loop.wireDiameterM && a.cmaxPF == b.cmaxPF && a.cminPF == b.cminPF;
}

std::vector<RefinedSample> RefinedCurve(const physics::LoopModel &model, double cminPF, double cmaxPF)
{
    std::vector<RefinedSample> curve;
    curve.reserve(kRefinedCurveSteps + 1);
    const double step = (cmaxPF - cminPF) / kRefinedCurveSteps;
    for (int n = 0; n <= kRefinedCurveSteps; ++n) {
        // From the step count, so the last point is the highest capacitance.
        const double c = n == kRefinedCurveSteps ? cmaxPF : cminPF + n * step;
        // Only the frequency: L(f) and the winding capacitance, no losses.
        const bool tunable = c > 0 && std::isfinite(c);
        curve.push_back({c, tunable ? model.ResonanceHz(c * 1e-12) / 1000 : std::nan("")});
    }
    return curve;
}

RefinedResult ComputeRefinedResult(const physics::RefinedInputs &inputs)
{
    RefinedResult result;
    result.inputs = inputs;
    const physics::LoopModel model(inputs.loop);  // built once for the figures and the curve
    result.figures = physics::ComputeRefined(model, inputs.cmaxPF, inputs.cminPF);
    result.curve = RefinedCurve(model, inputs.cminPF, inputs.cmaxPF);
    return result;
}

} // namespace quadrix
