// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the two graph fonts to the margins: the largest height, from the
// vertical margin down to 1, at which the widest sample text is narrower than
// its margin. When no height fits, height 1 stays.
#pragma once

#include "graph/canvas.h"

#include <functional>
#include <string>

namespace quadrix {

class LoopForm;

// Texts whose widths decide the font heights, read from the fields now.
struct GraphFontSamples {
    std::string capacitance; // IDC_CMAX, "%.0lf"
    std::string frequency;   // IDC_FMAX, "_%.0lf"
    std::string quality;     // IDC_QMAX, "%.0lf"
};
inline constexpr const char *kFrequencyTitleSample = " F [KHz] ";

GraphFontSamples ReadGraphFontSamples(const LoopForm &form);

// The upright label font and the 45-degree number font of a given height.
GraphFont GraphLabelFont(int height);
GraphFont GraphNumberFont(int height);

// The first height h = start, start - 1, ..., 1 with widest(h) < limit, or 1
// when none qualifies. start must be at least 1.
int FitFontHeight(int start, int limit, const std::function<int(int)> &widest);

// Replaces *labelFont and *numberFont with the fitted fonts, measuring in
// canvas, whose selected font is the same afterwards. A margin of 0 or less
// (a minimized window) leaves both fonts alone.
void FitGraphFonts(const LoopForm &form, GraphCanvas &canvas, int marginX, int marginY, GraphFont *labelFont,
                   GraphFont *numberFont);

} // namespace quadrix
