// SPDX-License-Identifier: GPL-3.0-or-later
// The tuning-curve drawing on a recording canvas: exact pixel positions of
// the grid, the curve and the axis numbers, the guard, and the canvas state.
#include "exampleform.h"
#include "calc/loopcalc.h"
#include "calc/loopform.h"
#include "support/recordingcanvas.h"
#include "graph/tuningcurve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace quadrix;

namespace {

using Calls = std::vector<std::string>;

// Margins of 50 and 40 pixels, then the title font and the font of the turned capacitance numbers;
// the numbers test checks that each is set before its own text.
const GraphLayout kLayout{50, 40, GraphFont{"Arial", 30, 0}, GraphFont{"Arial", 25, 450}};
// A 400 x 380 client area less those margins: a plot of 300 x 300 pixels.
const GraphRect kPlot300{50, 40, 350, 340};

// The five form entries as raw text, so a case can give an empty, malformed or out-of-range entry
// such as "abc" or "1e-400".
struct Fields {
    std::string cmin, cmax, fmin, fmax, inductance;
};

// Builds a form whose five fields hold the given texts, in the order of Fields.
MemoryLoopForm MakeForm(const Fields &f)
{
    MemoryLoopForm form;
    form.SetText(IDC_CMIN, f.cmin);
    form.SetText(IDC_CMAX, f.cmax);
    form.SetText(IDC_FMIN, f.fmin);
    form.SetText(IDC_FMAX, f.fmax);
    form.SetText(IDC_INDUCTANCE, f.inductance);
    return form;
}

using test::ExampleForm;

// Lines drawn with the pen set by the call at index penCall, up to the next
// pen change: "MoveTo"/"LineTo" calls only.
Calls LinesAfter(const Calls &calls, const std::string &penCall)
{
    Calls out;
    // Only the first call equal to penCall is used, so a later change back to the same pen is not
    // scanned.
    auto it = std::find(calls.begin(), calls.end(), penCall);
    // A pen that is never set yields no lines, and the tests read that as nothing drawn with it.
    if (it == calls.end())
        return out;
    // rfind(prefix, 0) == 0 is a starts-with test. The scan ends at the next SetPen of any kind,
    // such as the one that restores the caller's pen after drawing.
    for (++it; it != calls.end() && it->rfind("SetPen", 0) != 0; ++it) {
        if (it->rfind("MoveTo", 0) == 0 || it->rfind("LineTo", 0) == 0)
            out.push_back(*it);
    }
    return out;
}

// Pens are matched by their exact recorded text: the grid is dotted, one pixel wide, in #008000,
// and the curve is solid in #00ff00.
const std::string kGridPen = "SetPen dot 1 #008000";
const std::string kCurvePen = "SetPen solid 1 #00ff00";

// Returns every recorded call. The canvas stays with the caller, so a test can also filter it by
// prefix or read its pen and font afterwards.
Calls Draw(const LoopForm &form, const GraphRect &P, RecordingCanvas &canvas)
{
    DrawGraph(form, canvas, P, kLayout);
    return canvas.Calls();
}

} // namespace

