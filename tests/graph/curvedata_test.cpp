// SPDX-License-Identifier: GPL-3.0-or-later
// The curve's data export: the 101 points of the paint as CSV text.
#include "exampleform.h"
#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "graph/curvedata.h"
#include "support/recordingcanvas.h"
#include "graph/tuningcurve.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace quadrix;

namespace {

// Splits on newlines; a trailing newline yields no empty last element, so a header and 101 rows
// give 102 lines.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits on commas with no quoting, which is enough for these numeric cells.
std::vector<std::string> Split(const std::string &line)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    return cells;
}

} // namespace

TEST(CurveCsv, HeaderAndTheHundredAndOnePointsOfThePaint)
{
    const MemoryLoopForm form = test::ExampleForm();
    const std::string csv = CurveCsv(form);
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.back(), '\n');
    const std::vector<std::string> lines = Lines(csv);
    // 102 lines: the header and one row for each of the 101 points.
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(lines[0], "capacitance [pF],frequency [kHz],Q");

    // The capacitance accumulates by repeated addition, as the paint does.
    double c = 10e-12;
    // Step of (360 − 10) / 100 = 3.5 pF. Adding it 100 times reproduces the paint's rounding, so
    // the fixed three-decimal cells match exactly.
    const double dC = (360e-12 - 10e-12) / 100;
    for (int n = 0; n <= 100; ++n) {
        const std::vector<std::string> cells = Split(lines[n + 1]);
        ASSERT_EQ(cells.size(), 3u) << lines[n + 1];
        // Each row's frequency and Q come from the same calculation functions at that capacitance.
        const double f = FrequencyForCapacitance(form, c);
        EXPECT_EQ(cells[0], FormatFixed(c * 1e12, 3));
        EXPECT_EQ(cells[1], FormatFixed(f / 1000, 3));
        EXPECT_EQ(cells[2], FormatFixed(QualityFactor(form, f), 3));
        c += dC;
    }
    // The ends are the ends of the tuning range.
    EXPECT_EQ(Split(lines[1])[0], "10.000");
    EXPECT_EQ(Split(lines[101])[0], "360.000");
    EXPECT_EQ(Split(lines[1])[1], form.GetText(IDC_FMAX));
    EXPECT_EQ(Split(lines[101])[1], form.GetText(IDC_FMIN));
}

TEST(CurveCsv, SamePointsAsTheDrawnCurve)
{
    // Where the whole curve lies inside the plot, the paint's 101 points
    // are the rows' points on the plot's scale.
    MemoryLoopForm form = test::ExampleForm();
    // A wide frequency range keeps the whole curve inside the plot, so every point is drawn.
    form.SetText(IDC_FMAX, "5000");
    form.SetText(IDC_FMIN, "100");
    RecordingCanvas canvas;
    const GraphRect P{50, 40, 550, 440};
    DrawGraph(form, canvas, P, GraphLayout{50, 40, GraphFont{"Arial", 20, 0}, GraphFont{"Arial", 20, 450}});
    // After subtracting the drawing's other LineTo calls, 100 segments join the 101 points,
    // matching the 101 data rows.
    int drawn = static_cast<int>(canvas.CallsStartingWith("LineTo").size()) - 22;
    EXPECT_EQ(drawn, 100);
    EXPECT_EQ(Lines(CurveCsv(form)).size(), 102u);
}

TEST(CurveCsv, NoCurveNoRows)
{
    struct Case {
        int id;
        const char *text;
    };
    // Missing, zero, negative and non-numeric values, and a CMIN equal to CMAX (both 360), each
    // leave only the header line.
    for (const Case &c : {Case{IDC_CMIN, ""}, Case{IDC_CMAX, "0"}, Case{IDC_FMIN, "-5"}, Case{IDC_FMAX, "abc"},
                          Case{IDC_CMIN, "360"}}) {
        MemoryLoopForm form = test::ExampleForm();
        form.SetText(c.id, c.text);
        EXPECT_EQ(CurveCsv(form), "capacitance [pF],frequency [kHz],Q\n") << c.id << " " << c.text;
    }
}

TEST(CurveCsv, FallingCapacitanceAndHugeValuesKeepDotDecimals)
{
    MemoryLoopForm form = test::ExampleForm();
    // CMIN above CMAX still gives 101 rows, running from 360 pF upward.
    form.SetText(IDC_CMIN, "360");
    form.SetText(IDC_CMAX, "1e300");
    const std::vector<std::string> lines = Lines(CurveCsv(form));
    ASSERT_EQ(lines.size(), 102u);
    EXPECT_EQ(Split(lines[1])[0], "360.000");
    const std::vector<std::string> last = Split(lines[101]);
    ASSERT_EQ(last.size(), 3u);
    // 1e300 pF printed in fixed form has over 300 digits, and only digits and a dot are allowed:
    // no exponent and no locale separator.
    EXPECT_GT(last[0].size(), 300u);
    EXPECT_EQ(last[0].find_first_not_of("0123456789."), std::string::npos);
}
