// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --measured FILE: the resonances of a one-port Touchstone file
// as JSON and, with a loop's inputs, what the first parallel resonance says
// about its self-capacitance (--measured-pf 0 or absent: no capacitor) or
// the stray capacitance (--measured-pf PF: the capacitor's setting).
#pragma once

#include <ostream>
#include <string>

namespace quadrix {

class LoopForm;

// form is null when no loop was given. Returns 0, or 1 with the reader's
// message (naming the file and the line) or the model's on err.
int RunMeasuredCli(const std::string &path, const LoopForm *form, double capacitorPF, std::ostream &out,
                   std::ostream &err);

} // namespace quadrix
