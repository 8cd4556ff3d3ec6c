// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's mark on the curve: the points it stops at are the drawn
// ones, its steps stay on the curve, and the graph's description names the
// ranges and the curve's ends.
#include "exampleform.h"
#include "calc/fields.h"
#include "graph/curvemark.h"
#include "support/recordingcanvas.h"
#include "graph/tuningcurve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quadrix;

namespace {

// One plot rectangle is shared by the drawing and the marks, so their pixel positions can be
// compared directly.
const GraphRect kPlot{50, 40, 550, 440};

// The MoveTo / LineTo calls of the curve as DrawTuningCurve makes them.
std::vector<std::string> DrawnCurve(const LoopForm &form)
{
    RecordingCanvas canvas;
    const GraphRange r = ReadGraphRange(form);
    DrawTuningCurve(form, canvas, kPlot, GraphLayout{50, 40, GraphFont{"Arial", 20, 0}, GraphFont{"Arial", 20, 450}},
                    r.cmin, r.cmax, r.fmin, r.fmax);
    std::vector<std::string> curve;
    // rfind with position 0 is a prefix test; dropping the 7-character prefix leaves only the
    // coordinates.
    for (const std::string &call : canvas.Calls())
        if (call.rfind("MoveTo ", 0) == 0 || call.rfind("LineTo ", 0) == 0)
            curve.push_back(call.substr(7));
    return curve;
}

std::vector<std::string> Marks(const LoopForm &form)
{
    std::vector<std::string> marks;
    // One mark for each index from 0 through the last drawn point; a last index of −1 gives no
    // marks.
    for (int n = 0; n <= LastDrawnCurvePoint(form, kPlot); ++n) {
        const std::optional<CurveMark> mark = CurveMarkAt(form, kPlot, n);
        EXPECT_TRUE(mark) << n;
        if (mark)
            marks.push_back(std::to_string(mark->x) + " " + std::to_string(mark->y));
    }
    return marks;
}

} // namespace

TEST(CurveMark, StopsAtEveryDrawnPointAndNoOther)
{
    MemoryLoopForm whole = test::ExampleForm();
    // The example's whole curve fits the plot, so the last drawn index is 100.
    EXPECT_EQ(LastDrawnCurvePoint(whole, kPlot), 100);
    EXPECT_EQ(Marks(whole), DrawnCurve(whole));

    // A higher lowest frequency: the drawing stops where the curve leaves the
    // plot, and so does the mark.
    MemoryLoopForm cut = test::ExampleForm();
    // Raising FMIN by half puts the low-frequency end below the plot, so the drawing stops
    // partway.
    cut.SetText(IDC_FMIN, std::to_string(cut.GetNumber(IDC_FMIN) * 1.5));
    const int last = LastDrawnCurvePoint(cut, kPlot);
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 100);
    EXPECT_EQ(Marks(cut), DrawnCurve(cut));
    // One past the last drawn point gives no mark.
    EXPECT_FALSE(CurveMarkAt(cut, kPlot, last + 1));
}

TEST(CurveMark, ReadsTheCurveItself)
{
    const MemoryLoopForm form = test::ExampleForm();
    const std::optional<CurveMark> first = CurveMarkAt(form, kPlot, 0);
    const std::optional<CurveMark> last = CurveMarkAt(form, kPlot, 100);
    ASSERT_TRUE(first && last);
    // The ends of the curve are the ends of the calculated tuning range.
    EXPECT_EQ(CurveMarkReadout(*first), "C  = 10.000 [pF]\nF  = " + form.GetText(IDC_FMAX) + " [KHz]\nQ  = " +
                                            form.GetText(IDC_QMAX));
    EXPECT_EQ(CurveMarkReadout(*last), "C  = 360.000 [pF]\nF  = " + form.GetText(IDC_FMIN) + " [KHz]\nQ  = " +
                                           form.GetText(IDC_QMIN));
    // The spoken form is kept to one line with no tabs.
    EXPECT_EQ(CurveMarkSpoken(*first).find('\n'), std::string::npos);
    EXPECT_EQ(CurveMarkSpoken(*first).find('\t'), std::string::npos);
}

TEST(CurveMark, NoCurveNoMark)
{
    MemoryLoopForm form = test::ExampleForm();
    form.SetText(IDC_CMIN, "");
    // A missing CMIN gives no curve, shown by a last index of −1, and stepping keeps −1.
    EXPECT_EQ(LastDrawnCurvePoint(form, kPlot), -1);
    EXPECT_FALSE(CurveMarkAt(form, kPlot, 0));
    EXPECT_EQ(StepCurveMark(5, CurveStep::Next, -1), -1);
}

TEST(CurveMark, StepsStayOnTheCurve)
{
    struct Case {
        int index;
        CurveStep step;
        int last;
        int expected;
    };
    // −1 means no mark yet: Next and Previous land on 0, and Last on the last point. Steps stop at
    // both ends, and an index beyond a shortened curve is pulled back to its new last point.
    const Case cases[] = {
        {-1, CurveStep::Next, 100, 0},    {-1, CurveStep::Previous, 100, 0}, {-1, CurveStep::Last, 100, 100},
        {0, CurveStep::Previous, 100, 0}, {0, CurveStep::Next, 100, 1},      {50, CurveStep::Previous, 100, 49},
        {100, CurveStep::Next, 100, 100}, {40, CurveStep::First, 100, 0},    {40, CurveStep::Last, 60, 60},
        // A curve that became shorter since the last step.
        {80, CurveStep::Next, 60, 60},    {80, CurveStep::Previous, 60, 60},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StepCurveMark(c.index, c.step, c.last), c.expected) << c.index << " " << c.last;
}

TEST(GraphDescription, NamesRangesEndsAndTheRefinedCurve)
{
    const MemoryLoopForm form = test::ExampleForm();
    const std::string fmin = form.GetText(IDC_FMIN);
    const std::string fmax = form.GetText(IDC_FMAX);
    // The final argument tells whether the refined curve is shown, and the description says so
    // either way.
    const std::string en = DescribeGraph(form, kPlot, Language::English, false);
    EXPECT_NE(en.find("capacitance from 10.000 to 360.000 pF"), std::string::npos) << en;
    EXPECT_NE(en.find("frequency from " + fmin + " to " + fmax + " kHz"), std::string::npos) << en;
    EXPECT_NE(en.find("runs from " + fmax + " kHz at 10.000 pF to "), std::string::npos) << en;
    EXPECT_NE(en.find("No refined curve"), std::string::npos) << en;
    EXPECT_NE(DescribeGraph(form, kPlot, Language::English, true).find("refined curve is shown"), std::string::npos);

    const std::string it = DescribeGraph(form, kPlot, Language::Italian, true);
    EXPECT_NE(it.find("capacità da 10.000 a 360.000 pF"), std::string::npos) << it;
    EXPECT_NE(it.find("curva raffinata"), std::string::npos) << it;

    // An empty form has no ranges, and its description says there is no curve.
    MemoryLoopForm empty;
    EXPECT_NE(DescribeGraph(empty, kPlot, Language::English, false).find("no curve"), std::string::npos);
}
