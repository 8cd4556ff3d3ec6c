// SPDX-License-Identifier: GPL-3.0-or-later
#include "physics/circuit.h"

#include <cmath>
#include <limits>

namespace quadrix::physics {

namespace {

// Turns a tuned loop's figures into circuit figures. CheckCircuit checks the capacitor, stray and
// coupling inputs in a fixed order, and CheckCircuitInputs turns the first problem into a message.
// CircuitAt adds the capacitor's loss and the receiver's load to one tuning point's Q, and from
// that derives the bandwidth, the effective height and the voltage at the receiver. ComputeCircuit
// runs the refined loop model and applies CircuitAt to its lowest and highest tuning points.
constexpr double kPi = 3.14159265358979323846;
constexpr double kLightSpeed = 299792458.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Finite(double x) { return std::isfinite(x); }

} // namespace

// The checks run in order and the first failure is returned, so a negative series resistance
// reports SeriesOhm before any frequency check. Zero coupling turns means no coupling winding and
// skips the receiver check.
CircuitProblem CheckCircuit(const CircuitInputs &c)
{
    if (!Finite(c.capacitorQ) || c.capacitorQ < 0)
        return CircuitProblem::CapacitorQ;
    if (!Finite(c.capacitorSeriesOhm) || c.capacitorSeriesOhm < 0)
        return CircuitProblem::SeriesOhm;
    if (c.capacitorSeriesOhm > 0 && !(c.capacitorAtFrequencyHz > 0 && Finite(c.capacitorAtFrequencyHz)))
        return CircuitProblem::SeriesFrequency;
    if (c.capacitorSeriesOhm > 0 && c.capacitorQ > 0)
        return CircuitProblem::QAndSeries;
    if (!Finite(c.strayPF) || c.strayPF < 0)
        return CircuitProblem::Stray;
    if (c.couplingTurns < 0 || c.couplingTurns > 1000)
        return CircuitProblem::CouplingTurns;
    if (c.couplingTurns > 0 && !(c.receiverOhm > 0 && Finite(c.receiverOhm)))
        return CircuitProblem::ReceiverOhm;
    return CircuitProblem::None;
}

bool CheckCircuitInputs(const CircuitInputs &c, std::string *why)
{
    // Indexed by the problem's numeric value, so the entries must stay in CircuitProblem's order,
    // with None first as the empty text.
    static const char *const kWhy[] = {
        "",
        "the capacitor's Q must be a positive number",
        "the capacitor's series resistance must be a positive number",
        "the capacitor's series resistance needs the positive frequency it was stated at",
        "give the capacitor's Q or its series resistance, not both",
        "the stray capacitance must be a number not below 0",
        "the coupling turns must be a whole number from 1 to 1000",
        "the receiver's resistance must be a positive number",
    };
    const CircuitProblem problem = CheckCircuit(c);
    if (why)
        *why = kWhy[static_cast<int>(problem)];
    return problem == CircuitProblem::None;
}

CircuitPoint CircuitAt(const TuningPoint &tuned, double selfCapacitancePF, const LoopGeometry &loop,
                       const CircuitInputs &c)
{
    CircuitPoint p;
    const double f = tuned.frequencyKHz * 1000;
    const double capacitor = tuned.capacitancePF * 1e-12;
    // Without a positive, finite frequency and capacitance, every figure is NaN rather than the
    // result of a division by zero.
    if (!(f > 0) || !Finite(f) || !(capacitor > 0)) {
        p.capacitorLossOhm = p.qUnloaded = p.qLoaded = p.bandwidthLoadedKHz = kNaN;
        p.effectiveHeightM = p.receiverMicrovoltsPerMicrovoltPerMetre = p.matchingTurns = kNaN;
        return p;
    }
    const double w = 2 * kPi * f;
    const double total = capacitor + c.strayPF * 1e-12 + selfCapacitancePF * 1e-12;
    // The tuning capacitor's fraction of all capacitance in the circuit; its loss lowers Q only in
    // that proportion.
    const double share = capacitor / total;

    // The capacitor's own series loss resistance and its share of 1/Q.
    double lossOverQ = 0;
    if (c.capacitorSeriesOhm > 0) {
        // The stated resistance grows with the square root of frequency: 0.1 Ω stated at 1 MHz
        // gives 0.2 Ω at 4 MHz.
        p.capacitorLossOhm = c.capacitorSeriesOhm * std::sqrt(f / c.capacitorAtFrequencyHz);
        lossOverQ = share * p.capacitorLossOhm * w * capacitor;   // share / Q_c with Q_c = 1/(ωC·R_c)
    } else if (c.capacitorQ > 0) {
        p.capacitorLossOhm = 1 / (w * capacitor * c.capacitorQ);
        lossOverQ = share / c.capacitorQ;
    }
    const double inverseUnloaded = 1 / tuned.q + lossOverQ;
    p.qUnloaded = 1 / inverseUnloaded;

    const int turns = loop.turns;
    // The tuned point resonates: ωL(f) = 1/(ω·C_total).
    const double reactance = 1 / (w * total);
    double receiverOverQ = 0;
    if (c.couplingTurns > 0) {
        const double ratio = static_cast<double>(c.couplingTurns) / turns;
        // The receiver's resistance, stepped up by (N/n)² through the coupling winding, loads the
        // circuit as 1/Q = ωL·(n/N)²/R.
        receiverOverQ = reactance * ratio * ratio / c.receiverOhm;
        // ωL·n²/(N²R) = 1/Q_unloaded.
        p.matchingTurns = turns * std::sqrt(c.receiverOhm * inverseUnloaded / reactance);
    } else {
        p.matchingTurns = kNaN;
    }
    p.qLoaded = 1 / (inverseUnloaded + receiverOverQ);
    // For example, 1000 kHz at a loaded Q of 200 gives a bandwidth of 5 kHz.
    p.bandwidthLoadedKHz = tuned.frequencyKHz / p.qLoaded;

    const double edge = loop.edgeM;
    // 2πNA/λ with A = edge² and λ = c/f.
    p.effectiveHeightM = 2 * kPi * turns * edge * edge * f / kLightSpeed;
    // The coupling winding's turns ratio scales the voltage; with no coupling winding, the whole
    // loop's voltage is used.
    const double step = c.couplingTurns > 0 ? static_cast<double>(c.couplingTurns) / turns : 1.0;
    p.receiverMicrovoltsPerMicrovoltPerMetre = p.effectiveHeightM * p.qLoaded * step;
    return p;
}

CircuitFigures ComputeCircuit(const RefinedInputs &inputs, const CircuitInputs &circuit)
{
    CircuitFigures r;
    r.refined = ComputeRefined(*SharedLoopModel(inputs.loop), inputs.cmaxPF, inputs.cminPF, circuit.strayPF);
    const RefinedFigures &f = r.refined;
    r.lowest = CircuitAt(f.lowest, f.selfCapacitancePF, inputs.loop, circuit);
    r.highest = CircuitAt(f.highest, f.selfCapacitancePF, inputs.loop, circuit);
    return r;
}

} // namespace quadrix::physics
