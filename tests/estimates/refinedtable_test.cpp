// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the refined-estimates window: which field each standard figure
// comes from, the refined figure beside it, the difference in percent, and a
// dash wherever there is no figure; the number formats; the notes.
#include "exampleform.h"
#include "estimates/refinedtable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace quadrix {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kDash = kNoFigure;

// Refined figures with round numbers, so the expected cells can be worked
// out by hand; the model itself is tested with the model.
physics::RefinedFigures Figures()
{
    physics::RefinedFigures f;
    f.inductanceUH = 120.0;
    f.inductanceHfUH = 118.0;
    f.selfCapacitancePF = 15.5;
    f.selfResonanceKHz = 3700.0;
    f.wireLengthM = 21.5;
    f.dcResistanceOhm = 1.9;
    // The fields follow the table's row order: tuning capacitance 360 pF, frequency 760 kHz, loss
    // resistance 4 Ω, radiation resistance, Q 150, bandwidth 5.0666 kHz and the small-loop flag,
    // as the expected cells below bear out.
    f.lowest = {360.0, 760.0, 4.0, 0.0000123, 150.0, 5.0666, true};
    f.highest = {10.0, 2900.0, 9.5, 0.0025, 230.0, 12.6, false};
    using Kind = physics::RefinedWarning::Kind;
    // Both warnings are at the top of the range; RefinedNotes later turns the 0.208 ratio into
    // "0.21" and 0.784 into "78 %".
    f.warnings = {{Kind::NotSmallLoop, 2900.0, 0.208}, {Kind::NearSelfResonance, 2900.0, 0.784}};
    return f;
}

struct Cells {
    std::string standard, refined, difference;
};

// The cells of the row named quantity in the section that starts with the
// heading section ("" for the first section).
Cells Row(const std::vector<RefinedRow> &rows, const std::string &section, const std::string &quantity)
{
    // Asking for the first section ("") starts inside it, since its rows come before any other
    // heading.
    bool inSection = section.empty();
    for (const RefinedRow &row : rows) {
        if (row.heading) {
            // For "" only a heading that is the very first row keeps the search inside; any later
            // heading ends it. For a named section, a heading turns the search on only when its
            // text matches and off at the next heading.
            inSection = section.empty() ? inSection && &row == &rows.front() : row.quantity == section;
            continue;
        }
        // The first matching row wins, so a quantity repeated within one section would only ever
        // be checked once.
        if (inSection && row.quantity == quantity)
            return {row.standard, row.refined, row.difference};
    }
    // ADD_FAILURE marks the test failed but lets it go on; the empty cells returned then make each
    // comparison after it fail as well.
    ADD_FAILURE() << "no row " << quantity << " in " << section;
    return {};
}

const std::string kLowest = "Lowest frequency (highest capacitance)";
const std::string kHighest = "Highest frequency (lowest capacitance)";

