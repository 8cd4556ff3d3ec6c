// SPDX-License-Identifier: GPL-3.0-or-later
// The graph read without a pointer: a mark that the keyboard moves along the
// 101 points of the drawn curve, the readout at that mark, and a sentence
// that says what the picture shows, for screen readers.
#pragma once

#include "calc/language.h"
#include "graph/canvas.h"

#include <optional>
#include <string>

namespace quadrix {

class LoopForm;

// One point of the curve as the graph window draws it in plot P.
struct CurveMark {
    int index = 0;         // 0 .. 100
    double capacitance = 0; // farads
    double frequency = 0;   // hertz
    double q = 0;           // the theoretical Q at that frequency
    int x = 0;              // pixel in the window's client area
    int y = 0;
};

// The index of the last point drawn in P: the drawing stops at its first
// point off the plot. -1 when the graph draws no curve.
int LastDrawnCurvePoint(const LoopForm &form, const GraphRect &P);

// Point index of the curve drawn in P, or nothing when that point is not
// drawn (no curve, index out of 0 .. LastDrawnCurvePoint).
std::optional<CurveMark> CurveMarkAt(const LoopForm &form, const GraphRect &P, int index);

enum class CurveStep { Previous, Next, First, Last };

// Where a step takes the mark at index on a curve whose last drawn point is
// last: one point either way, or to an end; never beyond the ends. A mark
// not yet placed (index < 0) starts at the first point for every step but
// Last. -1 when there is no curve.
int StepCurveMark(int index, CurveStep step, int last);

// The readout's three lines for the mark, in the format of the pointer's
// readout: "C  = %.3lf [pF]\nF  = %.3lf [KHz]\nQ  = %.3lf".
std::string CurveMarkReadout(const CurveMark &mark);

// The same on one line, "; " between the values, as a screen reader's name.
std::string CurveMarkSpoken(const CurveMark &mark);

// What the graph shows in plot P, in the language:
// the capacitance and frequency ranges of the axes, the two ends of the
// curve, and whether the refined curve is drawn over it.
std::string DescribeGraph(const LoopForm &form, const GraphRect &P, Language language, bool refinedShown);

} // namespace quadrix
