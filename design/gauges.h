// SPDX-License-Identifier: GPL-3.0-or-later
// Common wire diameters with their gauge names: AWG (American Wire Gauge,
// ASTM B258) and SWG (the British Standard Wire Gauge, BS 3737).
#pragma once

#include <string>
#include <vector>

namespace quadrix::design
{

struct WireSize {
    double mm = 0;
    std::string name; // "AWG 20", "SWG 18"
    bool preselected = false;
};

// AWG 30 to 12 (even numbers) and SWG 30 to 12 (even numbers), by diameter.
const std::vector<WireSize> &CommonWires();

// The diameters searched when none are given: AWG 24, 20, 18 and 14.
std::vector<double> DefaultWiresMm();

// The gauge name of a diameter when it is within 0.5 % of one of the common
// wires ("AWG 20"), else empty.
std::string GaugeName(double mm);

} // namespace quadrix::design
