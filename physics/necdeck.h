// SPDX-License-Identifier: GPL-3.0-or-later
// An NEC-2 input deck of the loop's helix, so that a field solver (nec2c,
// xnec2c) can take the model further: GW cards for the 4N sides and the
// closing wire (which carries the voltage source), GE, LD 5 copper, EX, an FR
// sweep around the tuning range, XQ, EN.
#pragma once

#include "refined.h"

#include <string>

namespace quadrix::physics {

struct NecDeckOptions {
    int segmentsPerSide = 0;   // 0: segments at most 4 spacings long (20 to 80 per side), fewer
                               // for many turns (10 at least) or where a segment would be
                               // shorter than 4 wire radii
    double startHz = 0;        // 0 (either end): the sweep covers the tuning range and 10 %
    double stopHz = 0;         //   beyond each end (the model is computed for it: up to some
                               //   100 ms; pass the ends of figures at hand to save that)
    int steps = 0;             // frequencies of the sweep, multiplicative steps; 0: 41
};

// The deck as text, '\n' line ends. Tags: the sides of the helix are wires 1
// to 4N in winding order, the closing wire is 4N + 1 with the source on its
// middle segment. Empty when the inputs do not describe a loop the model
// takes, or when its sweep or its coordinates cannot be written in a deck's
// fields (a start frequency below 1 Hz, a coordinate beyond 1e6 m, figures
// that are not finite); why, when given, then says which.
std::string NecDeck(const RefinedInputs &inputs);
std::string NecDeck(const RefinedInputs &inputs, const NecDeckOptions &options, std::string *why = nullptr);

// The segments of the sides and of the closing wire the deck uses.
struct NecSegmentation {
    int perSide = 0;
    int closing = 0;
};
NecSegmentation NecSegmentsFor(const LoopGeometry &loop, int segmentsPerSide = 0);

} // namespace quadrix::physics
