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

struct CurveSample {
    double capacitanceF = 0;
    double frequencyHz = 0; // not finite or not positive: a gap in the curve
};

// Draws the samples as a polyline over plot P. Nothing when the range fields
// fail the tuning-curve picture's guard. The canvas's pen is the same
// afterwards as before.
void DrawRefinedCurve(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P,
                      const std::vector<CurveSample> &samples);

} // namespace quadrix
