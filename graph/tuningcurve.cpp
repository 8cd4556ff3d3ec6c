// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/tuningcurve.h"

#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "graph/curvedata.h"

#include <cmath>

namespace quadrix {

namespace {

constexpr double kSqrt2 = 1.4142135623730951;

// floor(value + 0.5) for the grid and number positions. These stay within a
// few pixels of the plot rectangle, so the conversion cannot overflow; the
// clamp only keeps a broken caller from undefined behaviour.
int RoundPixel(double value)
{
    const double r = std::floor(value + 0.5);
    if (!(r > -2147483648.0))
        return -2147483647 - 1;
    if (!(r < 2147483647.0))
        return 2147483647;
    return static_cast<int>(r);
}

} // namespace

AxisMap::AxisMap(int origin, int sign, double scale, double first)
    : m_origin(origin), m_sign(sign), m_scale(scale), m_firstTrunc(std::trunc(scale * first))
{
}

bool AxisMap::PixelWithin(double value, int low, int high, int *pixel) const
{
    // Done in double precision: trunc() of any finite double is exact, and
    // a difference that is not a small integer lands outside [low, high].
    const double p = m_origin + m_sign * (std::trunc(m_scale * value) - m_firstTrunc);
    if (!(p >= low && p <= high)) // also false for NaN
        return false;
    *pixel = static_cast<int>(p);
    return true;
}

GraphRange ReadGraphRange(const LoopForm &form)
{
    GraphRange r;
    r.cmax = form.GetNumber(IDC_CMAX) / 1e12;
    r.cmin = form.GetNumber(IDC_CMIN) / 1e12;
    r.fmin = form.GetNumber(IDC_FMIN) * 1000;
    r.fmax = form.GetNumber(IDC_FMAX) * 1000;
    return r;
}

void DrawGraph(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, const GraphLayout &layout)
{
    canvas.FillRect(P, kGraphBackground);

    const GraphPen oldPen = canvas.Pen();
    canvas.SetPen(GraphPen{PenStyle::Dot, 1, kGridColor});

    // Sizes in double precision: no int arithmetic on the edges can overflow.
    const double W = static_cast<double>(P.right) - P.left;
    const double H = static_cast<double>(P.bottom) - P.top;
    double step = W / 10.0;
    double o = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const int x = RoundPixel(P.left + o);
        canvas.MoveTo(x, P.top);
        canvas.LineTo(x, P.bottom);
        o += step;
    }
    step = H / 10.0;
    o = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const int y = RoundPixel(P.bottom - o);
        canvas.MoveTo(P.left, y);
        canvas.LineTo(P.right, y);
        o += step;
    }

    const GraphRange range = ReadGraphRange(form);
    if (!range.Drawable()) {
        canvas.SetPen(oldPen);
        return;
    }

    canvas.SetPen(GraphPen{PenStyle::Solid, 1, kCurveColor});
    canvas.SetTextColor(kCurveColor);
    const GraphFont oldFont = canvas.Font();
    DrawTuningCurve(form, canvas, P, layout, range.cmin, range.cmax, range.fmin, range.fmax);
    canvas.SetFont(oldFont);
    canvas.SetPen(oldPen);
}

void DrawTuningCurve(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, const GraphLayout &layout,
                     double cmin, double cmax, double fmin, double fmax)
{
    const double W = static_cast<double>(P.right) - P.left;
    const double H = static_cast<double>(P.bottom) - P.top;
    const double kx = W / (cmax - cmin);
    const double ky = H / (fmax - fmin);
    const GraphFont oldFont = canvas.Font();

    // Titles, in the whole client area.
    const GraphRect client{P.left - layout.marginX, P.top - layout.marginY, P.right + layout.marginX,
                           P.bottom + layout.marginY};
    canvas.SetFont(layout.labelFont);
    canvas.DrawText(kCapacitanceTitle, client, kTextSingleLine | kTextBottom | kTextRight);
    canvas.DrawText(kFrequencyTitle, client, 0);

    // The curve, until its first point outside the plot.
    const AxisMap xAxis(P.left, +1, kx, cmin);
    const AxisMap yAxis(P.bottom, -1, ky, fmin);
    ForEachCurvePoint(form, cmin, cmax, [&](int n, double cs, double f) {
        int x = 0;
        int y = 0;
        if (!xAxis.PixelWithin(cs, P.left, P.right, &x) || !yAxis.PixelWithin(f, P.top, P.bottom, &y))
            return false;
        if (n == 0)
            canvas.MoveTo(x, y);
        else
            canvas.LineTo(x, y);
        return true;
    });

    canvas.SetTransparent(true);

    // Capacitance numbers, hanging diagonally below the foot of each line.
    canvas.SetFont(layout.numberFont);
    double step = W / 10.0;
    double o = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const int px = RoundPixel(o);
        const double v = (px / kx + cmin) * 1e12;
        const std::string text = FormatFixed(v, 0);
        const int w = canvas.TextWidth(text);
        const int k = RoundPixel(w / kSqrt2);
        canvas.TextOut(P.left + px - k, P.bottom + k, text);
        o += step;
    }

    // Frequency numbers, ending one pixel left of the plot.
    canvas.SetFont(layout.labelFont);
    step = H / 10.0;
    o = 0.0;
    for (int i = 0; i <= 10; ++i) {
        const int py = RoundPixel(o);
        const double v = (py / ky + fmin) / 1000;
        const std::string text = FormatFixed(v, 0);
        const GraphRect r{0, P.bottom - py - layout.marginY, P.left - 1, P.bottom - py + layout.marginY};
        canvas.DrawText(text, r, kTextSingleLine | kTextVCenter | kTextRight);
        o += step;
    }

    canvas.SetFont(oldFont);
}

} // namespace quadrix
