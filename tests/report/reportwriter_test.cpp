// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrix {
namespace {

// Counts characters, not bytes: "à" and "µ" are one column each.
std::size_t Columns(const std::string &utf8)
{
    std::size_t count = 0;
    // Only bytes that are not UTF-8 continuation bytes (bit pattern 10xxxxxx) add to the count, so
    // "µH", written "\xC2\xB5H", counts 2.
    for (unsigned char c : utf8)
        count += (c & 0xC0) != 0x80;
    return count;
}

// Splits the report at each line feed and drops the feed, so "a\n\nb\n" gives {"a", "", "b"}. A
// report must end in a line feed; any text after the last one fails the test and is not returned.
std::vector<std::string> Lines(const std::string &report)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n') {
            lines.push_back(report.substr(start, i - start));
            start = i + 1;
        }
    }
    EXPECT_EQ(start, report.size()) << "text after the last line feed";
    return lines;
}

TEST(ReportLabels, GeometryHoldsForEveryRow)
{
    // Every label must be exactly 34 columns in Italian or 40 in English, end in " : ", and put a
    // closing bracket, when it has one, right before that tail.
    for (const ReportRow &row : kReportRows) {
        for (Language language : {Language::Italian, Language::English}) {
            std::string label = Lang(language, row.italian, row.english);
            // A leading line feed does not count in the width, so it is dropped before measuring.
            if (label[0] == '\n')
                label.erase(0, 1);
            const std::size_t width = language == Language::Italian ? 34 : 40;
            ASSERT_EQ(Columns(label), width) << label;
            // ":" and the blanks around it, counted in characters.
            EXPECT_EQ(label.substr(label.size() - 3), " : ") << label;
            // In "Induttanza L               [µH] : " the text through ']' is 31 columns, which is
            // 34 - 3, leaving just " : ".
            const std::size_t bracket = label.find(']');
            if (bracket != std::string::npos) {
                EXPECT_EQ(Columns(label.substr(0, bracket + 1)), width - 3) << label;
            }
        }
    }
}

TEST(Report, EmptyItalianFormIs34Lines)
{
    MemoryLoopForm form;
    // With an empty file name the title line ends in " - " with nothing after it.
    const std::string report = BuildReport(form, Language::Italian, "");
    const std::vector<std::string> lines = Lines(report);
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "Trevalis Quadrix - Calcolo Antenne a Telaio - ");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Numero Spire                    : ");
    for (int empty : {7, 13, 16, 20, 24, 27, 31})
        EXPECT_EQ(lines[empty - 1], "") << empty;
    EXPECT_EQ(lines[10], "Capacit\xC3\xA0 avvolgimento      [pF] : ");
    EXPECT_EQ(lines[11], "Induttanza L               [\xC2\xB5H] : ");
    EXPECT_EQ(lines[33], "Fattore di merito reale      Q  : ");
}

TEST(Report, EnglishFaceKeepsTheTitleAndPositions)
{
    MemoryLoopForm form;
    // The value set here must come out after the English label on lines[24].
    form.SetText(IDC_CMIN, "10");
    const std::vector<std::string> lines = Lines(BuildReport(form, Language::English, "loop.txt"));
    ASSERT_EQ(lines.size(), 34u);
    EXPECT_EQ(lines[0], "Trevalis Quadrix - Calcolo Antenne a Telaio - loop.txt");
    EXPECT_EQ(lines[2], "Number of turns                       : ");
    EXPECT_EQ(lines[24], "Lowest capacitance               [pF] : 10");
    EXPECT_EQ(lines[33], "Q factor (real)                       : ");
    // Any language value other than 0 is English.
    EXPECT_EQ(BuildReport(form, LanguageOf(7), "loop.txt"), BuildReport(form, Language::English, "loop.txt"));
}

TEST(Report, FieldTextsAreCopiedAsTyped)
{
    MemoryLoopForm form;
    // Leading and trailing blanks and markup-like characters must reach the report with no
    // trimming or escaping.
    form.SetText(IDC_TURNS, "  seven <b>&amp; ");
    form.SetText(IDC_QMAX_REAL, "484.911");
    const std::vector<std::string> lines = Lines(BuildReport(form, Language::Italian, ""));
    EXPECT_EQ(lines[2], "Numero Spire                    :   seven <b>&amp; ");
    EXPECT_EQ(lines[33], "Fattore di merito reale      Q  : 484.911");
}

} // namespace
} // namespace quadrix
