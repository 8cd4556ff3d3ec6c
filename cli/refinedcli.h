// SPDX-License-Identifier: GPL-3.0-or-later
// The refined estimates on the command line: --refined prints the model's
// figures as one JSON object, --nec FILE writes an NEC-2 deck of the helix.
#pragma once

#include "physics/circuit.h"

#include <ostream>
#include <string>

namespace quadrix {

class LoopForm;

// Runs the refined model on the form's inputs; prints the JSON to out when
// json is set and writes the deck to necPath when it is not empty. Returns an
// exit status: 0 done, 1 when the inputs do not describe a loop the model can
// take or the deck could not be written (the message is on err). The JSON
// takes the circuit's figures when any of its inputs differs from its
// default, and is today's object otherwise.
int RunRefinedCli(const LoopForm &form, bool json, const std::string &necPath, const physics::CircuitInputs &circuit,
                  std::ostream &out, std::ostream &err);

} // namespace quadrix