TEST(RefinedRows, ExampleAgainstTheModelsFigures)
{
    const MemoryLoopForm form = test::ExampleForm();
    const physics::RefinedFigures figures = Figures();
    const std::vector<RefinedRow> rows = BuildRefinedRows(form, &figures, Language::English);

    struct Case {
        std::string section, quantity;
        Cells cells;
    };
    // The difference is (refined − standard) / standard in percent with one decimal, for example
    // 120 / 114.390 = 1.049, giving "+4.9". The total capacitance is the tuning capacitance plus
    // the winding capacitance: the field's 360 + 122.241 = 482.241 for the standard figure, and
    // 360 + 15.5 = 375.5 for the refined one.
    const Case cases[] = {
        {"", "Inductance", {"114.390", "120.000", "+4.9"}},
        {"", "Inductance at high frequency", {"114.390", "118.000", "+3.2"}},
        {"", "Wire length", {"21.280", "21.500", "+1.0"}},
        {"", "DC resistance", {"1.918", "1.900", "-0.9"}},
        {"", "Winding capacitance", {"122.241", "15.500", "-87.3"}},
        // The standard self-resonance is that of the inductance and winding
        // capacitance fields: 1 / (2π √(114.390 µH · 122.241 pF)).
        {"", "Self-resonance", {"1345.915", "3700.000", "+174.9"}},
        {kLowest, "Tuning capacitance", {"360.000", "360.000", "0.0"}},
        {kLowest, "Total capacitance", {"482.241", "375.500", "-22.1"}},
        {kLowest, "Tuned frequency", {"677.632", "760.000", "+12.2"}},
        {kLowest, "Loss resistance", {"1.918", "4.000", "+108.6"}},
        {kLowest, "Radiation resistance", {kDash, "0.00001230", kDash}},
        {kLowest, "Q factor", {"253.930", "150.000", "-40.9"}},
        // Bandwidth from the fields: real frequency over real Q.
        {kLowest, "Bandwidth (-3 dB)", {"2.669", "5.067", "+89.9"}},
        {kHighest, "Tuning capacitance", {"10.000", "10.000", "0.0"}},
        {kHighest, "Total capacitance", {"132.241", "25.500", "-80.7"}},
        {kHighest, "Tuned frequency", {"1294.026", "2900.000", "+124.1"}},
        {kHighest, "Loss resistance", {"1.918", "9.500", "+395.3"}},
        {kHighest, "Radiation resistance", {kDash, "0.002500", kDash}},
        {kHighest, "Q factor", {"484.911", "230.000", "-52.6"}},
        {kHighest, "Bandwidth (-3 dB)", {"2.669", "12.600", "+372.2"}},
    };
    // SCOPED_TRACE names the row in any failure, since every case runs through the same three
    // comparisons.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section + " / " + c.quantity);
        const Cells cells = Row(rows, c.section, c.quantity);
        EXPECT_EQ(cells.standard, c.cells.standard);
        EXPECT_EQ(cells.refined, c.cells.refined);
        EXPECT_EQ(cells.difference, c.cells.difference);
    }
    // Three sections: the winding and the two ends of the range.
    int headings = 0;
    for (const RefinedRow &row : rows)
        headings += row.heading;
    EXPECT_EQ(headings, 3);
    // Three headings, six winding rows (two inductances, wire length, DC resistance, winding
    // capacitance and self-resonance) and seven rows at each end of the range.
    EXPECT_EQ(rows.size(), 3u + 6u + 7u + 7u);
}

TEST(RefinedRows, MissingFiguresAreDashes)
{
    // Results not computed yet: every standard figure of the tuning range is
    // missing, and without the model's figures every refined one.
    MemoryLoopForm form = test::ExampleForm(false);
    // Only the inductance is computed, which is why its standard figure below is still 114.390.
    CalcInductance(form);
    form.SetText(IDC_WINDING_CAP, "abc");     // no number at all
    form.SetText(IDC_WIRE_LENGTH, "  ");      // blanks only
    // With no model figures, every refined cell and every difference is a dash, in Italian as in
    // English.
    for (const RefinedRow &row : BuildRefinedRows(form, nullptr, Language::Italian)) {
        if (row.heading)
            continue;
        SCOPED_TRACE(row.quantity);
        EXPECT_EQ(row.refined, kDash);
        EXPECT_EQ(row.difference, kDash);
    }
    const physics::RefinedFigures figures = Figures();
    const std::vector<RefinedRow> rows = BuildRefinedRows(form, &figures, Language::English);
    EXPECT_EQ(Row(rows, "", "Inductance").standard, "114.390");
    EXPECT_EQ(Row(rows, "", "Winding capacitance").standard, kDash);
    EXPECT_EQ(Row(rows, "", "Winding capacitance").difference, kDash);
    EXPECT_EQ(Row(rows, "", "Wire length").standard, kDash);
    // A derived figure needs both of its fields.
    EXPECT_EQ(Row(rows, "", "Self-resonance").standard, kDash);
    EXPECT_EQ(Row(rows, kLowest, "Tuned frequency").standard, kDash);
    EXPECT_EQ(Row(rows, kLowest, "Bandwidth (-3 dB)").standard, kDash);
    // The tuning capacitance keeps its standard figure even though the figures derived from it are
    // dashes.
    EXPECT_EQ(Row(rows, kLowest, "Tuning capacitance").standard, "360.000");
}

