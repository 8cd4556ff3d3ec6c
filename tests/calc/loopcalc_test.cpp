// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/loopcalc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quadrix {
namespace {

// A form whose change notifications run the linked-field follow-ups, as in the
// dialog, and that records every write.
class Form : public MemoryLoopForm {
public:
    // Each notified id is logged before OnFieldChanged runs on this same form. A follow-up write
    // can therefore raise a nested notification, and `notified` records ids in the order the
    // notifications arrive.
    Form()
    {
        SetChangeHandler([this](int id) {
            notified.push_back(id);
            OnFieldChanged(*this, id);
        });
    }
    // Logs every write made through SetText, including those made by the calculations and
    // follow-ups, then stores the text in the base form. Tests compare `writes` against exact
    // lists, so both the set of fields touched and their order are checked.
    void SetText(int id, const std::string &text) override
    {
        writes.emplace_back(id, text);
        MemoryLoopForm::SetText(id, text);
    }
    // A std::map walks its keys in ascending id order, so the starting values are written in that
    // order. Both logs are then cleared, so a test sees only what its own calls write.
    void Fill(const std::map<int, std::string> &values)
    {
        for (const auto &[id, text] : values)
            SetText(id, text);
        writes.clear();
        notified.clear();
    }
    // Each write as an (id, text) pair, in the order the writes happened.
    std::vector<std::pair<int, std::string>> writes;
    // Ids passed to the change handler, in arrival order.
    std::vector<int> notified;
};

// The reference coil: 7 turns, edge 76, spacing 5, wire 0.5, with tuning capacitance 360 at its
// maximum and 10 at its minimum. Several later expectations are built on these values.
const std::map<int, std::string> kExample{{IDC_TURNS, "7"}, {IDC_EDGE, "76"},     {IDC_SPACING, "5"},
                                          {IDC_WIRE_DIAMETER, "0.5"}, {IDC_CMAX, "360"}, {IDC_CMIN, "10"}};

// CalcInductance returns the inductance as a number and writes the five coil results in a fixed
// order, each with three decimals. The capacitance input CMAX keeps its text.
TEST(CoilModel, ExampleValues)
{
    Form form;
    form.Fill(kExample);
    EXPECT_NEAR(CalcInductance(form), 114.39, 0.001);
    // The wire length 21.280 is seven times the one-turn 3.040, and the resistance 1.918 is seven
    // times 0.274. Both one-turn values come from the one-turn test further down.
    const std::vector<std::pair<int, std::string>> expected{{IDC_INDUCTANCE, "114.390"},
                                                            {IDC_WIRE_LENGTH, "21.280"},
                                                            {IDC_WINDING_WIDTH, "3.000"},
                                                            {IDC_WINDING_CAP, "122.241"},
                                                            {IDC_WINDING_RES, "1.918"}};
    EXPECT_EQ(form.writes, expected);
    EXPECT_EQ(form.GetText(IDC_CMAX), "360");
}

// One row of the coil-guard table: the four geometry texts and whether CalcInductance should
// produce a result from them.
struct GeometryCase {
    const char *turns;
    const char *edge;
    const char *spacing;
    const char *wire;
    bool computes;
};

class CoilGuard : public ::testing::TestWithParam<GeometryCase> {};

// The fields INDUCTANCE and WINDING_RES start as "9". In the refusing rows, this shows that stale
// results are overwritten with empty text. FMIN is not a coil result, so its "5" must survive
// either way.
TEST_P(CoilGuard, ClearsAllFiveInOrderOrComputes)
{
    const GeometryCase &c = GetParam();
    Form form;
    form.Fill({{IDC_TURNS, c.turns}, {IDC_EDGE, c.edge}, {IDC_SPACING, c.spacing}, {IDC_WIRE_DIAMETER, c.wire},
               {IDC_INDUCTANCE, "9"}, {IDC_WINDING_RES, "9"}, {IDC_FMIN, "5"}});
    const double L = CalcInductance(form);
    if (c.computes) {
        EXPECT_GT(L, 0.0);
        EXPECT_FALSE(form.GetText(IDC_INDUCTANCE).empty());
    } else {
        // A refused input clears exactly the five results, in the same order a success writes
        // them, and writes nothing else.
        EXPECT_EQ(L, 0.0);
        const std::vector<std::pair<int, std::string>> cleared{{IDC_INDUCTANCE, ""},
                                                               {IDC_WIRE_LENGTH, ""},
                                                               {IDC_WINDING_WIDTH, ""},
                                                               {IDC_WINDING_CAP, ""},
                                                               {IDC_WINDING_RES, ""}};
        EXPECT_EQ(form.writes, cleared);
    }
    EXPECT_EQ(form.GetText(IDC_FMIN), "5");
}

// Empty, zero, negative or unreadable turns, edge, spacing or wire are refused. "0,5" also reads
// as 0, because the comma is not a decimal separator. "7.5" turns and "-0.5" wire still compute,
// because turns are read as a whole number and the diameter by its size.
INSTANTIATE_TEST_SUITE_P(Table, CoilGuard,
    ::testing::Values(GeometryCase{"", "76", "5", "0.5", false}, GeometryCase{"0", "76", "5", "0.5", false},
                      GeometryCase{"-3", "76", "5", "0.5", false}, GeometryCase{"7", "0", "5", "0.5", false},
                      GeometryCase{"7", "-76", "5", "0.5", false}, GeometryCase{"7", "abc", "5", "0.5", false},
                      GeometryCase{"7", "76", "0", "0.5", false}, GeometryCase{"7", "76", "-5", "0.5", false},
                      GeometryCase{"7", "76", "x", "0.5", false}, GeometryCase{"7", "76", "5", "0", false},
                      GeometryCase{"7", "76", "5", "", false}, GeometryCase{"7", "76", "5", "0,5", false},
                      GeometryCase{"7.5", "76", "5", "0.5", true}, GeometryCase{"7", "76", "5", "-0.5", true}));

// Turns "7.5" read as 7 and diameter "-0.5" is used as 0.5. Form b therefore has the same inputs
// as the example, and all five result texts must match those of form a.
TEST(CoilModel, HalfTurnsAndNegativeDiameterReadAsTheExample)
{
    Form a;
    a.Fill(kExample);
    CalcInductance(a);
    Form b;
    b.Fill(kExample);
    b.SetText(IDC_TURNS, "7.5");
    b.SetText(IDC_WIRE_DIAMETER, "-0.5");
    CalcInductance(b);
    for (int id : {IDC_INDUCTANCE, IDC_WIRE_LENGTH, IDC_WINDING_WIDTH, IDC_WINDING_CAP, IDC_WINDING_RES})
        EXPECT_EQ(a.GetText(id), b.GetText(id)) << id;
}

// With one turn, the inductance and winding capacitance come out empty. Length, width and
// resistance are still written: 3.040, 0.000 and 0.274.
TEST(CoilModel, OneTurnEmptiesTheInfiniteResultsAndWritesTheFiniteOnes)
{
    Form form;
    form.Fill(kExample);
    form.SetText(IDC_TURNS, "1");
    CalcInductance(form);
    EXPECT_EQ(form.GetText(IDC_INDUCTANCE), "");
    EXPECT_EQ(form.GetText(IDC_WINDING_CAP), "");
    EXPECT_EQ(form.GetText(IDC_WIRE_LENGTH), "3.040");
    EXPECT_EQ(form.GetText(IDC_WINDING_WIDTH), "0.000");
    EXPECT_EQ(form.GetText(IDC_WINDING_RES), "0.274");
}

// The cases are the largest int as turns, huge, tiny and overflowing ("1e999") geometry. Both
// calculations run on each. A valid result uses only digits, a sign and a point, so any 'i' or 'n'
// in a field would mean an inf or nan spelling reached the text.
TEST(CoilModel, ExtremeInputsNeverShowNonFiniteText)
{
    const std::vector<std::map<int, std::string>> cases{
        {{IDC_TURNS, "2147483647"}, {IDC_EDGE, "76"}, {IDC_SPACING, "5"}, {IDC_WIRE_DIAMETER, "0.5"}},
        {{IDC_TURNS, "7"}, {IDC_EDGE, "1e308"}, {IDC_SPACING, "1e308"}, {IDC_WIRE_DIAMETER, "1e308"}},
        {{IDC_TURNS, "7"}, {IDC_EDGE, "1e-320"}, {IDC_SPACING, "1e-320"}, {IDC_WIRE_DIAMETER, "1e-200"}},
        {{IDC_TURNS, "7"}, {IDC_EDGE, "1e999"}, {IDC_SPACING, "5"}, {IDC_WIRE_DIAMETER, "0.5"}},
    };
    for (const auto &inputs : cases) {
        Form form;
        form.Fill(inputs);
        CalcInductance(form);
        CalcFrequency(form, true);
        for (const FieldInfo &field : kFields) {
            const std::string text = form.GetText(field.id);
            EXPECT_EQ(text.find_first_of("in"), std::string::npos) << field.name << " = " << text;
        }
    }
    // With 2147483647 turns the winding width stays finite and exact. 1073741823 is 2147483646 ×
    // 0.5, matching the 3.000 of seven turns (6 × 0.5) and the 0.000 of one turn.
    Form big;
    big.Fill(cases[0]);
    CalcInductance(big);
    EXPECT_EQ(big.GetText(IDC_WINDING_WIDTH), "1073741823.000");
}

// Passing true computes the lowest end from CMAX and passing false the highest end from CMIN. The
// theoretical values use the tuning capacitance alone, while the real values add the winding
// capacitance 122.241. That gives 482.241 = 360 + 122.241 and 132.241 = 10 + 122.241. Q agrees
// with 2π·f·L/R: 2π × 784287 × 114.39e-6 / 1.918 ≈ 293.9.
TEST(TuningRange, ExampleValuesBothEnds)
{
    Form form;
    form.Fill(kExample);
    CalcInductance(form);
    // Clearing the log drops the five coil writes of CalcInductance, so only the frequency writes
    // are compared.
    form.writes.clear();
    CalcFrequency(form, true);
    const std::vector<std::pair<int, std::string>> low{
        {IDC_FMIN, "784.287"},      {IDC_WLMIN, "382.249"},      {IDC_QMIN, "293.896"},
        {IDC_FMIN_REAL, "677.632"}, {IDC_WLMIN_REAL, "442.412"}, {IDC_QMIN_REAL, "253.930"},
        {IDC_CMAX_TOTAL, "482.241"}};
    EXPECT_EQ(form.writes, low);
    form.writes.clear();
    CalcFrequency(form, false);
    const std::vector<std::pair<int, std::string>> high{
        {IDC_FMAX, "4705.720"},      {IDC_WLMAX, "63.708"},       {IDC_QMAX, "1763.378"},
        {IDC_FMAX_REAL, "1294.026"}, {IDC_WLMAX_REAL, "231.674"}, {IDC_QMAX_REAL, "484.911"},
        {IDC_CMIN_TOTAL, "132.241"}};
    EXPECT_EQ(form.writes, high);
    // The calculation wrote the linked fields while no field had the focus:
    // the follow-ups did nothing.
    EXPECT_EQ(form.GetText(IDC_FMIN), "784.287");
}

// One row of the tuning guard: the inductance text and the CMAX text.
struct RangeGuardCase {
    const char *inductance;
    const char *capacitance;
};

class TuningGuard : public ::testing::TestWithParam<RangeGuardCase> {};

// FMAX and CMIN are filled but must not be read or touched by the lowest-end call.
TEST_P(TuningGuard, ClearsTheEndsSevenResultsInOrder)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, GetParam().inductance}, {IDC_WINDING_CAP, "122.241"}, {IDC_WINDING_RES, "1.918"},
               {IDC_CMAX, GetParam().capacitance}, {IDC_FMIN, "1"}, {IDC_FMAX, "2"}, {IDC_CMIN, "10"}});
    EXPECT_EQ(CalcFrequency(form, true), 0.0);
    // The clearing order puts FMIN_REAL before QMIN, unlike the order of a successful write. Both
    // orders are pinned by these tests.
    const std::vector<std::pair<int, std::string>> cleared{
        {IDC_FMIN, ""}, {IDC_WLMIN, ""},      {IDC_FMIN_REAL, ""},  {IDC_QMIN, ""},
        {IDC_WLMIN_REAL, ""}, {IDC_QMIN_REAL, ""}, {IDC_CMAX_TOTAL, ""}};
    EXPECT_EQ(form.writes, cleared);
    // The refused input keeps its text, and the other end's FMAX keeps its "2".
    EXPECT_EQ(form.GetText(IDC_CMAX), GetParam().capacitance);
    EXPECT_EQ(form.GetText(IDC_FMAX), "2");
}

