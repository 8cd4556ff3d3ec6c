// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder bodies: the model is filled in behind this interface.
#include "refined.h"

#include "calc/loopform.h"

#include <cmath>
#include <limits>

namespace quadrix::physics {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

std::vector<Point3> HelixCorners(const LoopGeometry &) { return {}; }

LoopModel::LoopModel(const LoopGeometry &loop) : m_loop(loop) {}
double LoopModel::InductanceH(double) const { return kNaN; }
double LoopModel::LowFrequencyInductanceH() const { return kNaN; }
double LoopModel::HighFrequencyInductanceH() const { return kNaN; }
double LoopModel::SelfCapacitanceF() const { return kNaN; }
double LoopModel::SelfResonanceHz() const { return kNaN; }
double LoopModel::WireLengthM() const { return kNaN; }
double LoopModel::DcResistanceOhm() const { return kNaN; }
double LoopModel::LossResistanceOhm(double) const { return kNaN; }
double LoopModel::RadiationResistanceOhm(double) const { return kNaN; }
TuningPoint LoopModel::Tune(double capacitancePF) const
{
    TuningPoint p;
    p.capacitancePF = capacitancePF;
    p.frequencyKHz = p.acResistanceOhm = p.radiationResistanceOhm = p.q = p.bandwidthKHz = kNaN;
    return p;
}

std::optional<RefinedInputs> ReadRefinedInputs(const LoopForm &, std::string *why)
{
    if (why)
        *why = "not built yet";
    return std::nullopt;
}

RefinedFigures ComputeRefined(const RefinedInputs &inputs)
{
    LoopModel model(inputs.loop);
    RefinedFigures r;
    r.lowest = model.Tune(inputs.cmaxPF);
    r.highest = model.Tune(inputs.cminPF);
    return r;
}

} // namespace quadrix::physics
