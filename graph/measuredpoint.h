// SPDX-License-Identifier: GPL-3.0-or-later
// A measured resonance over the graph: a cross at the capacitance the
// capacitor was set to and the measured frequency, on the tuning-curve
// picture's axes, in its own colour. Nothing when the point lies outside
// the plot or the range fields fail the picture's guard.
#pragma once

#include "graph/canvas.h"

namespace quadrix {

class LoopForm;

inline constexpr Rgb kMeasuredPointColor{0, 160, 255};
inline constexpr GraphPen kMeasuredPointPen{PenStyle::Solid, 2, kMeasuredPointColor};
inline constexpr int kMeasuredPointArm = 5; // pixels from the centre to each end of the cross

// Draws the cross (two strokes, each a MoveTo and a LineTo); the canvas's
// pen is the same afterwards as before. Returns whether it drew.
bool DrawMeasuredPoint(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, double capacitanceF,
                       double frequencyHz);

} // namespace quadrix
