// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/gauges.h"

#include <algorithm>
#include <cmath>

namespace quadrix::design
{

namespace
{

std::vector<WireSize> MakeTable()
{
    std::vector<WireSize> table;
    // AWG n: d = 0.127 mm · 92^((36 − n)/39), rounded to the micrometre.
    for (int n = 30; n >= 12; n -= 2) {
        // Example: n = 20 gives 92^(16/39) ≈ 6.393, times 127 ≈ 811.9, rounded to 812 µm, so 0.812
        // mm.
        const double d = std::round(127.0 * std::pow(92.0, (36.0 - n) / 39.0)) / 1000;
        // Only AWG 24, 20, 18 and 14 are marked preselected, which makes them DefaultWiresMm's
        // list.
        table.push_back({d, "AWG " + std::to_string(n), n == 24 || n == 20 || n == 18 || n == 14});
    }
    // SWG (BS 3737, inches converted): 30 to 12.
    const std::pair<int, double> swg[] = {{30, 0.315}, {28, 0.376}, {26, 0.457}, {24, 0.559}, {22, 0.711},
                                          {20, 0.914}, {18, 1.219}, {16, 1.626}, {14, 2.032}, {12, 2.642}};
    for (const auto &[n, d] : swg)
        table.push_back({d, "SWG " + std::to_string(n), false});
    // The stable sort keeps equal diameters in insertion order, so AWG entries stay before SWG.
    std::stable_sort(table.begin(), table.end(), [](const WireSize &a, const WireSize &b) { return a.mm < b.mm; });
    return table;
}

} // namespace

const std::vector<WireSize> &CommonWires()
{
    // Built once, on the first call; C++ makes this initialisation thread-safe.
    static const std::vector<WireSize> table = MakeTable();
    return table;
}

std::vector<double> DefaultWiresMm()
{
    std::vector<double> mm;
    for (const WireSize &w : CommonWires())
        if (w.preselected)
            mm.push_back(w.mm);
    return mm;
}

std::string GaugeName(double mm)
{
    const WireSize *best = nullptr;
    for (const WireSize &w : CommonWires())
        if (std::fabs(w.mm - mm) <= 0.005 * w.mm && (!best || std::fabs(w.mm - mm) < std::fabs(best->mm - mm)))
            best = &w;
    return best ? best->name : std::string();
}

} // namespace quadrix::design