TEST(RefinedRows, FiguresThatAreNotFiniteOrAZeroStandardGiveNoDifference)
{
    MemoryLoopForm form = test::ExampleForm();
    form.SetText(IDC_QMIN_REAL, "0.000"); // as when the resistance is empty
    physics::RefinedFigures figures = Figures();
    // A NaN self capacitance leaves the refined winding capacitance empty, and also the refined
    // total capacitance that adds it in.
    figures.selfCapacitancePF = kNaN;
    figures.lowest.q = std::numeric_limits<double>::infinity();
    const std::vector<RefinedRow> rows = BuildRefinedRows(form, &figures, Language::English);
    EXPECT_EQ(Row(rows, "", "Winding capacitance").refined, kDash);
    EXPECT_EQ(Row(rows, "", "Winding capacitance").difference, kDash);
    EXPECT_EQ(Row(rows, kLowest, "Total capacitance").refined, kDash);
    // A zero standard is still shown as "0.000", but gives no difference, so there is no division
    // by zero.
    EXPECT_EQ(Row(rows, kLowest, "Q factor").standard, "0.000");
    EXPECT_EQ(Row(rows, kLowest, "Q factor").refined, kDash);
    EXPECT_EQ(Row(rows, kLowest, "Q factor").difference, kDash);
    // A zero Q gives no bandwidth rather than an infinite one.
    EXPECT_EQ(Row(rows, kLowest, "Bandwidth (-3 dB)").standard, kDash);
}

TEST(RefinedRows, ItalianFace)
{
    const MemoryLoopForm form = test::ExampleForm();
    const physics::RefinedFigures figures = Figures();
    const std::vector<RefinedRow> rows = BuildRefinedRows(form, &figures, Language::Italian);
    // The first row is the winding section's heading; rows[1] is that section's first figure.
    EXPECT_EQ(rows.front().quantity, "Avvolgimento");
    EXPECT_EQ(Row(rows, "", "Induttanza").standard, "114.390");
    EXPECT_EQ(Row(rows, "", "Capacit\u00e0 avvolgimento").refined, "15.500");
    EXPECT_EQ(Row(rows, "Frequenza minima (capacit\u00e0 max)", "Fattore di merito Q").refined, "150.000");
    EXPECT_EQ(rows[1].quantity, "Induttanza");
    EXPECT_EQ(rows[1].unit, "\u00b5H");
    EXPECT_STREQ(RefinedTextsFor(Language::Italian).title, "Stime raffinate");
    EXPECT_STREQ(RefinedTextsFor(Language::English).title, "Refined estimates");
    // LanguageOf maps any value it does not know to English.
    EXPECT_STREQ(RefinedTextsFor(LanguageOf(7)).refinedCurve, "Refined curve"); // any other value: English
}

TEST(RefinedFormats, FiguresAndDifferences)
{
    // Whatever the user's locale, "." is the decimal point.
    std::setlocale(LC_ALL, "it_IT.UTF-8");
    // At or above 1 a figure has three decimals; below 1 it has four significant digits (0.0123456
    // gives "0.01235"), with no more than twelve decimals, so 1.5e-14 prints as zeros. NaN and the
    // infinities print as the dash.
    const std::pair<double, const char *> figures[] = {
        {114.39, "114.390"}, {0.0, "0.000"},       {1.0, "1.000"},           {0.5, "0.5000"},
        {0.0123456, "0.01235"}, {-0.25, "-0.2500"}, {1.5e-14, "0.000000000000"}, {kNaN, "\u2014"},
        {-std::numeric_limits<double>::infinity(), "\u2014"},
    };
    for (const auto &[value, text] : figures)
        EXPECT_EQ(FormatFigure(value), text) << value;

    struct Diff {
        std::optional<double> standard, refined;
        const char *text;
    };
    // The percentage is taken over the size of the standard: (−5 − (−10)) / 10 gives "+50.0". A
    // change of 0.04 % rounds to "0.0" with no sign. A zero or missing figure, or a ratio like
    // 1e300 / 1e-300 that overflows, gives the dash.
    const Diff diffs[] = {
        {100.0, 112.5, "+12.5"}, {100.0, 12.7, "-87.3"},  {100.0, 100.04, "0.0"}, {-10.0, -5.0, "+50.0"},
        {0.0, 5.0, "\u2014"},    {std::nullopt, 5.0, "\u2014"}, {5.0, std::nullopt, "\u2014"},
        {1e-300, 1e300, "\u2014"},
    };
    for (const Diff &d : diffs)
        EXPECT_EQ(FormatDifference(d.standard, d.refined), d.text);
    std::setlocale(LC_ALL, "C");
}

