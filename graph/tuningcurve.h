// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning-curve picture: a black plot with a dotted green grid of tenths,
// the resonance frequency against the tuning capacitance from IDC_CMIN to
// IDC_CMAX, the two axis titles and eleven numbers on each axis.
//
// Every paint reads the fields again; nothing is cached between paints.
#pragma once

#include "graph/canvas.h"

namespace quadrix {

class LoopForm;

inline constexpr Rgb kGraphBackground{0, 0, 0};
inline constexpr Rgb kGridColor{0, 128, 0};
inline constexpr Rgb kCurveColor{0, 255, 0};
inline constexpr const char *kGraphFontFace = "Arial";
inline constexpr const char *kCapacitanceTitle = "C [pF]";
inline constexpr const char *kFrequencyTitle = "  F [KHz]";

// What the drawing needs besides the fields: the margins between the window's
// client edge and the plot, and the two fitted fonts.
struct GraphLayout {
    int marginX = 0;
    int marginY = 0;
    GraphFont labelFont;  // upright: titles and frequency numbers
    GraphFont numberFont; // turned 45 degrees: capacitance numbers
};

// The four ends of the graph's axes as read from the fields: capacitances in
// farads, frequencies in hertz.
struct GraphRange {
    double cmin = 0;
    double cmax = 0;
    double fmin = 0;
    double fmax = 0;
    // Whether the curve, titles and numbers are drawn: all four positive and
    // two different ends on each axis.
    bool Drawable() const { return cmin > 0 && cmax > 0 && fmin > 0 && fmax > 0 && cmax != cmin && fmin != fmax; }
};
GraphRange ReadGraphRange(const LoopForm &form);

// Paints the plot rectangle P (the client area less the margins) from the
// fields. The canvas's pen and font are the same afterwards as before.
void DrawGraph(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, const GraphLayout &layout);

// Titles, curve and numbers for a range that passed DrawGraph's guard;
// capacitances in farads, frequencies in hertz.
void DrawTuningCurve(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, const GraphLayout &layout,
                     double cmin, double cmax, double fmin, double fmax);

// One axis: pixel = origin + sign * (trunc(scale * value) - trunc(scale * first)).
// The two truncations are separate on purpose. Values whose pixel does not
// exist as an int (huge or not finite) are reported as off the axis.
class AxisMap {
public:
    AxisMap(int origin, int sign, double scale, double first);
    // The pixel of value when it lies within [low, high]; false otherwise.
    bool PixelWithin(double value, int low, int high, int *pixel) const;

private:
    double m_origin;
    double m_sign;
    double m_scale;
    double m_firstTrunc;
};

} // namespace quadrix
