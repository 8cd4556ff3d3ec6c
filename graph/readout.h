// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor readout: capacitance, frequency and Q read off the graph's axes
// at the pointer, as the three lines of the graph window's tooltip.
#pragma once

#include "graph/canvas.h"

#include <string>

namespace quadrix {

class LoopForm;

// Whether a pointer move at (x, y) in client coordinates updates the readout.
// Only the left and the bottom edge of the plot count: over the top and right
// margins the readout goes on beyond the highest values.
inline bool ReadoutWanted(int x, int y, const GraphRect &P) { return x >= P.left && y <= P.bottom; }

// "C  = %.3lf [pF]\nF  = %.3lf [KHz]\nQ  = %.3lf" for the pointer at (x, y),
// with the plot P and the margins of the graph window; the empty text when
// the capacitance or the frequency axis has equal ends. A value that cannot
// be shown (not finite) is left blank.
std::string ComposeReadout(const LoopForm &form, int marginX, int marginY, int x, int y, const GraphRect &P);

} // namespace quadrix
