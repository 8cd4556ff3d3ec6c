// SPDX-License-Identifier: GPL-3.0-or-later
// The loop calculations: coil model, tuning range, inverse and linked fields.
//
// Each is a plain function of a LoopForm: it reads its inputs from the fields,
// tests its guard, and either clears its results in a fixed order or writes
// them in a fixed order. None shows a message; a result that cannot be
// computed (including one that is not finite) is an empty field.
#pragma once

#include "loopform.h"

namespace quadrix {

namespace constants {
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kFourPiSquared = 39.47841760435743;
inline constexpr double kLightSpeed = 299792500.0;      // m/s
inline constexpr double kLightSpeedKm = 299792.5;       // km/s: m = this / kHz
} // namespace constants

// Coil model ("Calcola Induttanza"): inductance, wire length, winding width,
// winding capacitance and resistance from turns, edge, spacing and diameter.
// Returns the inductance in µH, or 0 when the guard fails.
double CalcInductance(LoopForm &form);

// Tuning range for one end: lowest = true reads IDC_CMAX and writes the
// lowest-frequency group, lowest = false reads IDC_CMIN and writes the
// highest-frequency group. Returns the real frequency in Hz, or 0.
double CalcFrequency(LoopForm &form, bool lowest);

// Q = 2π·f·L / R for a frequency in Hz, from IDC_INDUCTANCE and
// IDC_WINDING_RES; 0 when either is not positive.
double QualityFactor(const LoopForm &form, double frequencyHz);

// Resonant frequency in Hz of IDC_INDUCTANCE with a capacitance in farads;
// 0 when either is not positive.
double FrequencyForCapacitance(const LoopForm &form, double capacitanceF);

// "FL  -->": the tuning capacitance (pF) that resonates at the group's
// theoretical frequency, written into IDC_CMAX (lowest) or IDC_CMIN.
double CapacitanceForFrequency(LoopForm &form, bool lowest);

// "FCmax  -->": the inductance (µH) that resonates at IDC_FMIN with IDC_CMAX.
double InductanceForFrequency(LoopForm &form);

// Linked fields: follow-ups of a change of a theoretical frequency or
// wavelength field. They act only while that field holds the focus.
void OnFrequencyChanged(LoopForm &form, bool lowest);
void OnWavelengthChanged(LoopForm &form, bool lowest);

// Writes the example loop into the six input fields: 7 turns, edge 76 cm,
// spacing 5 mm, wire 0.5 mm, highest capacitance 360 pF, lowest 10 pF.
void FillExampleInputs(LoopForm &form);

// Routes an edit field's change notification to its follow-up, as the main
// dialog's message map does; changes of other fields do nothing.
void OnFieldChanged(LoopForm &form, int id);

} // namespace quadrix
