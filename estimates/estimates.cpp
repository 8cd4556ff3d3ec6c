// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/estimates.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>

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
    constexpr int points = kRefinedCurveSteps + 1;
    std::vector<RefinedSample> curve(points);
    std::vector<char> done(points, 0);
    const double step = (cmaxPF - cminPF) / kRefinedCurveSteps;
    const auto compute = [&](int from, int to) {
        for (int n = from; n < to && !Cancelled(cancel); ++n) {
            // From the step count, so the last point is the highest capacitance.
            const double c = n == kRefinedCurveSteps ? cmaxPF : cminPF + n * step;
            // Only the frequency: L(f) and the winding capacitance, no losses.
            const bool tunable = c > 0 && std::isfinite(c);
            curve[static_cast<size_t>(n)] = {c, tunable ? model.ResonanceHz(c * 1e-12) / 1000 : std::nan("")};
            done[static_cast<size_t>(n)] = 1;
        }
    };
    // The points do not depend on each other (the model computes each node
    // of L(f) once, whichever thread asks first): with a second thread, the
    // higher capacitances there.
    const int split = model.Threads() >= 2 ? points / 2 : points;
    std::future<void> higher;
    if (split < points)
        higher = std::async(std::launch::async, compute, split, points);
    compute(0, split);
    if (higher.valid())
        higher.get();
    // A cancelled run keeps the points done from the lowest capacitance on.
    curve.resize(static_cast<size_t>(std::find(done.begin(), done.end(), 0) - done.begin()));
    return curve;
}

std::string OutsideRefinedRange(const physics::RefinedInputs &inputs)
{
    return physics::InputProblemText(physics::GeometryProblem(inputs.loop));
}

RefinedResult ComputeRefinedResult(const physics::RefinedInputs &inputs, const std::atomic<bool> *cancel,
                                   bool curveOnly)
{
    RefinedResult result;
    result.inputs = inputs;
    if (!OutsideRefinedRange(inputs).empty()) {
        const double none = std::numeric_limits<double>::quiet_NaN();
        physics::RefinedFigures &f = result.figures;
        f.inductanceUH = f.inductanceHfUH = f.selfCapacitancePF = f.selfResonanceKHz = none;
        f.wireLengthM = f.dcResistanceOhm = none;
        for (physics::TuningPoint *end : {&f.lowest, &f.highest}) {
            end->capacitancePF = end->frequencyKHz = end->acResistanceOhm = none;
            end->radiationResistanceOhm = end->q = end->bandwidthKHz = none;
        }
        return result;
    }
    result.cancelled = true;
    if (Cancelled(cancel))
        return result;
    // Built once for the figures and the curve, and shared with the circuit
    // figures of the same loop.
    const std::shared_ptr<const physics::LoopModel> model = physics::SharedLoopModel(inputs.loop);
    if (Cancelled(cancel))
        return result;
    if (!curveOnly)
        result.figures = physics::ComputeRefined(*model, inputs.cmaxPF, inputs.cminPF);
    if (Cancelled(cancel))
        return result;
    result.curve = RefinedCurve(*model, inputs.cminPF, inputs.cmaxPF, cancel);
    result.cancelled = Cancelled(cancel);
    return result;
}

} // namespace quadrix
