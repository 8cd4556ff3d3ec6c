// SPDX-License-Identifier: GPL-3.0-or-later
// Locale-free reading and writing of the numbers held in the fields.
//
// The user's locale never changes how a field reads or writes: "." is always
// the decimal point, a comma ends a number, and hex, "inf" and "nan" are not
// numbers at all.
#pragma once

#include <string>
#include <string_view>

namespace quadrix {

// The number rule: leading white space skipped, then an optional sign, decimal
// digits with an optional "." and an optional exponent. Parsing stops at the
// first character that does not fit; text that does not start with a number
// gives 0. A magnitude too large for a double gives an infinity of that sign,
// one too small gives a zero of that sign.
double ParseNumber(std::string_view text);

// Whether the whole text is one number by the number rule: an optional sign,
// digits with an optional ".", an optional exponent, no blanks around and
// nothing after.
bool IsNumberText(std::string_view text);

// The whole-number rule: leading blanks skipped, an optional "-", then decimal
// digits up to the first non-digit. No digit, or a value outside the signed
// 32-bit range, gives 0.
int ParseInt(std::string_view text);

// Fixed-point notation with the given number of decimals, rounded to nearest,
// "." as decimal point, no grouping, no exponent ("%.3lf" for decimals = 3).
// A value that is not finite gives the empty string: it cannot be shown.
std::string FormatFixed(double value, int decimals);

// The result rule: FormatFixed with three decimals.
inline std::string FormatResult(double value) { return FormatFixed(value, 3); }

} // namespace quadrix
