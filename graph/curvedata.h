// SPDX-License-Identifier: GPL-3.0-or-later
// The 101 sample points of the tuning curve, as the paint takes them, and
// their export as CSV text.
#pragma once

#include <functional>
#include <string>

namespace quadrix {

class LoopForm;

inline constexpr int kCurveSegments = 100;

// Calls point(n, C, f) for n = 0 .. 100 while it returns true: C runs from
// cmin in steps of (cmax - cmin) / 100, accumulated by repeated addition,
// and f = FrequencyForCapacitance(C). Capacitances in farads, frequencies in
// hertz.
void ForEachCurvePoint(const LoopForm &form, double cmin, double cmax,
                       const std::function<bool(int n, double capacitance, double frequency)> &point);

// "capacitance [pF],frequency [kHz],Q" and one line per curve point from
// IDC_CMIN to IDC_CMAX, "." as the decimal point, "\n" line ends. Q is the
// theoretical Q at that frequency. When the graph draws no curve (its range
// fails the guard) there is the header line alone.
std::string CurveCsv(const LoopForm &form);

} // namespace quadrix
