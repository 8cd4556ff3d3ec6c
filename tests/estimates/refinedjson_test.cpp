// SPDX-License-Identifier: GPL-3.0-or-later
// The refined figures as JSON: locale-free shortest numbers that read back
// exactly, null where a value is not finite, every key once.
#include "estimates/refinedjson.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

namespace quadrix {
namespace {

TEST(RefinedJson, NumbersReadBackExactlyWhateverTheLocale)
{
    // The Italian locale writes a comma as its decimal separator, so every expected text below
    // with a "." checks that JsonNumber ignores the C locale; if that locale is not installed,
    // setlocale fails and the checks run under the locale already set.
    std::setlocale(LC_ALL, "it_IT.UTF-8");
    // Negative zero prints as plain "0", and NaN and both infinities print as JSON null; small
    // values take exponent form with a two-digit exponent, as in 1.23e-07.
    const std::pair<double, const char *> cases[] = {
        {1.5, "1.5"},
        {114.39, "114.39"},
        {0.1, "0.1"},
        {-2.0, "-2"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.23e-7, "1.23e-07"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(JsonNumber(value), text) << value;
    // These values have no short decimal form, and 4.9e-324 is the smallest subnormal double;
    // std::from_chars parses without any locale, and exact equality proves the text keeps every
    // bit.
    for (double value : {1.0 / 3.0, 3.141592653589793, 6.02214076e23, 4.9e-324}) {
        const std::string text = JsonNumber(value);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, value) << text;
    }
    // Restores the C locale so later tests in the same process do not run with a comma decimal
    // point.
    std::setlocale(LC_ALL, "C");
}

TEST(RefinedJson, EveryKeyOnceAndNullForMissingValues)
{
    physics::RefinedFigures f;
    f.inductanceUH = 120.5;
    f.selfCapacitancePF = std::numeric_limits<double>::quiet_NaN();
    f.lowest.capacitancePF = 360;
    f.highest.capacitancePF = 10;
    f.highest.smallLoop = false;
    // The figures not set above keep their defaults, which is why "inductance_hf_uH" is expected
    // to be 0.
    const std::string json = RefinedJson(f);
    const auto count = [&json](const std::string &s) {
        std::size_t n = 0;
        // Searching again from at + 1 also counts overlapping matches, so a key written twice
        // cannot hide.
        for (std::size_t at = json.find(s); at != std::string::npos; at = json.find(s, at + 1))
            ++n;
        return n;
    };
    // Two "capacitance_pF" values each found once show that the lowest and highest objects carry
    // their own figures.
    for (const char *key : {"\"inductance_uH\": 120.5", "\"inductance_hf_uH\": 0", "\"self_capacitance_pF\": null",
                            "\"self_resonance_kHz\"", "\"wire_length_m\"", "\"dc_resistance_ohm\"", "\"lowest\": {",
                            "\"highest\": {", "\"capacitance_pF\": 360", "\"capacitance_pF\": 10"})
        EXPECT_EQ(count(key), 1u) << key;
    // Each of these keys appears exactly twice, once inside each of the two range-end objects.
    for (const char *key : {"\"frequency_kHz\"", "\"ac_resistance_ohm\"", "\"radiation_resistance_ohm\"", "\"q\"",
                            "\"bandwidth_kHz\"", "\"small_loop\""})
        EXPECT_EQ(count(key), 2u) << key;
    EXPECT_EQ(count("\"small_loop\": false"), 1u);
    EXPECT_EQ(count("\"warnings\": []"), 1u);
    // A rough check that every object opened is closed; no brace is expected inside a string
    // value.
    EXPECT_EQ(count("{"), count("}"));
}

// The warnings are a list of plain sentences, one JSON string each.
TEST(RefinedJson, WarningsAreAListOfSentences)
{
    physics::RefinedFigures f;
    f.warnings = {{physics::RefinedWarning::Kind::NotSmallLoop, 2866.2, 0.2034},
                  {physics::RefinedWarning::Kind::NearSelfResonance, 2866.2, 0.782}};
    const std::string json = RefinedJson(f);
    // The exact indentation is checked; 2866.2 kHz prints as 2866, a ratio of 0.2034 as 0.20, and
    // 0.782 as 78 %.
    EXPECT_NE(json.find("  \"warnings\": [\n    \"At 2866 kHz the whole wire is 0.20 wavelength long, more than a "
                        "tenth: the small-loop radiation resistance no longer holds.\",\n    \"The top of the range, "
                        "2866 kHz, is 78 % of the self-resonance"),
              std::string::npos)
        << json;
    // The output ends by closing the warnings list and then the object, so warnings are the last
    // key.
    EXPECT_EQ(json.substr(json.size() - 6), "  ]\n}\n");
}

} // namespace
} // namespace quadrix
