// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/curvedata.h"

#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "graph/tuningcurve.h"

namespace quadrix {

void ForEachCurvePoint(const LoopForm &form, double cmin, double cmax,
                       const std::function<bool(int n, double capacitance, double frequency)> &point)
{
    // The step is a hundredth of the span: 10 pF to 110 pF gives 1 pF per point. Because C is
    // summed step by step, the last C can differ from cmax by rounding.
    const double dC = (cmax - cmin) / kCurveSegments;
    double cs = cmin;
    for (int n = 0; n <= kCurveSegments; ++n) {
        // A false return from point ends the walk, so no frequency is computed for the points
        // after it.
        if (!point(n, cs, FrequencyForCapacitance(form, cs)))
            return;
        cs += dC;
    }
}

std::string CurveCsv(const LoopForm &form)
{
    std::string csv = "capacitance [pF],frequency [kHz],Q\n";
    const GraphRange range = ReadGraphRange(form);
    if (!range.Drawable())
        return csv;
    ForEachCurvePoint(form, range.cmin, range.cmax, [&](int, double c, double f) {
        // Farads are written as picofarads and hertz as kilohertz, to match the header's units.
        csv += FormatFixed(c * 1e12, 3);
        csv += ',';
        csv += FormatFixed(f / 1000, 3);
        csv += ',';
        csv += FormatFixed(QualityFactor(form, f), 3);
        csv += '\n';
        // Always true, so the CSV has every point from 0 to kCurveSegments, even ones the window
        // would not draw.
        return true;
    });
    return csv;
}

} // namespace quadrix