// Each row makes one of the two inputs empty, zero or negative while the other stays valid.
INSTANTIATE_TEST_SUITE_P(Table, TuningGuard,
    ::testing::Values(RangeGuardCase{"", "360"}, RangeGuardCase{"0", "360"}, RangeGuardCase{"-1", "360"},
                      RangeGuardCase{"114.39", ""}, RangeGuardCase{"114.39", "0"}, RangeGuardCase{"114.39", "-5"}));

// A missing winding capacitance reads as 0. The total is then CMAX alone, 360.000, and each real
// value equals its theoretical one.
TEST(TuningRange, EmptyWindingCapacitanceMakesRealEqualTheory)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}, {IDC_CMAX, "360"}});
    CalcFrequency(form, true);
    EXPECT_EQ(form.GetText(IDC_FMIN), form.GetText(IDC_FMIN_REAL));
    EXPECT_EQ(form.GetText(IDC_WLMIN), form.GetText(IDC_WLMIN_REAL));
    EXPECT_EQ(form.GetText(IDC_QMIN), form.GetText(IDC_QMIN_REAL));
    EXPECT_EQ(form.GetText(IDC_CMAX_TOTAL), "360.000");
}

// With no resistance, Q is written as 0.000 rather than cleared. The frequency is still computed:
// 4705.720 from 10 + 122.241.
TEST(TuningRange, NoWindingResistanceGivesZeroQ)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_CAP, "122.241"}, {IDC_CMIN, "10"}});
    CalcFrequency(form, false);
    EXPECT_EQ(form.GetText(IDC_QMAX), "0.000");
    EXPECT_EQ(form.GetText(IDC_QMAX_REAL), "0.000");
    EXPECT_EQ(form.GetText(IDC_FMAX), "4705.720");
}

