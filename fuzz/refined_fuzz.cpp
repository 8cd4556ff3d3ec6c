// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model from any six field texts, as the window and quadrix-cli
// run it: the six inputs are filled in, the loop calculations run, and when
// the model takes the loop its figures and tuning curve are computed and
// composed into the window's rows (both languages) and the JSON of
// --refined. Every run must end within libFuzzer's -timeout, and no shown
// figure may read "nan" or "inf". The input is the six texts separated by
// "\n" (a missing one is empty).
#include "calc/loopcalc.h"
#include "calc/loopform.h"
#include "estimates/estimates.h"
#include "estimates/refinedjson.h"
#include "estimates/refinedtable.h"
#include "physics/refined.h"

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

// Whether a shown text holds a figure that is not a number.
bool ShowsNonFinite(std::string_view text)
{
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string lower(text.substr(i, 3));
        for (char &c : lower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "nan" || lower == "inf")
            return true;
    }
    return false;
}

// The values of a JSON text (what follows each ":"), without the keys,
// whose words may hold any letters.
void CheckJsonValues(const std::string &json)
{
    for (std::size_t colon = json.find(':'); colon != std::string::npos; colon = json.find(':', colon + 1)) {
        const std::size_t end = json.find_first_of(",\n}", colon);
        Check(!ShowsNonFinite(std::string_view(json).substr(colon + 1, end - colon - 1)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quadrix;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    MemoryLoopForm form;
    const int ids[] = {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN};
    std::size_t at = 0;
    for (const int id : ids) {
        const std::size_t end = at <= input.size() ? input.find('\n', at) : std::string_view::npos;
        form.SetText(id, at <= input.size() ? std::string(input.substr(at, end - at)) : std::string());
        at = end == std::string_view::npos ? input.size() + 1 : end + 1;
    }
    CalcInductance(form);
    CalcFrequency(form, true);
    CalcFrequency(form, false);

    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(form);
    RefinedResult result;
    if (inputs) {
        result = ComputeRefinedResult(*inputs);
        Check(!result.cancelled);
        CheckJsonValues(RefinedJson(result.figures));
    }
    for (const Language language : {Language::Italian, Language::English}) {
        for (const RefinedRow &row : BuildRefinedRows(form, inputs ? &result.figures : nullptr, language)) {
            Check(!ShowsNonFinite(row.standard));
            Check(!ShowsNonFinite(row.refined));
            Check(!ShowsNonFinite(row.difference));
        }
    }
    return 0;
}