TEST(TuningCurve, GridOfTenthsOnEveryEdgeByRepeatedAddition)
{
    // 305 pixels high: the grid rows use floor(B - o + 0.5), the frequency
    // numbers the row B - floor(o + 0.5); at o = 30.5 they differ by one.
    const GraphRect P{10, 20, 260, 325}; // 250 x 305
    RecordingCanvas canvas;
    const Calls calls = Draw(MakeForm({"10", "360", "100", "1100", "2"}), P, canvas);
    const Calls grid = LinesAfter(calls, kGridPen);
    // Eleven vertical and eleven horizontal lines, each a MoveTo and a LineTo, give 22 × 2 = 44
    // calls, with the verticals first.
    ASSERT_EQ(grid.size(), 44u);
    // Columns step 250 / 10 = 25 pixels exactly, from left to right.
    const int xs[] = {10, 35, 60, 85, 110, 135, 160, 185, 210, 235, 260};
    // Rows step 305 / 10 = 30.5 from the bottom. At i = 1, floor(325 − 30.5 + 0.5) = 295; at i =
    // 2, floor(325 − 61 + 0.5) = 264. So the gaps alternate between 30 and 31 pixels.
    const int ys[] = {325, 295, 264, 234, 203, 173, 142, 112, 81, 51, 20};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(grid[2 * i], "MoveTo " + std::to_string(xs[i]) + " 20");
        EXPECT_EQ(grid[2 * i + 1], "LineTo " + std::to_string(xs[i]) + " 325");
        EXPECT_EQ(grid[22 + 2 * i], "MoveTo 10 " + std::to_string(ys[i]));
        EXPECT_EQ(grid[22 + 2 * i + 1], "LineTo 260 " + std::to_string(ys[i]));
    }
    // The number of the second row is centred on 325 - 31, the line at 295.
    const Calls texts = canvas.CallsStartingWith("DrawText 0 ");
    ASSERT_EQ(texts.size(), 11u);
    // Row 294 gives the box 254 to 334, with right edge 9, one pixel left of the plot. The number
    // is 202, not 200, which fits the frequency at the rounded row: 100 + 31 / 305 × 1000 ≈ 201.6.
    EXPECT_EQ(texts[1], "DrawText 0 254 9 334 11 202");
}

