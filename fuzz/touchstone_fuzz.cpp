// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the Touchstone reader, in pieces of varying size,
// then looks for resonances in what it read, and checks what must hold
// whatever the file holds.
#include "measure/resonance.h"
#include "measure/touchstone.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace quadrix::measure;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;

    TouchstoneReader reader;
    for (std::size_t at = 0; at < size; at += piece) {
        if (!reader.Feed(text.substr(at, piece)))
            break;
    }
    const TouchstoneResult result = reader.Finish();
    const std::string message = TouchstoneMessage(result, "fuzz.s1p");
    Check(result.ok == message.empty());
    Check(result.ok ? result.problem.empty() && result.line == 0 && !result.points.empty()
                    : !result.problem.empty() && result.points.empty() && result.line >= 0);
    Check(result.points.size() <= kTouchstonePointLimit);

    // The same bytes in one piece give the same outcome.
    const TouchstoneResult whole = ReadTouchstone(text);
    Check(whole.ok == result.ok && whole.line == result.line && whole.problem == result.problem &&
          whole.points.size() == result.points.size());

    if (!result.ok)
        return 0;
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        const ImpedancePoint &p = result.points[i];
        Check(std::isfinite(p.frequencyHz) && std::isfinite(p.resistanceOhm) && std::isfinite(p.reactanceOhm));
        Check(i == 0 || p.frequencyHz > result.points[i - 1].frequencyHz);
    }
    // A resonance lies between the first and the last frequency.
    const double low = result.points.front().frequencyHz;
    const double high = result.points.back().frequencyHz;
    for (const Resonance &r : FindResonances(result.points)) {
        if (std::isfinite(r.frequencyHz))
            Check(r.frequencyHz >= low && r.frequencyHz <= high);
        Check(std::isnan(r.q) || r.q > 0);
    }
    return 0;
}
