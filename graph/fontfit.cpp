// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/fontfit.h"

#include "calc/loopform.h"
#include "calc/numbers.h"
#include "graph/tuningcurve.h"

#include <algorithm>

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

void FitGraphFonts(const LoopForm &form, GraphCanvas &canvas, int marginX, int marginY, GraphFont *labelFont,
                   GraphFont *numberFont)
{
    if (marginY <= 0)
        return;
    const GraphFontSamples s = ReadGraphFontSamples(form);
    const GraphFont oldFont = canvas.Font();

    const int labelHeight = FitFontHeight(marginY, marginX, [&](int h) {
        canvas.SetFont(GraphLabelFont(h));
        return std::max({canvas.TextWidth(s.frequency), canvas.TextWidth(s.quality),
                         canvas.TextWidth(kFrequencyTitleSample)});
    });
    *labelFont = GraphLabelFont(labelHeight);

    const int numberHeight = FitFontHeight(marginY, marginY, [&](int h) {
        canvas.SetFont(GraphNumberFont(h));
        return std::max(canvas.TextWidth(s.capacitance), canvas.TextWidth(s.frequency));
    });
    *numberFont = GraphNumberFont(numberHeight);

    canvas.SetFont(oldFont);
}

} // namespace quadrix
