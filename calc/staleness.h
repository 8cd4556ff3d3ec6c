// SPDX-License-Identifier: GPL-3.0-or-later
// Which results on screen were computed from values that have changed since.
//
// Each of the three forward calculations (the coil, the lowest and the highest
// end of the tuning range) reads some fields and writes others. When it runs,
// the tracker keeps the values it read and the texts it wrote. A result is
// stale while its field still shows what the calculation wrote and one of the
// values that calculation read has changed since, or is itself a stale result
// (the range ends read the coil's inductance, capacitance and resistance).
// A result that the user or another calculation has overwritten is no longer
// that calculation's result and is never stale.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quadrix {

enum class Calculation { Coil = 0, LowEnd = 1, HighEnd = 2 };

struct CalculationFields {
    Calculation calculation;
    std::vector<int> inputs;  // fields it reads
    std::vector<int> results; // fields it writes
};

// The three calculations and their fields, as calc/loopcalc.cpp reads and
// writes them.
const std::array<CalculationFields, 3> &TrackedCalculations();

class StaleTracker {
public:
    // The field's current text and the value the calculations read from it.
    void Observe(int id, const std::string &text, double value);
    // The calculation has just run on the observed fields.
    void Computed(Calculation calculation);
    // Forgets every calculation (the report reader's reset).
    void Reset();

    bool IsStale(Calculation calculation) const;
    // The calculation whose stale result the field shows, if any.
    std::optional<Calculation> StaleResultOf(int id) const;
    // The buttons to press, in order, to bring a stale calculation's results
    // up to date: its own, after the coil's when the coil is stale too.
    std::vector<Calculation> ToRecompute(Calculation calculation) const;

private:
    struct Field {
        std::string text;
        double value = 0.0;
    };
    struct Snapshot {
        bool taken = false;
        std::map<int, double> inputs;
        std::map<int, std::string> results;
    };

    const Field *Current(int id) const;
    bool ShowsResultOf(Calculation calculation, int id) const;

    std::map<int, Field> m_fields;
    std::array<Snapshot, 3> m_snapshots;
};

} // namespace quadrix
