// SPDX-License-Identifier: GPL-3.0-or-later
// The measured point over the graph on a recording canvas: a cross on the
// picture's axes in its own colour, the pen given back, and nothing for a
// point outside the plot or axes the picture does not draw.
#include "calc/loopform.h"
#include "graph/measuredpoint.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace quadrix;

namespace {

// 1 pixel per pF and per kHz in the plot {0, 0, 100, 100}: (C, f) lies at
// x = C − 10.5, y = 200.5 − f.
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

} // namespace

TEST(MeasuredPoint, ACrossAtTheSetCapacitanceAndTheMeasuredFrequency)
{
    RecordingCanvas canvas;
    canvas.SetPen({PenStyle::Solid, 1, Rgb{0, 255, 0}});
    canvas.ClearCalls();
    EXPECT_TRUE(DrawMeasuredPoint(Axes(), canvas, kPlot, 50.5e-12, 150.5e3));
    const std::vector<std::string> expected = {
        "SetPen solid 2 #00a0ff", "MoveTo 35 45", "LineTo 46 56", "MoveTo 35 55", "LineTo 46 44",
        "SetPen solid 1 #00ff00",
    };
    EXPECT_EQ(canvas.Calls(), expected);
}

TEST(MeasuredPoint, NothingOutsideThePlotOrWithoutAxes)
{
    const struct {
        double pF, kHz;
    } outside[] = {{0, 150.5}, {5, 150.5}, {120, 150.5}, {50.5, 90}, {50.5, 250}, {NAN, 150}, {50, INFINITY}};
    for (const auto &p : outside) {
        RecordingCanvas canvas;
        EXPECT_FALSE(DrawMeasuredPoint(Axes(), canvas, kPlot, p.pF * 1e-12, p.kHz * 1e3)) << p.pF << " " << p.kHz;
        EXPECT_TRUE(canvas.Calls().empty());
    }
    MemoryLoopForm noAxes = Axes();
    noAxes.SetText(IDC_FMAX, "");
    RecordingCanvas canvas;
    EXPECT_FALSE(DrawMeasuredPoint(noAxes, canvas, kPlot, 50.5e-12, 150.5e3));
    EXPECT_TRUE(canvas.Calls().empty());
}