TEST(TuningCurve, NumbersOfA300PixelPlotAtEachRoundedTenth)
{
    RecordingCanvas canvas; // 6 pixels a character
    // Capacitance runs from 10 to 360 pF in tenths of 35, and frequency from 100 to 1100 in tenths
    // of 100. Each tenth is exactly 30 pixels, so no rounding enters.
    const Calls calls = Draw(MakeForm({"10", "360", "100", "1100", "2"}), kPlot300, canvas);

    // Turned numbers: top edge ending at the foot of each grid line,
    // k = floor(w / sqrt(2) + 0.5) = 8 for two digits, 13 for three.
    const Calls expectedC = {
        "TextOut 42 348 10",   "TextOut 72 348 45",   "TextOut 102 348 80",  "TextOut 127 353 115",
        "TextOut 157 353 150", "TextOut 187 353 185", "TextOut 217 353 220", "TextOut 247 353 255",
        "TextOut 277 353 290", "TextOut 307 353 325", "TextOut 337 353 360",
    };
    // 115 sits under the grid line at x = 50 + 3 × 30 = 140. For three 6-pixel characters k =
    // floor(18 / √2 + 0.5) = 13, which gives x 127 and y 340 + 13 = 353.
    EXPECT_EQ(canvas.CallsStartingWith("TextOut"), expectedC);

    Calls expectedF;
    for (int i = 0; i <= 10; ++i) {
        // Each frequency number is centred on its grid row in an 80-pixel-high box from x 0 to 49,
        // just left of the plot. At i = 0 that box runs from 300 to 380 and holds 100.
        const int row = 340 - 30 * i;
        expectedF.push_back("DrawText 0 " + std::to_string(row - 40) + " 49 " + std::to_string(row + 40) + " 11 " +
                            std::to_string(100 * (i + 1)));
    }
    const Calls allText = canvas.CallsStartingWith("DrawText");
    // Two titles, then the 11 frequency numbers.
    ASSERT_EQ(allText.size(), 13u);
    EXPECT_EQ(Calls(allText.begin() + 2, allText.end()), expectedF);

    // Titles in the whole client area, the first opaque, then numbers
    // transparent; each group in its own font.
    EXPECT_EQ(allText[0], "DrawText 0 0 400 380 7 C [pF]");
    EXPECT_EQ(allText[1], "DrawText 0 0 400 380 0   F [KHz]");
    // Index of the first exactly equal call, or calls.size() if there is none.
    const auto at = [&](const std::string &call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    // The drawing keeps this order: title font, titles, transparent background, number font, then
    // the first capacitance number.
    EXPECT_LT(at("SetFont Arial 30 0"), at(allText[0]));
    EXPECT_LT(at(allText[1]), at("SetTransparent 1"));
    EXPECT_LT(at("SetTransparent 1"), at("SetFont Arial 25 450"));
    EXPECT_LT(at("SetFont Arial 25 450"), at(expectedC[0]));
    // The text colour is set exactly once for all the text.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetTextColor #00ff00"), 1);
}

TEST(TuningCurve, ExampleCurveRunsFromTopLeftToBottomRight)
{
    const MemoryLoopForm form = ExampleForm();
    const GraphRect P{50, 50, 550, 550};
    RecordingCanvas canvas;
    const Calls curve = LinesAfter(Draw(form, P, canvas), kCurvePen);
    // One MoveTo and 100 LineTo calls make 100 segments. A single MoveTo shows the curve never
    // breaks.
    ASSERT_EQ(curve.size(), 101u);
    // The highest frequency meets the lowest capacitance at the top-left corner, and the lowest
    // frequency meets the highest capacitance at the bottom-right.
    EXPECT_EQ(curve.front(), "MoveTo 50 50");
    EXPECT_EQ(curve.back(), "LineTo 550 550");
    EXPECT_EQ(std::count_if(curve.begin(), curve.end(), [](const std::string &c) { return c.rfind("MoveTo", 0) == 0; }),
              1);
}

TEST(TuningCurve, TwoSeparateTruncations)
{
    // trunc(1.5) - trunc(0.6) = 1, where trunc(1.5 - 0.6) would give 0.
    struct Case {
        int origin, sign;
        double scale, first, value;
        int low, high;
        bool inside;
        int pixel;
    };
    // In each case pixel = origin + sign × (trunc(value × scale) − trunc(first × scale)), kept
    // only if low ≤ pixel ≤ high. For example, 100 − (trunc(1.5) − trunc(0.6)) = 99.
    const Case cases[] = {
        {10, +1, 1.0, 0.6, 1.5, 0, 100, true, 11},
        {10, +1, 1.0, 0.6, 0.9, 0, 100, true, 10},
        {100, -1, 1.0, 0.6, 1.5, 0, 100, true, 99},
        {100, -1, 2.0, -0.7, 0.7, 0, 100, true, 98}, // trunc(1.4) - trunc(-1.4) = 2
        {10, +1, 1.0, 0.0, 90.0, 0, 100, true, 100},
        {10, +1, 1.0, 0.0, 91.0, 0, 100, false, 0},
        {10, +1, 1.0, 0.0, 1e300, 0, 100, false, 0},
        {10, +1, 1e300, 1e300, 1e300, 0, 100, false, 0}, // inf - inf
        {10, +1, 1.0, 0.0, -11.0, 0, 100, false, 0},
    };
    // 90 lands on 100, the high end, which still counts as inside. 91 gives 101 and −11 gives −1,
    // both outside, and so are 1e300 and the NaN from inf − inf.
    for (const Case &c : cases) {
        const AxisMap map(c.origin, c.sign, c.scale, c.first);
        int pixel = 0;
        const bool inside = map.PixelWithin(c.value, c.low, c.high, &pixel);
        EXPECT_EQ(inside, c.inside) << c.value;
        // The pixel is compared only when both sides agree it is inside; otherwise it is not
        // checked.
        if (inside && c.inside) {
            EXPECT_EQ(pixel, c.pixel) << c.value;
        }
    }
}

TEST(TuningCurve, EmptyHighestFrequencyDrawsTheGridOnly)
{
    MemoryLoopForm form = ExampleForm();
    form.Clear(IDC_FMAX);
    RecordingCanvas canvas;
    const Calls calls = Draw(form, kPlot300, canvas);
    // The black fill, the grid pen, the 44 grid calls and the pen restored at the end: no text and
    // no curve.
    ASSERT_EQ(calls.size(), 1u + 1u + 44u + 1u);
    EXPECT_EQ(calls.front(), "FillRect 50 40 350 340 #000000");
    EXPECT_EQ(calls[1], kGridPen);
    // A fresh RecordingCanvas starts with the default GraphPen, so the restore sets that pen back.
    EXPECT_EQ(calls.back(), "SetPen " + RecordingCanvas::PenName(GraphPen{}));
}

TEST(TuningCurve, GuardNeedsFourPositiveValuesAndTwoDifferentEnds)
{
    // Each row breaks one rule: an empty entry, zero, a negative value, a non-number, equal
    // capacitances, equal frequencies, or a frequency below the smallest double.
    const Fields failing[] = {
        {"", "360", "100", "1100", "2"},   {"10", "0", "100", "1100", "2"},   {"10", "360", "-100", "1100", "2"},
        {"10", "360", "100", "abc", "2"},  {"10", "10", "100", "1100", "2"},  {"10", "360", "100", "100", "2"},
        {"10", "360", "1e-400", "1100", "2"},
    };
    for (const Fields &f : failing) {
        RecordingCanvas canvas;
        Draw(MakeForm(f), kPlot300, canvas);
        // Neither titles nor numbers are drawn when the guard fails.
        EXPECT_TRUE(canvas.CallsStartingWith("DrawText").empty()) << f.cmin << " " << f.cmax << " " << f.fmin;
        EXPECT_TRUE(canvas.CallsStartingWith("TextOut").empty());
        // The grid of 22 lines is still drawn.
        EXPECT_EQ(canvas.CallsStartingWith("MoveTo").size(), 22u);
    }
}

TEST(TuningCurve, LowestCapacitanceAboveHighestRunsTheAxisBackwards)
{
    MemoryLoopForm form = ExampleForm();
    form.SetText(IDC_CMIN, "360");
    form.SetText(IDC_CMAX, "10");
    RecordingCanvas canvas;
    const Calls calls = Draw(form, kPlot300, canvas);
    const Calls numbers = canvas.CallsStartingWith("TextOut");
    ASSERT_EQ(numbers.size(), 11u);
    // With the axis reversed, 360 takes the left edge at 50 − 13 = 37 for three digits. 10 takes
    // the right edge at 350 − 8 = 342, with y 340 + 8 = 348.
    EXPECT_EQ(numbers.front(), "TextOut 37 353 360");
    EXPECT_EQ(numbers[1], "TextOut 67 353 325");
    EXPECT_EQ(numbers.back(), "TextOut 342 348 10");
    // 360 pF on the left edge resonates near the lowest frequency: the curve
    // starts at the bottom-left corner and stays inside the plot.
    const Calls curve = LinesAfter(calls, kCurvePen);
    ASSERT_FALSE(curve.empty());
    EXPECT_EQ(curve.front().rfind("MoveTo 50 ", 0), 0u) << curve.front();
    EXPECT_EQ(canvas.CallsStartingWith("DrawText").size(), 13u);
}

TEST(TuningCurve, NoInductanceOrFirstPointOutsideDrawsNoCurveButTitlesAndNumbers)
{
    MemoryLoopForm noInductance = ExampleForm();
    noInductance.Clear(IDC_INDUCTANCE);
    MemoryLoopForm fmaxTooLow = ExampleForm();
    // Lowering the highest frequency by a tenth puts the first point, top-left in the example,
    // above the plot, so no curve is drawn at all.
    fmaxTooLow.SetNumber(IDC_FMAX, fmaxTooLow.GetNumber(IDC_FMAX) * 0.9);
    for (const MemoryLoopForm *form : {&noInductance, &fmaxTooLow}) {
        RecordingCanvas canvas;
        const Calls calls = Draw(*form, kPlot300, canvas);
        EXPECT_TRUE(LinesAfter(calls, kCurvePen).empty());
        EXPECT_EQ(canvas.CallsStartingWith("DrawText").size(), 13u);
        EXPECT_EQ(canvas.CallsStartingWith("TextOut").size(), 11u);
    }
}

TEST(TuningCurve, CurveEndsAtItsFirstPointOutsideThePlot)
{
    // The inductance was raised without recalculating: frequencies fall below
    // the lowest on the way right, and the curve stops there for good.
    MemoryLoopForm form = ExampleForm();
    form.SetNumber(IDC_INDUCTANCE, form.GetNumber(IDC_INDUCTANCE) * 1.1);
    // The raised inductance scales every frequency by 1 / √1.1 ≈ 0.953. With the top cut to 0.96
    // the first point still lies inside, and the curve later drops below the unchanged lowest
    // frequency.
    form.SetNumber(IDC_FMAX, form.GetNumber(IDC_FMAX) * 0.96);
    RecordingCanvas canvas;
    const Calls curve = LinesAfter(Draw(form, kPlot300, canvas), kCurvePen);
    ASSERT_GE(curve.size(), 2u);
    // At least one segment, but fewer than the full 101 calls.
    ASSERT_LT(curve.size(), 101u);
    for (const std::string &c : curve) {
        int x = 0, y = 0;
        // Seven characters skip "MoveTo " or "LineTo ".
        ASSERT_EQ(std::sscanf(c.c_str() + 7, "%d %d", &x, &y), 2) << c;
        EXPECT_TRUE(x >= 50 && x <= 350 && y >= 40 && y <= 340) << c;
    }
}

TEST(TuningCurve, PenAndFontAreRestoredOnEveryPath)
{
    MemoryLoopForm outside = ExampleForm();
    outside.SetNumber(IDC_FMAX, outside.GetNumber(IDC_FMAX) * 0.5);
    MemoryLoopForm noGuard = ExampleForm();
    noGuard.Clear(IDC_CMIN);
    // Four paths: a full curve, a curve whose first point is outside, a failed guard, and an empty
    // form.
    const MemoryLoopForm forms[] = {ExampleForm(), outside, noGuard, MemoryLoopForm()};
    const GraphPen pen{PenStyle::Solid, 3, Rgb{1, 2, 3}};
    const GraphFont font{"Courier", 17, 900};
    for (const MemoryLoopForm &form : forms) {
        RecordingCanvas canvas;
        // A pen and font unlike any the drawing uses, so a restore cannot pass by chance.
        canvas.SetPen(pen);
        canvas.SetFont(font);
        DrawGraph(form, canvas, kPlot300, kLayout);
        EXPECT_EQ(canvas.Pen(), pen);
        EXPECT_EQ(canvas.Font(), font);
    }
}

TEST(TuningCurve, ExtremeFieldsPaintWithoutFault)
{
    // Every curve point that is drawn lies in the plot; no text is a
    // non-number; nothing overflows (the sanitizer build checks that).
    const Fields cases[] = {
        {"1e300", "1e301", "1e300", "1e301", "1e300"},
        {"1e-300", "2e-300", "1e-300", "2e-300", "1e-300"},
        {"100.00000000000001", "100.00000000000003", "1000", "1000.0000000000002", "2"},
        {"100", "100.00000000000003", "1000", "1100", "2"},
        {"1e400", "10", "100", "1e400", "1e400"},
        {"10", "360", "1e-320", "1e308", "1e-320"},
        {"1e-310", "1e310", "1e-310", "1e308", "1e-308"},
    };
    // A normal plot, an empty one at 0,0 and an inverted one. In the inverted one no x can satisfy
    // 5 ≤ x ≤ 4, so any curve point drawn there would fail.
    for (const GraphRect &P : {kPlot300, GraphRect{0, 0, 0, 0}, GraphRect{5, 5, 4, 3}}) {
        for (const Fields &f : cases) {
            RecordingCanvas canvas;
            const Calls curve = LinesAfter(Draw(MakeForm(f), P, canvas), kCurvePen);
            for (const std::string &c : curve) {
                int x = 0, y = 0;
                ASSERT_EQ(std::sscanf(c.c_str() + 7, "%d %d", &x, &y), 2) << c;
                EXPECT_TRUE(x >= P.left && x <= P.right && y >= P.top && y <= P.bottom) << c << " " << f.cmin;
            }
            // A number formatted from NaN would show as "nan".
            for (const std::string &t : canvas.CallsStartingWith("TextOut"))
                EXPECT_EQ(t.find("nan"), std::string::npos) << t;
        }
    }
}
