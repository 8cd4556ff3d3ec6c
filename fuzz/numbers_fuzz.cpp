// SPDX-License-Identifier: GPL-3.0-or-later
// The number rules against a plain model of them written here: the model
// finds the number's text by the rule's grammar, character by character,
// and has the C library's strtod give its value (this program runs in the
// "C" locale); the whole-number model adds digits in 64 bits.
#include "calc/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// Leading white space, sign, digits with at most one ".", at least one digit,
// then an exponent only when a digit follows its "e" (and sign).
double ModelNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && Digit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && Digit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && Digit(text[j])) {
            while (j < text.size() && Digit(text[j]))
                ++j;
            i = j;
        }
    }
    const std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

// Leading blanks, an optional "-", digits; outside 32 bits, or no digit, 0.
int ModelInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative)
        ++i;
    if (i >= text.size() || !Digit(text[i]))
        return 0;
    std::int64_t value = 0;
    for (; i < text.size() && Digit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > (std::int64_t(1) << 32))
            return 0;
    }
    if (negative)
        value = -value;
    if (value > 2147483647 || value < -2147483647 - 1)
        return 0;
    return static_cast<int>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const double value = quadrix::ParseNumber(text);
    const double model = ModelNumber(text);
    Check(value == model && std::signbit(value) == std::signbit(model));

    Check(quadrix::ParseInt(text) == ModelInt(text));

    // A finite number written with three decimals reads back as itself
    // rounded to those decimals: within half a thousandth, or exactly a
    // neighbour of it where the decimal digits run out.
    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        const std::string written = quadrix::FormatFixed(value, 3);
        const double back = quadrix::ParseNumber(written);
        Check(std::fabs(back - value) <= 0.0005 * (1 + 1e-9) + std::fabs(value) * 1e-15);
    }
    return 0;
}
