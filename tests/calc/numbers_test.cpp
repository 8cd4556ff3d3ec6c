// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace quadrix {
namespace {

// An input text and the value ParseNumber must give for it.
struct NumberCase {
    const char *text;
    double expected;
};

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberRule, ReadsLikeTheClassicLocale)
{
    const NumberCase &c = GetParam();
    const double value = ParseNumber(c.text);
    // Infinite expectations are compared with exact equality; finite ones are compared within a
    // few ulps.
    if (std::isinf(c.expected))
        EXPECT_EQ(value, c.expected) << c.text;
    else
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
}

// Leading whitespace is skipped, and reading stops at the first character that cannot continue a
// number: "76cm" gives 76, "1e" gives 1, "1 000" gives 1. A comma, hex, and spelled-out inf or nan
// all read as 0. Overflow gives ±infinity and underflow gives 0.
INSTANTIATE_TEST_SUITE_P(Table, NumberRule,
    ::testing::Values(
        NumberCase{"", 0.0}, NumberCase{"76", 76.0}, NumberCase{" 76", 76.0},
        NumberCase{"\t\n 76", 76.0}, NumberCase{"76cm", 76.0}, NumberCase{"1e2", 100.0},
        NumberCase{"1E+2", 100.0}, NumberCase{"2.5e-1", 0.25}, NumberCase{"0,5", 0.0},
        NumberCase{"0.5", 0.5}, NumberCase{".5", 0.5}, NumberCase{"5.", 5.0},
        NumberCase{"-3.25", -3.25}, NumberCase{"+4", 4.0}, NumberCase{"1e", 1.0},
        NumberCase{"1e+", 1.0}, NumberCase{"1.5e2x", 150.0}, NumberCase{"word", 0.0},
        NumberCase{"-", 0.0}, NumberCase{".", 0.0}, NumberCase{"+.e3", 0.0},
        NumberCase{"0x1A", 0.0}, NumberCase{"inf", 0.0}, NumberCase{"nan", 0.0},
        NumberCase{"infinity", 0.0}, NumberCase{"- 5", 0.0}, NumberCase{"1 000", 1.0},
        NumberCase{"1e999", std::numeric_limits<double>::infinity()},
        NumberCase{"-1e999", -std::numeric_limits<double>::infinity()},
        NumberCase{"1e-999", 0.0}, NumberCase{"0.000e999999999999", 0.0},
        NumberCase{"1e99999999999999999999", std::numeric_limits<double>::infinity()},
        NumberCase{"0.0000000000000000000000000000000000001e37", 1.0},
        NumberCase{"123456789012345678901234567890", 1.2345678901234568e29}));

// IsNumberText accepts only a text that is one number from start to end, with no surrounding
// spaces. An overflowing "1e999" still counts as a number text.
TEST(NumberRule, WholeTextIsOneNumber)
{
    for (const char *yes : {"76", "-3.25", "+4", ".5", "5.", "1e2", "2.5E-1", "1e999"})
        EXPECT_TRUE(IsNumberText(yes)) << yes;
    for (const char *no :
         {"", " 76", "76 ", "76cm", "0,5", "1e", "1e+", ".", "-", "+.e3", "0x1A", "inf", "nan", "1 000"})
        EXPECT_FALSE(IsNumberText(no)) << no;
}

// A 5000-zero fraction underflows to 0. The smallest normal double and the largest finite double
// read back exactly.
TEST(NumberRule, ManyDigitsRoundCorrectly)
{
    std::string text = "0.";
    text += std::string(5000, '0');
    text += "1";
    EXPECT_EQ(ParseNumber(text), 0.0);
    EXPECT_EQ(ParseNumber("2.2250738585072014e-308"), 2.2250738585072014e-308);
    EXPECT_EQ(ParseNumber("1.7976931348623157e308"), 1.7976931348623157e308);
}

struct IntCase {
    const char *text;
    int expected;
};

class WholeNumberRule : public ::testing::TestWithParam<IntCase> {};

// ParseInt drops any fraction and trailing text. It reads a leading '+' as no number, and it gives
// 0 for values outside the int range rather than clamping them. "1e3" reads as 1.
TEST_P(WholeNumberRule, ReadsLikeASignedDialogInteger)
{
    EXPECT_EQ(ParseInt(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Table, WholeNumberRule,
    ::testing::Values(
        IntCase{"", 0}, IntCase{"7", 7}, IntCase{"7.5", 7}, IntCase{"12abc", 12},
        IntCase{"-3", -3}, IntCase{"  42", 42}, IntCase{"word", 0}, IntCase{"-", 0},
        IntCase{"- 3", 0}, IntCase{"+3", 0}, IntCase{"2147483647", 2147483647},
        IntCase{"2147483648", 0}, IntCase{"-2147483648", -2147483647 - 1},
        IntCase{"-2147483649", 0}, IntCase{"99999999999999999999999", 0},
        IntCase{"0007", 7}, IntCase{"1e3", 1}));

struct FormatCase {
    double value;
    const char *expected;
};

class ResultRule : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ResultRule, WritesThreeDecimals)
{
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().expected);
}

// Results are written in fixed notation with three decimals, and negative zero keeps its sign
// ("-0.000"). Infinities and NaN become empty text. The two 1234567.89 rows pin which way the
// third decimal rounds.
INSTANTIATE_TEST_SUITE_P(Table, ResultRule,
    ::testing::Values(
        FormatCase{0.5, "0.500"}, FormatCase{2.0 / 3.0, "0.667"}, FormatCase{0.0004, "0.000"},
        FormatCase{-0.0004, "-0.000"}, FormatCase{2.0, "2.000"}, FormatCase{0.0, "0.000"},
        FormatCase{1234567.8916, "1234567.892"}, FormatCase{1234567.8915, "1234567.891"}, FormatCase{1e20, "100000000000000000000.000"},
        FormatCase{0.0005, "0.001"}, FormatCase{0.0015, "0.002"}, FormatCase{2.0005, "2.001"},
        FormatCase{std::numeric_limits<double>::infinity(), ""},
        FormatCase{-std::numeric_limits<double>::infinity(), ""},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), ""}));

// The largest double has 309 integer digits; with ".000" that makes 313 characters, and no
// exponent form is used.
TEST(ResultRule, LargestDoubleIsWrittenInFull)
{
    const std::string text = FormatResult(std::numeric_limits<double>::max());
    EXPECT_EQ(text.size(), 309u + 4u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

TEST(ResultRule, IgnoresTheUserLocale)
{
    // A comma locale must not change reading or writing.
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // The saved name is restored at the end. If neither comma locale exists, the locale was never
    // changed.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    EXPECT_EQ(FormatResult(0.5), "0.500");
    EXPECT_EQ(ParseNumber("0.5"), 0.5);
    EXPECT_EQ(ParseNumber("0,5"), 0.0);
    std::setlocale(LC_ALL, saved.c_str());
}

// Ties go to the even neighbour: 44.5 gives 44 and 45.5 gives 46. A small negative value keeps its
// minus sign.
TEST(FixedFormat, ZeroDecimals)
{
    EXPECT_EQ(FormatFixed(360.0, 0), "360");
    EXPECT_EQ(FormatFixed(44.5, 0), "44");
    EXPECT_EQ(FormatFixed(45.5, 0), "46");
    EXPECT_EQ(FormatFixed(-0.4, 0), "-0");
}

} // namespace
} // namespace quadrix