// The lowest-end button may write only its own seven ids, never a highest-end or coil field.
TEST(TuningRange, EachButtonTouchesOnlyItsOwnEnd)
{
    Form form;
    form.Fill(kExample);
    CalcInductance(form);
    form.writes.clear();
    CalcFrequency(form, true);
    for (const auto &write : form.writes)
        EXPECT_TRUE(write.first == IDC_FMIN || write.first == IDC_WLMIN || write.first == IDC_QMIN ||
                    write.first == IDC_FMIN_REAL || write.first == IDC_WLMIN_REAL || write.first == IDC_QMIN_REAL ||
                    write.first == IDC_CMAX_TOTAL);
}

// The helpers work in base units. Capacitance 360e-12 gives about 784287, where the dialog shows
// 784.287 for the same coil. QualityFactor keeps the sign of the frequency and gives 0 at
// frequency 0 or resistance 0. FrequencyForCapacitance gives 0 for a non-positive capacitance or a
// missing inductance.
TEST(SharedHelpers, QualityAndFrequency)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}});
    EXPECT_DOUBLE_EQ(QualityFactor(form, 0.0), 0.0);
    EXPECT_LT(QualityFactor(form, -1000.0), 0.0);
    EXPECT_NEAR(FrequencyForCapacitance(form, 360e-12), 784287.0, 1.0);
    EXPECT_EQ(FrequencyForCapacitance(form, 0.0), 0.0);
    EXPECT_EQ(FrequencyForCapacitance(form, -1e-12), 0.0);
    form.SetText(IDC_WINDING_RES, "0");
    EXPECT_EQ(QualityFactor(form, 1000.0), 0.0);
    form.SetText(IDC_INDUCTANCE, "");
    EXPECT_EQ(FrequencyForCapacitance(form, 360e-12), 0.0);
}

