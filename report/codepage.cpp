// SPDX-License-Identifier: GPL-3.0-or-later
#include "codepage.h"

#include <array>
#include <cstdint>

namespace quadrix {

namespace {

// Code points of the bytes 0x80 to 0x9F. The undefined ones map to the C1
// control of the same number; 0xA0 to 0xFF are U+00A0 to U+00FF.
constexpr std::array<char32_t, 32> kHigh{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
}};

// Bytes below 0x80 and from 0xA0 up have the same number as their code point, so only 0x80 to 0x9F
// need the table; for example 0x80 gives U+20AC and 0xE9 gives U+00E9.
char32_t CodePointOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

// The byte of a code point, or -1 when Windows-1252 has none.
int ByteOf(char32_t cp)
{
    // These are the same two ranges in reverse; anything else must be one of the 32 table entries,
    // searched in order, so U+0081 comes back as byte 0x81.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

// One to three bytes are enough, because no value that CodePointOf returns exceeds U+FFFF; for
// example U+20AC gives E2 82 AC.
void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The length and the smallest code point of a well-formed sequence.
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t least = 0;
        // C0 and C1 could only start overlong two-byte forms, and F5 up would exceed U+10FFFF, so
        // these leads keep length 0 and are rejected below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            least = 0x10000;
        }
        bool ok = length != 0 && i + length <= utf8.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates; for example E0 80 80
        // decodes to 0, which is below the least value 0x800.
        if (ok && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        // Only the lead byte is consumed, so each following byte is examined again on its own, and
        // each stray continuation byte becomes its own "?".
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        // A well-formed character outside Windows-1252, such as any four-byte one, becomes a
        // single "?" for its whole sequence.
        const int byte = ByteOf(cp);
        out += byte < 0 ? '?' : static_cast<char>(byte);
        i += length;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        AppendUtf8(out, CodePointOf(static_cast<unsigned char>(c)));
    return out;
}

} // namespace quadrix
