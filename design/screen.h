// SPDX-License-Identifier: GPL-3.0-or-later
// Closed-form estimates of a square multi-turn loop, cheap enough to try
// thousands of loops before the refined model is run on the few that look
// best. They only order and prune the candidates: every design shown is
// figured by the refined model.
#pragma once

#include "design/model.h"

namespace quadrix::design
{

// Inductance (H, high frequency: current on the wire's surface) of N coaxial
// square turns of side a, s apart: the partial inductances of the straight
// sides by the closed form of the Neumann integral for parallel filaments
// (E. B. Rosa, Bull. Bur. Standards 4 (1908) 301; F. W. Grover, "Inductance
// Calculations", 1946), each turn's own sides at the wire's radius. The
// pitch of the helix and the closing wire are left out.
double ScreenInductanceH(const Geometry &g);

// Self-capacitance (pF) of the winding: ε0 times the perimeter times a
// factor that starts at the capacitance of two parallel wires for two turns,
// π/(4·arcosh(s/d)) plus a little (the energy of N − 1 neighbouring pairs, each
// at 1/N of the voltage), and tends to 0.8 for many turns (the whole winding
// then acts as one conductor against its far end); a single turn has about
// 0.09. Fitted to the refined model within about 15 % for 1 to 40 turns and
// s/d from 1.5 to 8.
double ScreenSelfCapacitancePF(const Geometry &g);

// Loss resistance (Ω) of the winding at f: the skin effect of a round wire
// (R_dc·(r/2δ + 1/4) for r well above the skin depth δ, R_dc below) times a
// proximity factor 1 + 0.6·ln N·(d/s)², fitted to the refined model's row of
// wires (within 10 % for s/d ≥ 1.5).
double ScreenLossOhm(const Geometry &g, double frequencyHz);

// Small-loop radiation resistance (Ω): 31171·N²·A²/λ⁴ (C. A. Balanis,
// "Antenna Theory", ch. 5).
double RadiationOhm(const Geometry &g, double frequencyHz);

// The loop's signal per unit field at the capacitor (m): Q times the
// effective height 2πNA/λ of the small loop.
double SignalM(const Geometry &g, double q, double frequencyHz);

// The wire length (m) of the helix.
double WireLengthM(const Geometry &g);

} // namespace quadrix::design
