// SPDX-License-Identifier: GPL-3.0-or-later
// An NEC-2 input deck of the loop's helix, so that a field solver (nec2c,
// xnec2c) can take the model further: GW cards for the 4N sides and the
// closure of LoopWires (two leads and the feed wire, which carries the
// voltage source), GE, EK where a segment must be short, LD 5 copper, EX, an
// FR sweep around the tuning range, XQ, EN.
#pragma once

#include "refined.h"

#include <string>
#include <vector>

namespace quadrix::physics {

struct NecDeckOptions {
    int segmentsPerSide = 0;   // 0: segments at most 4 spacings long (20 to 80 per side), fewer
                               // for many turns (10 at least) or where a segment would be
                               // shorter than 8 wire radii
    double startHz = 0;        // 0 (either end): the sweep covers the tuning range and 10 %
    double stopHz = 0;         //   beyond each end (the model is computed for it: up to some
                               //   100 ms; pass the ends of figures at hand to save that)
    int steps = 0;             // frequencies of the sweep, multiplicative steps; 0: 41
};

// The deck as text, '\n' line ends. Tags: the sides of the helix are wires 1
// to 4N in winding order, the lead out 4N + 1, the feed wire 4N + 2 with the
// source on its middle segment, the lead in 4N + 3. Empty when the inputs do
// not describe a loop the model takes, when its sweep or its coordinates
// cannot be written in a deck's fields (a start frequency below 1 Hz, a
// coordinate beyond 1e6 m, figures that are not finite) or (which never
// happens for those) its wires would meet (WireLayoutFault); why, when
// given, then says which.
std::string NecDeck(const RefinedInputs &inputs);
std::string NecDeck(const RefinedInputs &inputs, const NecDeckOptions &options, std::string *why = nullptr);

// The segments the deck uses: NEC-2's thin-wire approximation wants them at
// least 8 wire radii long; where one cannot be (a feed wire shorter than
// that), the deck asks for the extended thin-wire kernel (EK).
struct NecSegmentation {
    int perSide = 0;
    int lead = 0;     // each of the two leads
    int feed = 0;     // odd, so that the source has a middle segment
    bool extendedKernel = false;
};
NecSegmentation NecSegmentsFor(const LoopGeometry &loop, int segmentsPerSide = 0);

// Why a layout of round wires of one radius is not a sound NEC-2 geometry,
// or empty when it is: two wires that meet or cross (come closer than a
// wire diameter) anywhere but at ends they share, or that share an end and
// fold back onto each other. A solver joins such wires where they touch and
// computes another circuit.
std::string WireLayoutFault(const std::vector<StraightWire> &wires, double radius);

} // namespace quadrix::physics
