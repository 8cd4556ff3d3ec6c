// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor readout as a function of the fields, the plot and the pointer.
#include "calc/loopform.h"
#include "graph/readout.h"

#include <gtest/gtest.h>

#include <string>

using namespace quadrix;

namespace {

// A 450 x 380 client area with margins 50 and 40: a plot 350 x 300.
const GraphRect kPlot{50, 40, 400, 340};

MemoryLoopForm Form(const char *cmin, const char *cmax, const char *fmin, const char *fmax, const char *qmin,
                    const char *qmax)
{
    MemoryLoopForm form;
    form.SetText(IDC_CMIN, cmin);
    form.SetText(IDC_CMAX, cmax);
    form.SetText(IDC_FMIN, fmin);
    form.SetText(IDC_FMAX, fmax);
    form.SetText(IDC_QMIN, qmin);
    form.SetText(IDC_QMAX, qmax);
    return form;
}

std::string Readout(const LoopForm &form, int x, int y) { return ComposeReadout(form, 50, 40, x, y, kPlot); }

} // namespace

TEST(Readout, ReadsTheAxesAtThePointer)
{
    const MemoryLoopForm form = Form("10", "360", "100", "1100", "50", "150");
    struct Case {
        int x, y;
        const char *text;
    };
    const Case cases[] = {
        // bottom-left and top-right corners of the plot
        {50, 340, "C  = 10.000 [pF]\nF  = 100.000 [KHz]\nQ  = 50.000"},
        {400, 40, "C  = 360.000 [pF]\nF  = 1100.000 [KHz]\nQ  = 150.000"},
        // 100 pixels right of the left edge of a 350-pixel plot
        {150, 190, "C  = 110.000 [pF]\nF  = 600.000 [KHz]\nQ  = 100.000"},
        // over the top margin and over the right margin: beyond the ends
        {50, 10, "C  = 10.000 [pF]\nF  = 1200.000 [KHz]\nQ  = 160.000"},
        {435, 340, "C  = 395.000 [pF]\nF  = 100.000 [KHz]\nQ  = 50.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Readout(form, c.x, c.y), c.text) << c.x << "," << c.y;
}

TEST(Readout, EqualEndsGiveNoTextAndEqualQGivesTheLowestQ)
{
    EXPECT_EQ(Readout(Form("10", "10", "100", "1100", "50", "150"), 100, 100), "");
    EXPECT_EQ(Readout(Form("10", "360", "100", "100.0", "50", "150"), 100, 100), "");
    EXPECT_EQ(Readout(Form("", "", "", "", "", ""), 100, 100), "");
    EXPECT_EQ(Readout(Form("10", "360", "100", "1100", "", ""), 400, 40),
              "C  = 360.000 [pF]\nF  = 1100.000 [KHz]\nQ  = 0.000");
    // Not limited to positive values: an empty lowest capacitance reads 0.
    EXPECT_EQ(Readout(Form("", "360", "100", "1100", "7", "7"), 50, 340),
              "C  = 0.000 [pF]\nF  = 100.000 [KHz]\nQ  = 7.000");
}

TEST(Readout, OnlyTheLeftAndBottomEdgesStopIt)
{
    struct Case {
        int x, y;
        bool wanted;
    };
    const Case cases[] = {
        {50, 340, true}, {49, 200, false}, {200, 341, false}, {2000, -50, true}, {49, 341, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadoutWanted(c.x, c.y, kPlot), c.wanted) << c.x << "," << c.y;
}

TEST(Readout, ExtremeFieldsGiveNoFault)
{
    const MemoryLoopForm forms[] = {
        Form("1e300", "1e301", "1e-300", "1e300", "1e308", "-1e308"),
        Form("1e400", "10", "-1e400", "1e400", "1e400", "-1e400"),
        Form("100.00000000000001", "100.00000000000003", "1", "1.0000000000000002", "0", "1"),
    };
    for (const MemoryLoopForm &form : forms) {
        for (const GraphRect &P : {kPlot, GraphRect{}, GraphRect{2147483647, -2147483647, -2147483647, 2147483647}}) {
            const std::string text = ComposeReadout(form, 2147483647, -2147483647, -2147483647, 2147483647, P);
            EXPECT_EQ(text.find("nan"), std::string::npos);
            EXPECT_EQ(text.find("inf"), std::string::npos);
        }
    }
}
