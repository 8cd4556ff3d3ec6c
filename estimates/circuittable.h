// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit and on the bench in the refined estimates window,
// apart from any window: one run of the circuit (its figures and what an
// open measurement says about the winding), the rows it adds to the table,
// its notes, and the texts of the window's circuit inputs, in Italian or
// English (language 0 Italian, any other English).
#pragma once

#include "estimates/circuitjson.h"
#include "estimates/refinedtable.h"

#include <optional>
#include <string>
#include <vector>

namespace quadrix {

struct CircuitRequest {
    physics::RefinedInputs inputs;
    physics::CircuitInputs circuit;
    bool measured = false;                     // a measurement is open
    std::string measurementName;               // its file name, for the rows
    std::vector<measure::Resonance> resonances;
    double capacitorPF = 0;                    // the capacitor's setting in the measurement; 0: none
};

bool SameRequest(const CircuitRequest &a, const CircuitRequest &b);

struct CircuitResult {
    CircuitRequest request;
    physics::CircuitFigures figures;
    std::optional<MeasuredTank> tank;          // when a measurement has a parallel resonance
};

// The whole run: a plain function of the request (off the interface thread).
CircuitResult ComputeCircuitResult(const CircuitRequest &request);

// The rows added under the refined ones: each end in its circuit (only
// when an input differs from its default) and the measurement (when one is
// open). Circuit figures have no standard counterpart: that column and the
// difference are dashes.
std::vector<RefinedRow> BuildCircuitRows(const CircuitResult &result, int language);

// The notes added under the refined ones: the models and what they leave
// out (when the circuit is not the default), the measurement's resonances.
std::vector<std::string> CircuitNotes(const CircuitResult &result, int language);

struct CircuitTexts {
    const char *group;            // the inputs' frame
    const char *capacitorLoss;    // label of the loss choice
    const char *lossless;         // the choices
    const char *lossQ;
    const char *lossSeries;       // series resistance (Ω)
    const char *lossAt;           // "at" (kHz), beside the series resistance
    const char *stray;            // stray capacitance (pF)
    const char *coupling;         // check box: a coupling loop feeds the receiver
    const char *couplingTurns;
    const char *receiverOhm;
    const char *openMeasurement;  // "Apri misura..."
    const char *capacitorSet;     // the capacitor's setting in the measurement (pF)
    const char *useAsStray;       // "Usa come capacità parassita"
    const char *showMeasurement;  // the graph's context menu item
    const char *touchstoneFilter; // file dialog filter
    const char *noMeasurement;    // the status of the measurement when none is open
    const char *noParallel;       // the measurement has no parallel resonance
    // The question asked when a measurement file is opened: how the
    // capacitor was set while it was measured.
    const char *askTitle;         // its caption
    const char *askText;          // the question
    const char *noCapacitor;      // "no capacitor (self-resonance)"
    const char *withCapacitor;    // a capacitance, pF
    const char *reading;          // the status while a file is read, before its name
    const char *cancelReading;    // the button that ends the read
};

const CircuitTexts &CircuitTextsFor(int language);

// Why the circuit's inputs are refused, in the face's language; empty when
// they are taken.
std::string CircuitProblemText(const physics::CircuitInputs &circuit, int language);

} // namespace quadrix
