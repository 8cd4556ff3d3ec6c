// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/model.h"

#include <cmath>
#include <limits>

namespace quadrix::design
{

namespace
{
// Returned by QAt for a frequency that is not positive.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
} // namespace

physics::LoopGeometry ToPhysics(const Geometry &g)
{
    // Centimetres and millimetres to metres: a 50 cm edge becomes 0.5 m and 1.2 mm of spacing
    // 0.0012 m.
    return {g.turns, g.edgeCm / 100, g.spacingMm / 1000, g.wireMm / 1000};
}

bool ModelTakes(const Geometry &g)
{
    return physics::ModelTakes(ToPhysics(g));
}

// The search runs its loops side by side itself: each model on one thread.
RefinedLoop::RefinedLoop(const Geometry &g)
    : m_model(std::make_unique<physics::LoopModel>(ToPhysics(g), physics::LoopModel::PiecesPerSideFor(g.turns), 1))
{
}

RefinedLoop::~RefinedLoop() = default;

bool RefinedLoop::Valid() const
{
    // False when either the low-frequency inductance or the self-capacitance is not finite.
    return std::isfinite(m_model->LowFrequencyInductanceH()) && std::isfinite(m_model->SelfCapacitanceF());
}

double RefinedLoop::InductanceH(double frequencyHz) const
{
    return m_model->InductanceH(frequencyHz);
}
double RefinedLoop::SelfCapacitancePF() const
{
    return m_model->SelfCapacitanceF() * 1e12;
}
double RefinedLoop::SelfResonanceKHz() const
{
    return m_model->SelfResonanceHz() / 1000;
}
double RefinedLoop::WireLengthM() const
{
    return m_model->WireLengthM();
}

double RefinedLoop::TunedKHz(double tuningPF, double strayPF) const
{
    // The tuning and stray capacitances are summed in pF before conversion: 100 + 10 pF is 1.1e-10
    // F. The result comes back in Hz and is divided by 1000 for kHz.
    return m_model->ResonanceHz((tuningPF + strayPF) * 1e-12) / 1000;
}

double RefinedLoop::QAt(double frequencyHz) const
{
    // Written as !(f > 0) so that a NaN frequency also gives NaN.
    if (!(frequencyHz > 0))
        return kNaN;
    const double loss = m_model->LossResistanceOhm(frequencyHz) + m_model->RadiationResistanceOhm(frequencyHz);
    // Inductance and both resistances are taken at the same frequency, so Q follows their
    // frequency dependence.
    return 2 * kPi * frequencyHz * m_model->InductanceH(frequencyHz) / loss;
}

physics::TuningPoint RefinedLoop::Tune(double tuningPF, double strayPF) const
{
    // The library tunes with the total capacitance; the point's capacitance is then set back to
    // the tuning capacitor's share.
    physics::TuningPoint p = m_model->Tune(tuningPF + strayPF);
    p.capacitancePF = tuningPF;
    return p;
}

physics::RefinedFigures RefinedLoop::Figures(double cmaxPF, double cminPF, double strayPF) const
{
    physics::RefinedFigures r;
    r.inductanceUH = m_model->LowFrequencyInductanceH() * 1e6;
    r.inductanceHfUH = m_model->HighFrequencyInductanceH() * 1e6;
    r.selfCapacitancePF = SelfCapacitancePF();
    r.selfResonanceKHz = SelfResonanceKHz();
    r.wireLengthM = m_model->WireLengthM();
    r.dcResistanceOhm = m_model->DcResistanceOhm();
    // The largest setting gives the lowest frequency and the smallest setting the highest, each
    // with the stray capacitance added.
    r.lowest = Tune(cmaxPF, strayPF);
    r.highest = Tune(cminPF, strayPF);
    return r;
}

} // namespace quadrix::design
