// SPDX-License-Identifier: GPL-3.0-or-later
// The refined curve over the graph on a recording canvas: a dashed line in
// its own colour on the picture's axes, cut at the plot's edges, with gaps
// where the model has no frequency, and nothing at all where the picture
// itself draws no curve.
#include "calc/loopform.h"
#include "graph/recordingcanvas.h"
#include "graph/refinedoverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace quadrix;

namespace {

using Calls = std::vector<std::string>;

// Axes on which a sample (C pF, f kHz) lies at x = C − 10.5, y = 200.5 − f
// (whole pixels) in the plot {0, 0, 100, 100}: 1 pixel per pF and per kHz,
// with values half-way between pixels so that no truncation is on the edge.
MemoryLoopForm Axes()
{
    MemoryLoopForm form;
    form.SetText(IDC_CMIN, "10.5");
    form.SetText(IDC_CMAX, "110.5");
    form.SetText(IDC_FMIN, "100.5");
    form.SetText(IDC_FMAX, "200.5");
    return form;
}

const GraphRect kPlot{0, 0, 100, 100};

CurveSample S(double pF, double kHz) { return {pF / 1e12, kHz * 1000}; }

} // namespace

TEST(RefinedOverlay, DashedInItsOwnColourCutAtTheEdgesWithGaps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<CurveSample> samples = {
        S(10.5, 200.5),  // (0, 0): the top-left corner
        S(60.5, 150.5),  // (50, 50)
        S(110.5, 50.5),  // (100, 150): below the plot, cut at y = 100
        S(100.5, nan),   // no frequency: a gap
        S(20.5, 250.5),  // (10, -50): above the plot
        S(40.5, 170.5),  // (30, 30): the segment enters at (22.5, 0)
        S(60.5, 20.5),   // (50, 180): the segment leaves at (39.3, 100), then
        S(80.5, 10.5),   // (70, 190): a segment wholly outside
    };
    RecordingCanvas canvas;
    const GraphPen before{PenStyle::Solid, 1, Rgb{0, 255, 0}};
    canvas.SetPen(before);
    canvas.ClearCalls();
    DrawRefinedCurve(Axes(), canvas, kPlot, samples);
    const Calls expected = {
        "SetPen dash 1 #ffb000", "MoveTo 0 0",  "LineTo 50 50", "LineTo 75 100",
        "MoveTo 23 0",           "LineTo 30 30", "LineTo 39 100", "SetPen solid 1 #00ff00",
    };
    EXPECT_EQ(canvas.Calls(), expected);
    EXPECT_TRUE(canvas.Pen() == before);
    EXPECT_TRUE(kRefinedCurvePen.color != Rgb({0, 255, 0})); // not the standard curve's colour
}

TEST(RefinedOverlay, NothingWhereThePictureDrawsNoCurve)
{
    const std::vector<CurveSample> samples = {S(10.5, 200.5), S(60.5, 150.5)};
    struct Case {
        const char *field;
        int id;
        const char *text;
    };
    // The picture's guard: positive, different ends on both axes.
    const Case cases[] = {
        {"empty highest frequency", IDC_FMAX, ""},
        {"equal capacitances", IDC_CMAX, "10.5"},
        {"negative lowest capacitance", IDC_CMIN, "-10"},
        {"equal frequencies", IDC_FMIN, "200.5"},
    };
    for (const Case &c : cases) {
        MemoryLoopForm form = Axes();
        form.SetText(c.id, c.text);
        RecordingCanvas canvas;
        DrawRefinedCurve(form, canvas, kPlot, samples);
        EXPECT_TRUE(canvas.Calls().empty()) << c.field;
    }
    // No samples, or a curve wholly outside the plot: not even a pen change.
    RecordingCanvas canvas;
    DrawRefinedCurve(Axes(), canvas, kPlot, {});
    DrawRefinedCurve(Axes(), canvas, kPlot, {S(60.5, 20.5), S(80.5, 10.5)});
    DrawRefinedCurve(Axes(), canvas, kPlot, {S(60.5, 1e308), S(80.5, -1e308)});
    EXPECT_TRUE(canvas.Calls().empty());
}
