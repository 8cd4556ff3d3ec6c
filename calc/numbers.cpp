// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace quadrix {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Scans the text by hand to find where the number rule ends, then hands only that span, without
// its sign, to std::from_chars, which never consults the locale.
double ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        // from_chars accepts no '+', so both signs are taken here and applied at the end; "-0"
        // thus gives a negative zero.
        negative = text[i] == '-';
        ++i;
    }

    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    // Decimal order of magnitude of the first non-zero digit, relative to the
    // decimal point; only used to tell an overflow from an underflow.
    long long firstNonZero = 0;
    bool seenNonZero = false;
    long long position = 0; // digits before the point counted so far
    while (i < n && IsDigit(text[i])) {
        if (!seenNonZero && text[i] != '0') {
            seenNonZero = true;
            // For "120.5", firstNonZero stays 0 and integerDigits becomes 3.
            firstNonZero = position;
        }
        ++position;
        ++digits;
        ++i;
    }
    const long long integerDigits = position;
    if (i < n && text[i] == '.') {
        ++i;
        long long fraction = 0;
        while (i < n && IsDigit(text[i])) {
            if (!seenNonZero && text[i] != '0') {
                seenNonZero = true;
                // For "0.004" this gives 1 + 2 = 3, the place of the '4' counted from the first
                // integer digit.
                firstNonZero = integerDigits + fraction;
            }
            ++fraction;
            ++digits;
            ++i;
        }
    }
    // No digit at all, as in ".", "-" or "e5", reads as 0 whatever follows.
    if (digits == 0)
        return 0.0;
    // end moves past an exponent only when that exponent has digits, so "5e" and "5e+" read as 5.
    std::size_t end = i;

    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) {
                // Accumulation stops once the exponent reaches 1e8, so the long long cannot
                // overflow on a long run of digits; such an exponent is far outside a double's
                // range either way, and only its sign and size matter for the order below.
                if (exponent < 100000000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
            end = j;
        }
    }

    const double sign = negative ? -1.0 : 1.0;
    // An all-zero mantissa returns here, so "0e999999" gives a zero instead of reaching the
    // out-of-range branch.
    if (!seenNonZero)
        return sign * 0.0;

    // from_chars takes no "+" of its own; the sign is applied afterwards.
    double value = 0.0;
    const char *first = text.data() + mantissaStart;
    const char *last = text.data() + end;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Magnitude of the number: 10^(order) with order the position of the
        // first non-zero digit relative to the decimal point plus the exponent.
        const long long order = (integerDigits - firstNonZero) + exponent;
        if (order > 0)
            return sign * std::numeric_limits<double>::infinity();
        return sign * 0.0;
    }
    // Any other failure of from_chars reads as 0.
    if (result.ec != std::errc())
        return 0.0;
    return sign * value;
}

// Stricter than ParseNumber: no blanks, an "e" must have digits and nothing may follow, so "5e"
// and "5 " are refused while "5." and ".5" pass.
bool IsNumberText(std::string_view w)
{
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < w.size() && IsDigit(w[i]))
        ++i, ++digits;
    if (i < w.size() && w[i] == '.') {
        ++i;
        while (i < w.size() && IsDigit(w[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < w.size() && IsDigit(w[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return false;
    }
    return i == w.size();
}

int ParseInt(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Only spaces are skipped and only '-' is a sign: "\t5" and "+5" both give 0.
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= n || !IsDigit(text[i]))
        return 0;
    std::int64_t value = 0;
    // A negative number may reach 2147483648, the magnitude of INT_MIN.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    while (i < n && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        // Returning as soon as the limit is passed keeps the int64 far from overflow; "2147483648"
        // gives 0, "-2147483648" gives INT_MIN.
        if (value > limit)
            return 0;
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return {};
    // Enough for the largest double in fixed notation (309 digits) plus sign,
    // point and the decimals asked for.
    char buffer[400];
    // With a precision, to_chars rounds as printf("%.*f") does in the C locale; the fixed-notation
    // digits of any finite double fit the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

} // namespace quadrix
