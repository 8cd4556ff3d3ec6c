// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/curvemark.h"

#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "graph/curvedata.h"
#include "graph/tuningcurve.h"

#include <algorithm>

namespace quadrix {

namespace {

// Calls point(mark) for every drawn point, with the mapping of DrawTuningCurve,
// while it returns true.
template <typename Point> void ForEachDrawnPoint(const LoopForm &form, const GraphRect &P, Point point)
{
    const GraphRange range = ReadGraphRange(form);
    // Without a drawable range no point is visited, so LastDrawnCurvePoint stays at -1 and
    // CurveMarkAt returns nothing.
    if (!range.Drawable())
        return;
    const double W = static_cast<double>(P.right) - P.left;
    const double H = static_cast<double>(P.bottom) - P.top;
    // These are DrawTuningCurve's mappings: capacitance is counted from P.left and frequency from
    // P.bottom with sign -1, each scaled to its plot side over its value span.
    const AxisMap xAxis(P.left, +1, W / (range.cmax - range.cmin), range.cmin);
    const AxisMap yAxis(P.bottom, -1, H / (range.fmax - range.fmin), range.fmin);
    ForEachCurvePoint(form, range.cmin, range.cmax, [&](int n, double c, double f) {
        CurveMark mark;
        // The first point that falls off the plot ends the walk. Any later point that would come
        // back inside the plot is never visited, just as it is never drawn.
        if (!xAxis.PixelWithin(c, P.left, P.right, &mark.x) || !yAxis.PixelWithin(f, P.top, P.bottom, &mark.y))
            return false;
        mark.index = n;
        mark.capacitance = c;
        mark.frequency = f;
        mark.q = QualityFactor(form, f);
        // The caller's answer decides whether the walk goes on to the next point.
        return point(mark);
    });
}

std::string Value(double v) { return FormatFixed(v, 3); }

} // namespace

int LastDrawnCurvePoint(const LoopForm &form, const GraphRect &P)
{
    int last = -1;
    // Every drawn point is visited, so last ends as the index of the final one.
    ForEachDrawnPoint(form, P, [&](const CurveMark &mark) {
        last = mark.index;
        return true;
    });
    return last;
}

std::optional<CurveMark> CurveMarkAt(const LoopForm &form, const GraphRect &P, int index)
{
    std::optional<CurveMark> found;
    ForEachDrawnPoint(form, P, [&](const CurveMark &mark) {
        if (mark.index == index)
            found = mark;
        // The walk stops at the wanted index: asking for 5 visits points 0 to 5. A negative index
        // stops after point 0 and finds nothing. An index past the last drawn point lets the walk
        // run out, and found stays empty.
        return mark.index < index;
    });
    return found;
}

int StepCurveMark(int index, CurveStep step, int last)
{
    // With no curve there is no point to step to, whatever the current index.
    if (last < 0)
        return -1;
    switch (step) {
    case CurveStep::First:
        return 0;
    case CurveStep::Last:
        return last;
    case CurveStep::Previous:
        // Clamping also pulls in a mark left beyond a curve that has since shrunk. For example,
        // index 80 with last 50 goes to 50 on either step, and Previous at 0 stays at 0.
        return index < 0 ? 0 : std::clamp(index - 1, 0, last);
    case CurveStep::Next:
        return index < 0 ? 0 : std::clamp(index + 1, 0, last);
    }
    // Reached only by a step value outside the four enumerators.
    return -1;
}

std::string CurveMarkReadout(const CurveMark &mark)
{
    // The capital "KHz" and the two spaces after each letter match the pointer's readout.
    return "C  = " + Value(mark.capacitance * 1e12) + " [pF]\nF  = " + Value(mark.frequency / 1000) +
           " [KHz]\nQ  = " + Value(mark.q);
}

std::string CurveMarkSpoken(const CurveMark &mark)
{
    return "C = " + Value(mark.capacitance * 1e12) + " pF; F = " + Value(mark.frequency / 1000) +
           " kHz; Q = " + Value(mark.q);
}

std::string DescribeGraph(const LoopForm &form, const GraphRect &P, Language language, bool refinedShown)
{
    // Every language other than Italian gets the English text.
    const bool it = language == Language::Italian;
    const GraphRange range = ReadGraphRange(form);
    if (!range.Drawable())
        return it ? "Curva di sintonia: nessuna curva, servono capacità e frequenze minime e massime positive e "
                    "diverse."
                  : "Tuning curve: no curve; it needs positive, different lowest and highest capacitances and "
                    "frequencies.";
    const std::string c0 = Value(range.cmin * 1e12);
    const std::string c1 = Value(range.cmax * 1e12);
    const std::string f0 = Value(range.fmin / 1000);
    const std::string f1 = Value(range.fmax / 1000);
    std::string text = it ? "Curva di sintonia. Asse orizzontale: capacità da " + c0 + " a " + c1 +
                                " pF. Asse verticale: frequenza da " + f0 + " a " + f1 + " kHz."
                          : "Tuning curve. Horizontal axis: capacitance from " + c0 + " to " + c1 +
                                " pF. Vertical axis: frequency from " + f0 + " to " + f1 + " kHz.";
    const std::optional<CurveMark> first = CurveMarkAt(form, P, 0);
    // When nothing is drawn, LastDrawnCurvePoint returns -1 and this lookup finds nothing.
    // Together these calls walk the curve three times.
    const std::optional<CurveMark> last = CurveMarkAt(form, P, LastDrawnCurvePoint(form, P));
    if (first && last) {
        const auto at = [it](const CurveMark &m) {
            return Value(m.frequency / 1000) + (it ? " kHz con " : " kHz at ") + Value(m.capacitance * 1e12) + " pF";
        };
        text += (it ? " La curva va da " : " The curve runs from ") + at(*first) + (it ? " fino a " : " to ") +
                at(*last) + ".";
    } else {
        // This covers a drawable range whose point 0 already lands off the plot.
        text += it ? " La curva non entra nel grafico." : " The curve lies outside the plot.";
    }
    // The sentence follows the caller's flag and does not check whether a refined curve exists.
    if (refinedShown)
        text += it ? " Mostra anche la curva raffinata." : " The refined curve is shown too.";
    else
        text += it ? " Curva raffinata non mostrata." : " No refined curve shown.";
    text += it ? " Frecce, Home e Fine leggono i punti della curva."
               : " Arrow keys, Home and End read the curve's points.";
    return text;
}

} // namespace quadrix
