// SPDX-License-Identifier: GPL-3.0-or-later
// Stale results: which results were computed from values that changed since.
#include "calc/fields.h"
#include "calc/loopcalc.h"
#include "calc/loopform.h"
#include "calc/readingnote.h"
#include "calc/staleness.h"

#include <gtest/gtest.h>

namespace quadrix {
namespace {

// A form whose every write the tracker observes, as the dialog does.
class TrackedForm : public MemoryLoopForm {
public:
    // Each SetText below feeds this tracker, so it sees the inputs each calculation read and the
    // results it wrote; Stale only asks it about one field.
    StaleTracker tracker;
    TrackedForm()
    {
        // Changes reported by the form go to OnFieldChanged with this same form, so anything that
        // handler writes back also passes through the SetText override below.
        SetChangeHandler([this](int id) { OnFieldChanged(*this, id); });
    }
    void SetText(int id, const std::string &text) override
    {
        // The base write comes first so the form already holds the new text; the tracker then gets
        // both the raw text and its value as FieldValue reads it, which is why "76.0" after "76"
        // is not a change.
        MemoryLoopForm::SetText(id, text);
        tracker.Observe(id, text, FieldValue(id, text));
    }
    void Compute(Calculation c)
    {
        switch (c) {
        case Calculation::Coil:
            CalcInductance(*this);
            break;
        case Calculation::LowEnd:
            CalcFrequency(*this, true);
            break;
        case Calculation::HighEnd:
            CalcFrequency(*this, false);
            break;
        }
        // The tracker marks the calculation done only after it has run and written its results
        // through this form.
        tracker.Computed(c);
    }
    // The coil runs first because both ends read its inductance; ToRecompute(LowEnd) naming Coil
    // after an edge change relies on that dependency.
    void ComputeAll()
    {
        Compute(Calculation::Coil);
        Compute(Calculation::LowEnd);
        Compute(Calculation::HighEnd);
    }
    // Only whether the tracker names a stale result matters here, not which one.
    bool Stale(int id) const { return tracker.StaleResultOf(id).has_value(); }
};

class Staleness : public ::testing::Test {
protected:
    TrackedForm form;
    void SetUp() override
    {
        // Every test starts from the example inputs with all three calculations computed, the
        // baseline against which changes are judged.
        FillExampleInputs(form);
        form.ComputeAll();
    }
};

TEST_F(Staleness, NothingIsStaleRightAfterComputing)
{
    for (const FieldInfo &field : kFields)
        EXPECT_FALSE(form.Stale(field.id)) << field.name;
}

TEST_F(Staleness, AChangedGeometryMakesTheCoilAndBothEndsStale)
{
    // The edge feeds the coil and the ends read the coil's inductance, so every tracked result
    // goes stale and the low end needs the coil recomputed before it.
    form.SetText(IDC_EDGE, "80");
    for (const CalculationFields &calc : TrackedCalculations())
        for (int id : calc.results)
            EXPECT_TRUE(form.Stale(id)) << id;
    EXPECT_EQ(form.tracker.ToRecompute(Calculation::LowEnd),
              (std::vector<Calculation>{Calculation::Coil, Calculation::LowEnd}));

    // Recomputing only the coil makes its results fresh while the low end still rests on an
    // inductance it has not read.
    form.Compute(Calculation::Coil);
    for (int id : TrackedCalculations()[0].results)
        EXPECT_FALSE(form.Stale(id)) << id;
    for (int id : TrackedCalculations()[1].results)
        EXPECT_TRUE(form.Stale(id)) << id;
    EXPECT_EQ(form.tracker.ToRecompute(Calculation::LowEnd), (std::vector<Calculation>{Calculation::LowEnd}));

    // Each calculation clears only its own results: the low end is fresh, the high end still
    // stale.
    form.Compute(Calculation::LowEnd);
    EXPECT_FALSE(form.Stale(IDC_FMIN_REAL));
    EXPECT_TRUE(form.Stale(IDC_FMAX_REAL));
}

TEST_F(Staleness, ACapacitanceChangesOnlyItsOwnEnd)
{
    // The minimum capacitance feeds only the calculation at index 2, so the one at index 1 and the
    // inductance stay fresh.
    form.SetText(IDC_CMIN, "20");
    for (int id : TrackedCalculations()[2].results)
        EXPECT_TRUE(form.Stale(id)) << id;
    for (int id : TrackedCalculations()[1].results)
        EXPECT_FALSE(form.Stale(id)) << id;
    EXPECT_FALSE(form.Stale(IDC_INDUCTANCE));
}

TEST_F(Staleness, ChangesThatReadTheSameAreNotChanges)
{
    // Both texts read as the values already computed from, so the inductance stays fresh.
    form.SetText(IDC_EDGE, "76.0");
    form.SetText(IDC_TURNS, "7.5"); // the whole-number rule reads 7
    EXPECT_FALSE(form.Stale(IDC_INDUCTANCE));
    form.SetText(IDC_EDGE, "81");
    EXPECT_TRUE(form.Stale(IDC_INDUCTANCE));
    // Returning to a value that reads as the computed one makes the result fresh again: the
    // tracker compares with what the calculation read, not with the previous write.
    form.SetText(IDC_EDGE, "76");
    EXPECT_FALSE(form.Stale(IDC_INDUCTANCE));
}

TEST_F(Staleness, AnOverwrittenResultIsTheUsersValue)
{
    form.SetText(IDC_EDGE, "80");
    // A typed-over result becomes the user's value and is not stale, while the coil's other result
    // still is.
    form.SetText(IDC_INDUCTANCE, "100"); // typed over the coil's result
    EXPECT_FALSE(form.Stale(IDC_INDUCTANCE));
    EXPECT_TRUE(form.Stale(IDC_WIRE_LENGTH));
    // The ends read an inductance that changed since they ran.
    EXPECT_TRUE(form.Stale(IDC_QMIN));
}

TEST_F(Staleness, LinkedFieldsFollowTheTypedFrequency)
{
    form.SetFocus(IDC_FMIN);
    // Typing the frequency fills the linked wavelength, yet neither it nor the results that depend
    // on it count as stale.
    form.Type(IDC_FMIN, "1000");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "299.793");
    EXPECT_FALSE(form.Stale(IDC_FMIN));
    EXPECT_FALSE(form.Stale(IDC_WLMIN));
    EXPECT_FALSE(form.Stale(IDC_QMIN));
    EXPECT_FALSE(form.Stale(IDC_FMIN_REAL));
}

TEST_F(Staleness, ResetForgetsEveryCalculation)
{
    form.SetText(IDC_EDGE, "80");
    // Reset forgets every computation, so even a changed edge leaves nothing stale.
    form.tracker.Reset();
    for (const FieldInfo &field : kFields)
        EXPECT_FALSE(form.Stale(field.id)) << field.name;
}

TEST(StalenessBeforeAnyCalculation, NothingIsStale)
{
    // A form whose tracker never saw Computed: changes before any calculation make nothing stale.
    TrackedForm form;
    FillExampleInputs(form);
    form.SetText(IDC_EDGE, "80");
    for (const FieldInfo &field : kFields)
        EXPECT_FALSE(form.Stale(field.id)) << field.name;
}

} // namespace
} // namespace quadrix
