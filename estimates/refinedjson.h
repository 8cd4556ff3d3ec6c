// SPDX-License-Identifier: GPL-3.0-or-later
// The refined figures as one JSON object, for the command line and for other
// programs: numbers in the shortest form that reads back to the same double,
// "." as decimal point whatever the locale, null for a value that is not
// finite.
#pragma once

#include "physics/refined.h"

#include <string>
#include <utility>
#include <vector>

namespace quadrix {

// One JSON number (or null).
std::string JsonNumber(double value);

// The object, pretty-printed over several lines, ending with a line feed:
//   inductance_uH, inductance_hf_uH, self_capacitance_pF, self_resonance_kHz,
//   wire_length_m, dc_resistance_ohm, and the objects lowest (at the highest
//   capacitance) and highest (at the lowest capacitance), each with
//   capacitance_pF, frequency_kHz, ac_resistance_ohm, radiation_resistance_ohm,
//   q, bandwidth_kHz and small_loop (whether the radiation resistance holds).
std::string RefinedJson(const physics::RefinedFigures &figures);

// Members added after the others: at the end of the lowest and highest
// objects, and at the end of the whole object (values as JSON texts).
struct JsonMore {
    std::vector<std::pair<std::string, std::string>> lowest, highest, object;
};
std::string RefinedJson(const physics::RefinedFigures &figures, const JsonMore &more);

} // namespace quadrix
