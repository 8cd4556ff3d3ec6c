// SPDX-License-Identifier: GPL-3.0-or-later
#include "staleness.h"

#include "fields.h"

#include <algorithm>

namespace quadrix {

const std::array<CalculationFields, 3> &TrackedCalculations()
{
    // Built once; the rows must follow the enum's values, since Computed and IsStale index this
    // array by static_cast<int>(calculation).
    static const std::array<CalculationFields, 3> calculations{{
        {Calculation::Coil,
         {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER},
         {IDC_INDUCTANCE, IDC_WIRE_LENGTH, IDC_WINDING_WIDTH, IDC_WINDING_CAP, IDC_WINDING_RES}},
        {Calculation::LowEnd,
         {IDC_INDUCTANCE, IDC_WINDING_CAP, IDC_WINDING_RES, IDC_CMAX},
         {IDC_FMIN, IDC_WLMIN, IDC_QMIN, IDC_FMIN_REAL, IDC_WLMIN_REAL, IDC_QMIN_REAL, IDC_CMAX_TOTAL}},
        {Calculation::HighEnd,
         {IDC_INDUCTANCE, IDC_WINDING_CAP, IDC_WINDING_RES, IDC_CMIN},
         {IDC_FMAX, IDC_WLMAX, IDC_QMAX, IDC_FMAX_REAL, IDC_WLMAX_REAL, IDC_QMAX_REAL, IDC_CMIN_TOTAL}},
    }};
    return calculations;
}

void StaleTracker::Observe(int id, const std::string &text, double value)
{
    // operator[] creates the entry on the first observation of a field.
    Field &field = m_fields[id];
    field.text = text;
    field.value = value;
}

const StaleTracker::Field *StaleTracker::Current(int id) const
{
    const auto it = m_fields.find(id);
    // Null for a field never observed; callers take that as empty text and value 0.
    return it == m_fields.end() ? nullptr : &it->second;
}

void StaleTracker::Computed(Calculation calculation)
{
    const CalculationFields &fields = TrackedCalculations()[static_cast<int>(calculation)];
    Snapshot &snapshot = m_snapshots[static_cast<int>(calculation)];
    // The old snapshot is replaced whole; inputs keep values and results keep texts, so the fields
    // must be observed before this call or they are recorded as 0 and empty.
    snapshot = Snapshot();
    snapshot.taken = true;
    for (int id : fields.inputs) {
        const Field *field = Current(id);
        snapshot.inputs[id] = field ? field->value : 0.0;
    }
    for (int id : fields.results) {
        const Field *field = Current(id);
        snapshot.results[id] = field ? field->text : std::string();
    }
}

void StaleTracker::Reset() { m_snapshots = {}; }

bool StaleTracker::ShowsResultOf(Calculation calculation, int id) const
{
    const Snapshot &snapshot = m_snapshots[static_cast<int>(calculation)];
    if (!snapshot.taken)
        return false;
    const auto written = snapshot.results.find(id);
    if (written == snapshot.results.end())
        return false;
    const Field *field = Current(id);
    // Text, not value, decides here: a written "76.000" retyped as "76" no longer counts as the
    // result.
    return (field ? field->text : std::string()) == written->second;
}

bool StaleTracker::IsStale(Calculation calculation) const
{
    const Snapshot &snapshot = m_snapshots[static_cast<int>(calculation)];
    if (!snapshot.taken)
        return false;
    for (const auto &[id, value] : snapshot.inputs) {
        const Field *field = Current(id);
        // Equal values read the same: "76" and "76.0" give the same results.
        if ((field ? field->value : 0.0) != value)
            return true;
        // An input that is a stale result of another calculation.
        for (const CalculationFields &other : TrackedCalculations()) {
            // The recursion ends: the coil's inputs are no calculation's results, so only the two
            // ends recurse, one level deep.
            if (other.calculation != calculation && ShowsResultOf(other.calculation, id) &&
                IsStale(other.calculation))
                return true;
        }
    }
    return false;
}

std::optional<Calculation> StaleTracker::StaleResultOf(int id) const
{
    for (const CalculationFields &fields : TrackedCalculations()) {
        // Each field is in at most one results list, so the first match is the only one.
        if (ShowsResultOf(fields.calculation, id) && IsStale(fields.calculation))
            return fields.calculation;
    }
    return std::nullopt;
}

std::vector<Calculation> StaleTracker::ToRecompute(Calculation calculation) const
{
    std::vector<Calculation> order;
    // The ends read the coil's results, so a stale coil goes first; asking for the coil itself
    // gives just the coil.
    if (calculation != Calculation::Coil && IsStale(Calculation::Coil))
        order.push_back(Calculation::Coil);
    order.push_back(calculation);
    return order;
}

} // namespace quadrix