// Each inverse calculation undoes the forward one. The inductance 114.390 and FMIN 784.287 give
// back CMAX 360.000. FMAX 1000 gives CMIN 221.438, which is 360 × (784.287 / 1000)². CMAX 360 with
// FMIN gives back the inductance 114.390.
TEST(InverseCalculations, ExampleValues)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_FMIN, "784.287"}, {IDC_FMAX, "1000"}});
    CapacitanceForFrequency(form, true);
    EXPECT_EQ(form.GetText(IDC_CMAX), "360.000");
    CapacitanceForFrequency(form, false);
    EXPECT_EQ(form.GetText(IDC_CMIN), "221.438");
    form.SetText(IDC_CMAX, "360");
    form.SetText(IDC_INDUCTANCE, "");
    InductanceForFrequency(form);
    EXPECT_EQ(form.GetText(IDC_INDUCTANCE), "114.390");
}

// Fields to fill, which inverse calculation to run, and the one id it must empty when its guard
// fails.
struct InverseGuardCase {
    std::map<int, std::string> fields;
    int button; // 0: FL lowest, 1: FL highest, 2: FCmax
    int cleared;
};

// Any missing or non-positive input makes the call return 0 and write a single empty text to its
// own target. Fields not listed in a case start empty.
TEST(InverseCalculations, FailedGuardClearsTheOneTarget)
{
    const std::vector<InverseGuardCase> cases{
        {{{IDC_INDUCTANCE, "114.390"}, {IDC_CMAX, "47"}}, 0, IDC_CMAX},
        {{{IDC_FMIN, "784.287"}, {IDC_CMAX, "47"}}, 0, IDC_CMAX},
        {{{IDC_INDUCTANCE, "114.390"}, {IDC_FMAX, "-1"}, {IDC_CMIN, "47"}}, 1, IDC_CMIN},
        {{{IDC_FMIN, "784.287"}, {IDC_INDUCTANCE, "5"}}, 2, IDC_INDUCTANCE},
        {{{IDC_CMAX, "360"}, {IDC_INDUCTANCE, "5"}}, 2, IDC_INDUCTANCE},
    };
    for (const auto &c : cases) {
        Form form;
        form.Fill(c.fields);
        if (c.button == 2)
            EXPECT_EQ(InductanceForFrequency(form), 0.0);
        else
            EXPECT_EQ(CapacitanceForFrequency(form, c.button == 0), 0.0);
        const std::vector<std::pair<int, std::string>> expected{{c.cleared, ""}};
        EXPECT_EQ(form.writes, expected);
    }
}

