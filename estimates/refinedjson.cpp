// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/refinedjson.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace quadrix {

// NaN and the infinities have no JSON form and become null. std::to_chars with no format gives the
// shortest text that reads back to the same double, with "." whatever the locale: 0.1 gives "0.1",
// 1e300 gives "1e+300".
std::string JsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (value == 0.0)
        return "0"; // also for -0, which JSON readers need not keep
    // 64 characters hold any double's shortest form; should the conversion fail anyway, the value
    // is written as null instead of as partial text.
    char buffer[64];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (r.ec != std::errc())
        return "null";
    return std::string(buffer, r.ptr);
}

namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// Values are already JSON text and are inserted unchanged. Members go two spaces deeper than
// indent, which is the closing brace's indentation. Every member but the last gets a comma; an
// empty list gives "{\n" followed by indent and "}".
std::string Object(const Members &members, const std::string &indent)
{
    std::string out = "{\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += indent + "  \"" + members[i].first + "\": " + members[i].second;
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    return out + indent + "}";
}

// The fixed members come first and the caller's extras are appended after them; the "  " indent
// nests the object one level inside the top-level object.
std::string Point(const physics::TuningPoint &p, const Members &more)
{
    Members members{{"capacitance_pF", JsonNumber(p.capacitancePF)},
                    {"frequency_kHz", JsonNumber(p.frequencyKHz)},
                    {"ac_resistance_ohm", JsonNumber(p.acResistanceOhm)},
                    {"radiation_resistance_ohm", JsonNumber(p.radiationResistanceOhm)},
                    {"q", JsonNumber(p.q)},
                    {"bandwidth_kHz", JsonNumber(p.bandwidthKHz)},
                    {"small_loop", p.smallLoop ? "true" : "false"}};
    members.insert(members.end(), more.begin(), more.end());
    return Object(members, "  ");
}

// A JSON string of plain text: quotes, backslashes and control characters
// escaped.
std::string JsonString(const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// An empty list stays on one line as "[]". Otherwise each string sits on its own line at four
// spaces, and the closing bracket sits at two, matching a member of the top-level object.
std::string Warnings(const std::vector<physics::RefinedWarning> &warnings)
{
    if (warnings.empty())
        return "[]";
    std::string out = "[\n";
    for (std::size_t i = 0; i < warnings.size(); ++i)
        out += "    " + JsonString(physics::WarningText(warnings[i])) + (i + 1 < warnings.size() ? ",\n" : "\n");
    return out + "  ]";
}

} // namespace

// The same object with no extra members.
std::string RefinedJson(const physics::RefinedFigures &f) { return RefinedJson(f, {}); }

// Members appear in this fixed order, with more.object appended last. The object is written at
// indent "" and closed with a line feed.
std::string RefinedJson(const physics::RefinedFigures &f, const JsonMore &more)
{
    Members members{{"inductance_uH", JsonNumber(f.inductanceUH)},
                    {"inductance_hf_uH", JsonNumber(f.inductanceHfUH)},
                    {"self_capacitance_pF", JsonNumber(f.selfCapacitancePF)},
                    {"self_resonance_kHz", JsonNumber(f.selfResonanceKHz)},
                    {"wire_length_m", JsonNumber(f.wireLengthM)},
                    {"dc_resistance_ohm", JsonNumber(f.dcResistanceOhm)},
                    {"lowest", Point(f.lowest, more.lowest)},
                    {"highest", Point(f.highest, more.highest)},
                    {"warnings", Warnings(f.warnings)}};
    members.insert(members.end(), more.object.begin(), more.object.end());
    return Object(members, "") + "\n";
}

} // namespace quadrix
