// SPDX-License-Identifier: GPL-3.0-or-later
// The refined tuning curve over the graph: the same axes as the tuning-curve
// picture (the range of the fields, read again at every paint), a dashed
// line in its own colour, cut at the edges of the plot so that the parts of
// the curve that lie inside it are drawn whatever lies outside. The picture
// underneath is not touched: this is drawn after it, only when asked for.
#pragma once

#include "graph/canvas.h"

#include <vector>

namespace quadrix {

class LoopForm;

inline constexpr Rgb kRefinedCurveColor{255, 176, 0};
inline constexpr GraphPen kRefinedCurvePen{PenStyle::Dash, 1, kRefinedCurveColor};
// The dashes are laid along the whole curve, not restarted at each of its
// short segments: dashes of this many pixels, then gaps of this many.
inline constexpr double kRefinedDash = 6.0;
inline constexpr double kRefinedGap = 4.0;

struct CurveSample {
    double capacitanceF = 0;
    double frequencyHz = 0; // not finite or not positive: a gap in the curve
};

// Draws the samples as a dashed polyline over plot P: each dash a MoveTo and
// one or more LineTo (a dash may turn a corner). Nothing when the range fields
// fail the tuning-curve picture's guard. The canvas's pen is the same
// afterwards as before.
void DrawRefinedCurve(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P,
                      const std::vector<CurveSample> &samples);

} // namespace quadrix