TEST(RefinedFormats, FieldFigureFollowsTheNumberRules)
{
    MemoryLoopForm form;
    // Leading blanks are skipped and the longest numeric prefix is read, so "0,5" stops at the
    // comma as 0 and "12abc" reads 12. A bare "." or "-" reads as no number, and so does an
    // overflow to infinity.
    const std::pair<const char *, std::optional<double>> cases[] = {
        {"114.390", 114.39}, {"  7.5", 7.5},  {"-3", -3.0},  {".5", 0.5},  {"0,5", 0.0}, {"12abc", 12.0},
        {"", std::nullopt},  {"abc", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt},
        {"1e999", std::nullopt}, // not finite
    };
    for (const auto &[text, value] : cases) {
        form.SetText(IDC_INDUCTANCE, text);
        EXPECT_EQ(FieldFigure(form, IDC_INDUCTANCE), value) << text;
    }
}

TEST(RefinedNotes, SayWhatIsLeftOutAndWhereAFigureDoesNotHold)
{
    physics::RefinedFigures figures = Figures();
    const auto joined = [](const std::vector<std::string> &notes) {
        std::string all;
        for (const std::string &n : notes)
            all += n + "\n";
        return all;
    };
    const std::string en = joined(RefinedNotes(&figures, Language::English));
    EXPECT_NE(en.find("upper bound"), std::string::npos);
    EXPECT_NE(en.find("capacitor"), std::string::npos);
    // The model's warnings, with their frequency, in the window's language.
    EXPECT_NE(en.find("At 2900 kHz the whole wire is 0.21 wavelength long"), std::string::npos);
    EXPECT_NE(en.find("The top of the range, 2900 kHz, is 78 % of the self-resonance"), std::string::npos);
    // Neither warning is about the lowest frequency, so no note names it.
    EXPECT_EQ(en.find("At 760 kHz"), std::string::npos);
    const std::string it = joined(RefinedNotes(&figures, Language::Italian));
    EXPECT_NE(it.find("limite superiore"), std::string::npos);
    EXPECT_NE(it.find("A 2900 kHz il filo intero \u00e8 lungo 0.21 lunghezze d'onda"), std::string::npos);
    EXPECT_NE(it.find("La cima della gamma, 2900 kHz, \u00e8 il 78 % dell'autorisonanza"), std::string::npos);
    // No English word leaks into the Italian notes.
    EXPECT_EQ(it.find("wavelength"), std::string::npos);

    // With an input problem, the general sentence comes first and the reason follows it in the
    // same note.
    EXPECT_EQ(RefinedNotes(nullptr, Language::English, physics::InputProblem::TurnsTouch).front(),
              "The refined model cannot take these inputs. The turns touch: the spacing must be larger than "
              "the wire diameter.");
    EXPECT_EQ(RefinedNotes(nullptr, Language::Italian, physics::InputProblem::TurnsTouch).front(),
              "Il modello raffinato non si applica a questi dati. Le spire si toccano: la distanza tra le spire "
              "deve superare il diametro del filo.");
    // With no problem given, only the general sentence is left.
    EXPECT_EQ(RefinedNotes(nullptr, Language::Italian).front(), "Il modello raffinato non si applica a questi dati.");
}

// Every reason the model gives has its sentence in both languages, and the
// two differ (the Italian face never shows an English reason).
TEST(RefinedNotes, EveryReasonInBothLanguages)
{
    using physics::InputProblem;
    for (InputProblem p : {InputProblem::NoTurns, InputProblem::TooManyTurns, InputProblem::Edge, InputProblem::Spacing,
                           InputProblem::WireDiameter, InputProblem::TurnsTouch, InputProblem::EdgeTooShort,
                           InputProblem::EdgeTooLong, InputProblem::EdgeOutOfRange, InputProblem::SpacingAboveEdge,
                           InputProblem::TurnsTooClose}) {
        const std::string it = InputProblemText(p, Language::Italian);
        const std::string en = InputProblemText(p, Language::English);
        EXPECT_FALSE(it.empty());
        // The English text is the model's own reason, word for word, while the Italian text must
        // differ from it.
        EXPECT_EQ(en, physics::InputProblemText(p));
        EXPECT_NE(it, en);
    }
    // No problem has no sentence in either language.
    EXPECT_EQ(InputProblemText(InputProblem::None, Language::Italian), "");
    EXPECT_EQ(InputProblemText(InputProblem::None, Language::English), "");
}

} // namespace
} // namespace quadrix
