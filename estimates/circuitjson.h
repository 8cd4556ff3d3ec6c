// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit and on the bench, as JSON for the command line:
// the circuit's members added to the refined object, the resonances of a
// measured file, and what a measured resonance says about the winding.
#pragma once

#include "measure/resonance.h"
#include "physics/circuit.h"

#include <optional>
#include <string>
#include <vector>

namespace quadrix {

// The refined object with, at each end, capacitor_loss_ohm, q_loaded,
// bandwidth_loaded_kHz, effective_height_m and receiver_uV_at_1uV_per_m (the
// same number is the mV at 1 mV/m), and coupling_match_turns when a
// receiver is coupled. With the circuit's defaults this is RefinedJson's.
std::string CircuitJson(const physics::CircuitFigures &figures, const physics::CircuitInputs &circuit);

// What a measured parallel resonance says: the total capacitance that tunes
// the model's L(f) to the measured frequency, and from it the winding's own
// capacitance (measured with no capacitor) or the stray capacitance (with
// the capacitor set to capacitorPF).
struct MeasuredTank {
    double frequencyHz = 0;
    double capacitorPF = 0;               // 0: the self-resonance
    double totalCapacitancePF = 0;        // 1/((2πf)²·L(f))
    double selfCapacitancePF = 0;         // the model's
    double measuredSelfCapacitancePF = 0; // NaN unless capacitorPF is 0
    double strayCapacitancePF = 0;        // total − capacitor − model's self; NaN when capacitorPF is 0
};

// The first parallel resonance of the file against the model; empty when
// there is none.
std::optional<MeasuredTank> CompareMeasured(const physics::LoopModel &model,
                                            const std::vector<measure::Resonance> &resonances, double capacitorPF);

// {"resonances": [{"kind", "frequency_kHz", "resistance_ohm", "q", "q_from",
// "q_slope"}...]} and, when `tank` is given, a "loop" object with
// capacitor_pF, total_capacitance_pF, self_capacitance_pF and
// measured_self_capacitance_pF or stray_capacitance_pF.
std::string MeasuredJson(const std::vector<measure::Resonance> &resonances, const MeasuredTank *tank);

} // namespace quadrix