// Typing 1000 writes WLMIN 299.793 and QMIN 374.731, where 374.731 is 2π × 1e6 × 114.39e-6 /
// 1.918. The typed text itself is never rewritten, and the QMIN write adds nothing to `notified`.
TEST(LinkedFields, TypingAFrequencyUpdatesWavelengthAndQ)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}});
    form.Type(IDC_FMIN, "1000");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "299.793");
    EXPECT_EQ(form.GetText(IDC_QMIN), "374.731");
    // The nested notification of the wavelength write found the focus on the
    // frequency field and did nothing.
    const std::vector<int> notified{IDC_FMIN, IDC_WLMIN};
    EXPECT_EQ(form.notified, notified);
    EXPECT_EQ(form.GetText(IDC_FMIN), "1000");
}

// The Q follows the computed frequency: 374.731 × 999.308 / 1000 = 374.472. The typed "300" is
// kept as typed, not reformatted.
TEST(LinkedFields, TypingAWavelengthUpdatesFrequencyAndQ)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}});
    form.Type(IDC_WLMIN, "300");
    EXPECT_EQ(form.GetText(IDC_FMIN), "999.308");
    EXPECT_EQ(form.GetText(IDC_QMIN), "374.472");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "300");
    const std::vector<int> notified{IDC_WLMIN, IDC_FMIN};
    EXPECT_EQ(form.notified, notified);
}

