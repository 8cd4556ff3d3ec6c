// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/fontfit.h"

#include "calc/loopform.h"
#include "calc/numbers.h"
#include "graph/tuningcurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quadrix {

GraphFontSamples ReadGraphFontSamples(const LoopForm &form)
{
    GraphFontSamples s;
    s.capacitance = FormatFixed(form.GetNumber(IDC_CMAX), 0);
    s.frequency = "_" + FormatFixed(form.GetNumber(IDC_FMAX), 0);
    s.quality = FormatFixed(form.GetNumber(IDC_QMAX), 0);
    return s;
}

GraphFont GraphLabelFont(int height) { return GraphFont{kGraphFontFace, height, 0}; }

GraphFont GraphNumberFont(int height) { return GraphFont{kGraphFontFace, height, 450}; }

int FitFontHeight(int start, int limit, const std::function<int(int)> &widest)
{
    for (int h = start; h >= 1; --h) {
        if (widest(h) < limit)
            return h;
    }
    return 1;
}

namespace {

// FitFontHeight, measuring fewer heights where the canvas's widths scale
// with the height: the width at start then estimates every other height's
// width. Font engines size glyphs in whole pixels, so at small heights a
// width can be a third below its estimate (an em of 1.49 pixels drawn at 1);
// heights whose estimate is half again over the limit, plus a pixel for
// every 32 characters, are surely too wide and are skipped unmeasured. A
// long number then costs a few measurements, not one per pixel of margin.
int FitScaled(const GraphCanvas &canvas, int start, int limit, std::size_t characters,
              const std::function<int(int)> &widest)
{
    if (!canvas.WidthsScaleWithHeight() || start <= 1)
        return FitFontHeight(start, limit, widest);
    const int atStart = widest(start);
    if (atStart < limit)
        return start;
    const double bound = (limit + 2.0 + static_cast<double>(characters) / 32.0) * 1.5;
    // Skipped: every h with atStart * h / start >= bound.
    const double first = std::ceil(bound * start / atStart) - 1;
    const int from = first >= start - 1 ? start - 1 : std::max(1, static_cast<int>(first));
    return FitFontHeight(from, limit, widest);
}

} // namespace

void FitGraphFonts(const LoopForm &form, GraphCanvas &canvas, int marginX, int marginY, GraphFont *labelFont,
                   GraphFont *numberFont)
{
    if (marginY <= 0)
        return;
    const GraphFontSamples s = ReadGraphFontSamples(form);
    const GraphFont oldFont = canvas.Font();

    const std::size_t labelChars = std::max({s.frequency.size(), s.quality.size(), std::strlen(kFrequencyTitleSample)});
    const int labelHeight = FitScaled(canvas, marginY, marginX, labelChars, [&](int h) {
        canvas.SetFont(GraphLabelFont(h));
        return std::max({canvas.TextWidth(s.frequency), canvas.TextWidth(s.quality),
                         canvas.TextWidth(kFrequencyTitleSample)});
    });
    *labelFont = GraphLabelFont(labelHeight);

    const std::size_t numberChars = std::max(s.capacitance.size(), s.frequency.size());
    const int numberHeight = FitScaled(canvas, marginY, marginY, numberChars, [&](int h) {
        canvas.SetFont(GraphNumberFont(h));
        return std::max(canvas.TextWidth(s.capacitance), canvas.TextWidth(s.frequency));
    });
    *numberFont = GraphNumberFont(numberHeight);

    canvas.SetFont(oldFont);
}

} // namespace quadrix
