// SPDX-License-Identifier: GPL-3.0-or-later
// An NEC-2 input deck of the loop's helix, so that a field solver (nec2c,
// xnec2c) can take the model further: GW cards for the 4N sides and the
// closing wire (which carries the voltage source), GE, LD 5 copper, EX, an FR
// sweep around the tuning range, XQ, EN.
#pragma once

#include "refined.h"

#include <string>

namespace quadrix::physics {

// The deck as text, '\n' line ends.
std::string NecDeck(const RefinedInputs &inputs);

} // namespace quadrix::physics
