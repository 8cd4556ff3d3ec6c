// SPDX-License-Identifier: GPL-3.0-or-later
// The refined curve over the graph on a recording canvas: a dashed line in
// its own colour on the picture's axes, cut at the plot's edges, with gaps
// where the model has no frequency, and nothing at all where the picture
// itself draws no curve.
#include "calc/loopform.h"
#include "support/recordingcanvas.h"
#include "graph/refinedoverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

TEST(RefinedOverlay, DashesGoOnAcrossTheJointsOfTheCurve)
{
    // 53 pixels to the right, then 20 down: dashes of 6, gaps of 4, the
    // sixth dash turning the corner.
    RecordingCanvas canvas;
    const GraphPen before{PenStyle::Solid, 1, Rgb{0, 255, 0}};
    canvas.SetPen(before);
    canvas.ClearCalls();
    DrawRefinedCurve(Axes(), canvas, kPlot, {S(10.5, 200.5), S(63.5, 200.5), S(63.5, 180.5)});
    const Calls expected = {
        "SetPen dash 1 #ffb000",
        "MoveTo 0 0", "LineTo 6 0", "MoveTo 10 0", "LineTo 16 0", "MoveTo 20 0", "LineTo 26 0",
        "MoveTo 30 0", "LineTo 36 0", "MoveTo 40 0", "LineTo 46 0",
        "MoveTo 50 0", "LineTo 53 0", "LineTo 53 3", // round the corner
        "MoveTo 53 7", "LineTo 53 13", "MoveTo 53 17", "LineTo 53 20",
        "SetPen solid 1 #00ff00",
    };
    EXPECT_EQ(canvas.Calls(), expected);
    EXPECT_TRUE(canvas.Pen() == before);
    EXPECT_TRUE(kRefinedCurvePen.color != Rgb({0, 255, 0})); // not the standard curve's colour
}

TEST(RefinedOverlay, CutAtTheEdgesOfThePlotWithGapsWhereThereIsNoFrequency)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<CurveSample> samples = {
        S(10.5, 200.5),  // (0, 0): the top-left corner
        S(60.5, 150.5),  // (50, 50)
        S(110.5, 50.5),  // (100, 150): below the plot, cut at (75, 100)
        S(100.5, nan),   // no frequency: a gap
        S(20.5, 250.5),  // (10, -50): above the plot
        S(40.5, 170.5),  // (30, 30): the segment enters at (22.5, 0)
        S(60.5, 20.5),   // (50, 180): the segment leaves at (39.3, 100), then
        S(80.5, 10.5),   // (70, 190): a segment wholly outside
    };
    // What lies inside the plot: two runs of two pieces.
    struct Piece {
        double x0, y0, x1, y1;
    };
    const Piece inside[] = {{0, 0, 50, 50}, {50, 50, 75, 100}, {22.5, 0, 30, 30}, {30, 30, 39.33, 100}};
    RecordingCanvas canvas;
    DrawRefinedCurve(Axes(), canvas, kPlot, samples);
    const Calls &calls = canvas.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "SetPen dash 1 #ffb000");
    EXPECT_EQ(calls[1], "MoveTo 0 0");
    double drawn = 0;
    int lastX = 0, lastY = 0;
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
        int x = 0, y = 0;
        char kind[8] = {};
        ASSERT_EQ(std::sscanf(calls[i].c_str(), "%7s %d %d", kind, &x, &y), 3) << calls[i];
        EXPECT_TRUE(x >= kPlot.left && x <= kPlot.right && y >= kPlot.top && y <= kPlot.bottom) << calls[i];
        // Every point lies on the curve's pieces inside the plot.
        double nearest = 1e9;
        for (const Piece &p : inside) {
            const double dx = p.x1 - p.x0, dy = p.y1 - p.y0;
            double t = ((x - p.x0) * dx + (y - p.y0) * dy) / (dx * dx + dy * dy);
            t = std::max(0.0, std::min(1.0, t));
            nearest = std::min(nearest, std::hypot(x - (p.x0 + t * dx), y - (p.y0 + t * dy)));
        }
        EXPECT_LT(nearest, 1.0) << calls[i];
        if (std::string(kind) == "LineTo")
            drawn += std::hypot(x - lastX, y - lastY);
        lastX = x;
        lastY = y;
    }
    // Dashes of 6 and gaps of 4: about three fifths of the length inside.
    double length = 0;
    for (const Piece &p : inside)
        length += std::hypot(p.x1 - p.x0, p.y1 - p.y0);
    EXPECT_NEAR(drawn / length, 0.6, 0.08);
    EXPECT_EQ(calls.back(), "SetPen solid 1 #000000");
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
