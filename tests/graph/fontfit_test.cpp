// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the graph fonts to the margins, with a measure of h/2 pixels a
// character for a font of height h.
#include "calc/loopform.h"
#include "graph/fontfit.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace quadrix;

namespace {

// Every text measures its character count times half the font height, with integer division, so
// widths are easy to predict: " F [KHz] " at height 11 gives 9 * 11 / 2 = 49.
RecordingCanvas HalfHeightCanvas()
{
    return RecordingCanvas([](const GraphFont &font, const std::string &text) {
        return static_cast<int>(text.size()) * font.height / 2;
    });
}

// Only the three maximum fields are filled, since the font samples are read from these alone.
MemoryLoopForm Form(const char *cmax, const char *fmax, const char *qmax)
{
    MemoryLoopForm form;
    form.SetText(IDC_CMAX, cmax);
    form.SetText(IDC_FMAX, fmax);
    form.SetText(IDC_QMAX, qmax);
    return form;
}

} // namespace

TEST(FontFit, SamplesFromTheFields)
{
    // The expectations show the frequency sample rounded to a whole number with a leading
    // underscore, and a quality that is not a number read as "0".
    const GraphFontSamples s = ReadGraphFontSamples(Form("360", "1086.4", "abc"));
    EXPECT_EQ(s.capacitance, "360");
    EXPECT_EQ(s.frequency, "_1086");
    EXPECT_EQ(s.quality, "0");
}

TEST(FontFit, LargestHeightNarrowerThanTheMargin)
{
    // 600 x 480 client: margins 50 and 40. Label: " F [KHz] " is widest,
    // 9 * 11 / 2 = 49 < 50. Numbers: "_1100" is widest and 5 * 16 / 2 = 40
    // is not narrower than 40, so 15.
    RecordingCanvas canvas = HalfHeightCanvas();
    GraphFont label, number;
    // The margins are 50 across and 40 down. The label is fitted under 50 and the numbers under
    // 40, and both searches start at height 40.
    FitGraphFonts(Form("360", "1100", "150"), canvas, 50, 40, &label, &number);
    EXPECT_EQ(label, (GraphFont{"Arial", 11, 0}));
    EXPECT_EQ(number, (GraphFont{"Arial", 15, 450}));
    // Tried from the margin downwards.
    const auto fonts = canvas.CallsStartingWith("SetFont");
    ASSERT_FALSE(fonts.empty());
    // The first font selected is the label font at the vertical margin's height, 40, with no
    // escapement.
    EXPECT_EQ(fonts.front(), "SetFont Arial 40 0");
}

TEST(FontFit, VeryWideNumbersDriveBothFontsToHeightOne)
{
    RecordingCanvas canvas = HalfHeightCanvas();
    GraphFont label, number;
    // A "1e300" value gives samples about three hundred characters long. No height fits, and the
    // fitting stops at 1 instead of going down to 0. The number font keeps its 450 escapement even
    // then.
    FitGraphFonts(Form("1e300", "1e300", "1"), canvas, 100, 90, &label, &number);
    EXPECT_EQ(label.height, 1);
    EXPECT_EQ(number.height, 1);
    EXPECT_EQ(number.escapement, 450);
}

TEST(FontFit, MinimizedWindowLeavesTheFontsAndTheCanvasAlone)
{
    RecordingCanvas canvas = HalfHeightCanvas();
    const GraphFont before{"Arial", 23, 0};
    GraphFont label = before, number = before;
    // With zero margins nothing is measured or selected: the fonts passed in come back unchanged
    // and the canvas records no call.
    FitGraphFonts(Form("360", "1100", "150"), canvas, 0, 0, &label, &number);
    EXPECT_EQ(label, before);
    EXPECT_EQ(number, before);
    EXPECT_TRUE(canvas.Calls().empty());

    const GraphFont selected{"Courier", 9, 0};
    // The font selected before a fit is selected again afterwards, so fitting leaves the caller's
    // canvas as it was.
    canvas.SetFont(selected);
    FitGraphFonts(Form("360", "1100", "150"), canvas, 50, 40, &label, &number);
    EXPECT_EQ(canvas.Font(), selected);
}

TEST(FontFit, SearchIsTopDownEvenWhenWidthsAreNotMonotonic)
{
    // The widths go up and down: height 7 measures 9 but height 6 measures 12.
    const std::map<int, int> widths = {{8, 20}, {7, 9}, {6, 12}, {5, 9}, {4, 8}, {3, 7}, {2, 6}, {1, 5}};
    const auto widest = [&](int h) { return widths.at(h); };
    // From 8: 20 is not below 10, but 7 gives 9, which is. The search stops at the first height
    // that fits and never looks lower.
    EXPECT_EQ(FitFontHeight(8, 10, widest), 7);
    // From 6: 12 does not fit, and 5 gives 9, which does.
    EXPECT_EQ(FitFontHeight(6, 10, widest), 5);
    EXPECT_EQ(FitFontHeight(8, 9, widest), 4);  // strict: 9 does not fit 9
    EXPECT_EQ(FitFontHeight(8, 5, widest), 1);  // nothing fits: 1 stays
    // Starting at height 1 returns 1 at once.
    EXPECT_EQ(FitFontHeight(1, 100, widest), 1);
}