// The highest group gives the same numbers as the lowest one, and the lowest group stays empty.
TEST(LinkedFields, HighestGroupFollowsToo)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}});
    form.Type(IDC_FMAX, "1000");
    EXPECT_EQ(form.GetText(IDC_WLMAX), "299.793");
    EXPECT_EQ(form.GetText(IDC_QMAX), "374.731");
    form.Type(IDC_WLMAX, "300");
    EXPECT_EQ(form.GetText(IDC_FMAX), "999.308");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "");
}

// The field typed into, its text, and the expected texts of its partner field and of QMIN.
struct FollowUpCase {
    int typed;
    const char *text;
    const char *partner;
    const char *q;
};

// Empty, zero, unreadable or negative input empties the partner, even though it starts as "5". Q
// becomes 0.000 in these cases. The exception is a negative frequency, whose Q keeps the sign:
// -374.731.
TEST(LinkedFields, NonPositiveOrMissingInputs)
{
    const std::vector<FollowUpCase> cases{
        {IDC_FMIN, "", "", "0.000"},      {IDC_FMIN, "0", "", "0.000"},     {IDC_FMIN, "abc", "", "0.000"},
        {IDC_WLMIN, "", "", "0.000"},     {IDC_WLMIN, "-3", "", "0.000"},
        {IDC_FMIN, "-1000", "", "-374.731"},
    };
    for (const auto &c : cases) {
        Form form;
        form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}, {IDC_FMIN, "5"}, {IDC_WLMIN, "5"}});
        form.Type(c.typed, c.text);
        const int partner = c.typed == IDC_FMIN ? IDC_WLMIN : IDC_FMIN;
        EXPECT_EQ(form.GetText(partner), c.partner) << c.text;
        EXPECT_EQ(form.GetText(IDC_QMIN), c.q) << c.text;
    }
}

// Without a winding resistance, both groups write Q as 0.000 rather than leaving it empty.
TEST(LinkedFields, NoResistanceWritesZeroQ)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}});
    form.Type(IDC_FMIN, "1000");
    EXPECT_EQ(form.GetText(IDC_QMIN), "0.000");
    form.Type(IDC_WLMAX, "300");
    EXPECT_EQ(form.GetText(IDC_QMAX), "0.000");
}

// SetFocus(0) leaves no field focused, so plain writes run no follow-up. Typing into INDUCTANCE,
// which has no linked partner, leaves the frequency group untouched.
TEST(LinkedFields, WritesWithoutFocusRunNoFollowUp)
{
    Form form;
    form.Fill({{IDC_INDUCTANCE, "114.390"}, {IDC_WINDING_RES, "1.918"}});
    form.SetFocus(0);
    form.SetText(IDC_FMIN, "1000");
    form.SetText(IDC_WLMAX, "300");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "");
    EXPECT_EQ(form.GetText(IDC_FMAX), "");
    form.Type(IDC_INDUCTANCE, "99");
    EXPECT_EQ(form.GetText(IDC_WLMIN), "");
    EXPECT_EQ(form.GetText(IDC_QMIN), "");
}

// Writes to WINDING_RES and CMAX_TOTAL raise no notification, while TURNS does. EDGE was never
// written and reads as 0 both as a number and as an int.
TEST(LoopFormTest, StaticAndHiddenFieldsRaiseNoNotification)
{
    Form form;
    form.SetText(IDC_WINDING_RES, "1");
    form.SetText(IDC_CMAX_TOTAL, "1");
    form.SetText(IDC_TURNS, "1");
    const std::vector<int> notified{IDC_TURNS};
    EXPECT_EQ(form.notified, notified);
    EXPECT_EQ(form.GetNumber(IDC_EDGE), 0.0);
    EXPECT_EQ(form.GetInt(IDC_EDGE), 0);
}

} // namespace
} // namespace quadrix
