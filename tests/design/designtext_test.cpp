// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/designtext.h"

#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quadrix::design
{
namespace
{

TEST(DesignText, InputTextsReadBackToTheSameNumbers)
{
    // The texts must parse back to exactly the same doubles, so a design written into the form is
    // the geometry that was found, 1.628 included.
    const Geometry g{27, 32.5, 8.2, 1.628};
    const std::vector<std::string> texts = InputTexts(g, 365, 12.5);
    EXPECT_EQ(texts, (std::vector<std::string>{"27", "32.5", "8.2", "1.628", "365", "12.5"}));
    EXPECT_EQ(ParseNumber(texts[1]), g.edgeCm);
    EXPECT_EQ(ParseNumber(texts[2]), g.spacingMm);
    EXPECT_EQ(ParseNumber(texts[3]), g.wireMm);
}

TEST(DesignText, ShortNumbers)
{
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {{365, 3, "365"},   {0.5, 1, "0.5"},  {-0.0001, 2, "0"},
                 {1700, 0, "1700"}, {2.06, 1, "2.1"}, {NAN, 1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ShortNumber(c.value, c.decimals), c.text) << c.value;
}

TEST(DesignText, RankingKeysRoundTrip)
{
    for (Ranking r : kRankings) {
        Ranking back = Ranking::SignalMid;
        EXPECT_TRUE(RankingFromKey(RankingKey(r), &back));
        EXPECT_EQ(back, r);
        EXPECT_FALSE(RankingText(r, Language::Italian).empty());
        EXPECT_NE(RankingText(r, Language::Italian), RankingText(r, Language::English));
    }
    // A key that does not match leaves the output untouched, and matching goes by case, so
    // "Signal" is refused.
    Ranking r = Ranking::SmallestEdge;
    EXPECT_FALSE(RankingFromKey("Signal", &r));
    EXPECT_EQ(r, Ranking::SmallestEdge);
}

TEST(DesignText, TableHasAHeaderAndALinePerDesign)
{
    Design d;
    d.geometry = {9, 26.5, 8.2, 1.628};
    d.gauge = "AWG 14";
    d.refined.lowest.frequencyKHz = 2024.4;
    d.refined.highest.frequencyKHz = 5390.2;
    d.calcLoKHz = NAN;
    // Two designs give a header plus two lines, three newlines; the refined range is rounded to
    // whole kHz, 2024.4 to 2024 and 5390.2 to 5390, joined by an en dash.
    const std::string table = DesignTable({d, d});
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
    EXPECT_NE(table.find("2024–5390"), std::string::npos);
    EXPECT_NE(table.find("AWG 14"), std::string::npos);
}

} // namespace
} // namespace quadrix::design
