// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit: the tuning capacitor's loss, the stray
// capacitance of the wiring and the receiver input, and the receiver itself
// coupled through a small loop on the same frame. Figures shown beside the
// refined model's, which keep a lossless capacitor and nothing connected.
//
// Models (each with its source; see also the help):
// - Capacitor loss: a series loss resistance R_c = 1/(ωC·Q_c) (the definition
//   of a capacitor's Q, Terman, Radio Engineers' Handbook, 1943, §2). Only the
//   capacitor's share C/(C + C_self + C_stray) of the tank's capacitive
//   current flows through it, so it adds (C/C_total)/Q_c to 1/Q. A series
//   resistance stated at one frequency is taken to grow as √f there
//   (conductor loss in the skin-effect regime, Terman §2).
// - Receiver coupling: an ideal transformer of turns ratio N:n (the coupling
//   loop wound on the same frame, all flux shared: Terman §3, coupled
//   circuits). The receiver's R appears across the whole winding as
//   R·(N/n)², adding ωL·n²/(N²·R) to 1/Q. Leakage inductance, the coupling
//   loop's own resistance and capacitance, and the receiver's reactance are
//   left out. Matching: the turns for which the receiver takes as much as the
//   tank loses by itself, so that the loaded Q is half the unloaded.
// - Effective height of a small loop: h = 2πNA/λ (Kraus, Antennas, 2nd ed.,
//   1988, §6-5): the open-circuit voltage is E·h for a field E in the plane
//   of the loop; at resonance the winding shows Q_loaded times that, and the
//   receiver n/N of it.
#pragma once

#include "physics/refined.h"

namespace quadrix::physics {

struct CircuitInputs {
    // The capacitor's loss: its Q (0: lossless), or, when seriesOhm > 0, its
    // series resistance at atFrequencyHz (which then must be positive).
    double capacitorQ = 0;
    double capacitorSeriesOhm = 0;
    double capacitorAtFrequencyHz = 0;
    double strayPF = 0;           // wiring and receiver input, across the capacitor
    int couplingTurns = 0;        // 0: no receiver connected
    double receiverOhm = 50;

    // Whether all keep their defaults (the refined figures are then today's).
    bool Defaults() const
    {
        return capacitorQ == 0 && capacitorSeriesOhm == 0 && strayPF == 0 && couplingTurns == 0;
    }
};

// What the circuit adds at one end of the tuning range.
struct CircuitPoint {
    double capacitorLossOhm = 0;     // R_c of the capacitor itself (0 when lossless)
    double qUnloaded = 0;            // winding and capacitor, no receiver
    double qLoaded = 0;              // winding, capacitor and receiver
    double bandwidthLoadedKHz = 0;   // f / Q_loaded
    double effectiveHeightM = 0;     // 2πNA/λ
    // The receiver's voltage for a field of 1 µV/m, in µV (the same number
    // in mV for 1 mV/m): across the capacitor when no receiver is coupled.
    double receiverMicrovoltsPerMicrovoltPerMetre = 0;
    double matchingTurns = 0;        // the coupling turns with Q_loaded = Q_unloaded/2 (NaN when no receiver)
};

struct CircuitFigures {
    RefinedFigures refined;          // tuned with the stray capacitance added to the capacitor
    CircuitPoint lowest;
    CircuitPoint highest;
};

// Why the circuit's inputs are refused, checked in this order.
enum class CircuitProblem {
    None,
    CapacitorQ,       // a Q that is not a positive number (0 is lossless)
    SeriesOhm,        // a series resistance below 0 or not finite
    SeriesFrequency,  // a series resistance without a positive frequency
    QAndSeries,       // both a Q and a series resistance
    Stray,            // a stray capacitance below 0 or not finite
    CouplingTurns,    // coupling turns below 0 or above 1000
    ReceiverOhm,      // a coupled receiver whose resistance is not positive
};

CircuitProblem CheckCircuit(const CircuitInputs &circuit);

// The same; false and an English sentence in *why when refused, *why
// cleared when taken.
bool CheckCircuitInputs(const CircuitInputs &circuit, std::string *why);

// The circuit at one tuned point of the model (tuned with C + stray; its
// capacitancePF the capacitor alone). Needs no model: at resonance
// ωL(f) = 1/(ω·(C + C_stray + C_self)), so the figures can follow a change
// of the capacitor's loss or the receiver at once.
CircuitPoint CircuitAt(const TuningPoint &tuned, double selfCapacitancePF, const LoopGeometry &loop,
                       const CircuitInputs &circuit);

CircuitFigures ComputeCircuit(const RefinedInputs &inputs, const CircuitInputs &circuit);

} // namespace quadrix::physics
