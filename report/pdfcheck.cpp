// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/pdfcheck.h"

#include <cstddef>

namespace quadrix {

namespace {

// These are the six PDF white-space characters, NUL included.
bool IsWhite(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void TrimEnd(std::string_view &text)
{
    while (!text.empty() && IsWhite(text.back()))
        text.remove_suffix(1);
}

} // namespace

bool PdfIsComplete(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "%PDF-")
        return false;
    std::string_view rest = bytes;
    TrimEnd(rest);
    if (!EndsWith(rest, "%%EOF"))
        return false;
    rest.remove_suffix(5);
    TrimEnd(rest);
    // The offset of the cross reference: the last number before "%%EOF".
    std::size_t digits = 0;
    // Counts the run of digits at the end; for example "startxref\n1234" gives 4 digits and then
    // the offset 1234.
    while (digits < rest.size() && IsDigit(rest[rest.size() - 1 - digits]))
        ++digits;
    // More than 18 digits could overflow size_t while the offset is built, whereas eighteen nines
    // stay below 2^64.
    if (digits == 0 || digits > 18)
        return false;
    std::size_t offset = 0;
    for (std::size_t i = rest.size() - digits; i < rest.size(); ++i)
        offset = offset * 10 + static_cast<std::size_t>(rest[i] - '0');
    rest.remove_suffix(digits);
    TrimEnd(rest);
    // The offset must fall before the "startxref" keyword, which also keeps the substr below
    // inside the bytes.
    if (!EndsWith(rest, "startxref") || offset >= rest.size())
        return false;
    const std::string_view at = bytes.substr(offset);
    if (at.substr(0, 4) == "xref")
        return true;
    // A cross-reference stream: "<number> <number> obj".
    std::size_t i = 0;
    // Needs two numbers, each followed by at least one white-space character, so "12 0 obj" passes
    // but "12 0obj" and "12 obj" do not.
    for (int number = 0; number < 2; ++number) {
        const std::size_t start = i;
        while (i < at.size() && IsDigit(at[i]))
            ++i;
        if (i == start)
            return false;
        const std::size_t gap = i;
        while (i < at.size() && IsWhite(at[i]))
            ++i;
        if (i == gap)
            return false;
    }
    return at.substr(i, 3) == "obj";
}

} // namespace quadrix
