// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/circuitjson.h"

#include "estimates/refinedjson.h"

#include <cmath>
#include <limits>

namespace quadrix {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One end of the band as JSON members; the matching turns are added only when the circuit has a
// coupling winding.
std::vector<std::pair<std::string, std::string>> End(const physics::CircuitPoint &p, bool coupled)
{
    std::vector<std::pair<std::string, std::string>> members{
        {"capacitor_loss_ohm", JsonNumber(p.capacitorLossOhm)},
        {"q_loaded", JsonNumber(p.qLoaded)},
        {"bandwidth_loaded_kHz", JsonNumber(p.bandwidthLoadedKHz)},
        {"effective_height_m", JsonNumber(p.effectiveHeightM)},
        {"receiver_uV_at_1uV_per_m", JsonNumber(p.receiverMicrovoltsPerMicrovoltPerMetre)},
    };
    if (coupled)
        members.emplace_back("coupling_match_turns", JsonNumber(p.matchingTurns));
    return members;
}

} // namespace

std::string CircuitJson(const physics::CircuitFigures &figures, const physics::CircuitInputs &circuit)
{
    // With the default circuit, the output is exactly the refined figures' JSON, with no per-end
    // members.
    if (circuit.Defaults())
        return RefinedJson(figures.refined);
    JsonMore more;
    const bool coupled = circuit.couplingTurns > 0;
    more.lowest = End(figures.lowest, coupled);
    more.highest = End(figures.highest, coupled);
    return RefinedJson(figures.refined, more);
}

// The first parallel resonance with a positive frequency is used; the `!(… > 0)` test also skips a
// NaN frequency. Returns none when there is no such resonance.
std::optional<MeasuredTank> CompareMeasured(const physics::LoopModel &model,
                                            const std::vector<measure::Resonance> &resonances, double capacitorPF)
{
    for (const measure::Resonance &r : resonances) {
        if (r.kind != measure::ResonanceKind::Parallel || !(r.frequencyHz > 0))
            continue;
        MeasuredTank t;
        t.frequencyHz = r.frequencyHz;
        t.capacitorPF = capacitorPF;
        const double w = 2 * kPi * r.frequencyHz;
        // The total tank capacitance is C = 1/(ω²L), with the model's inductance at that
        // frequency. For example, 1 MHz and 100 µH give ω² ≈ 3.948e13, ω²L ≈ 3.948e9, so about 253
        // pF.
        t.totalCapacitancePF = 1e12 / (w * w * model.InductanceH(r.frequencyHz));
        t.selfCapacitancePF = model.SelfCapacitanceF() * 1e12;
        // With a known capacitor, what is left after it and the model's own capacitance is counted
        // as stray. With none, the whole total is taken as the loop's measured own capacitance.
        if (capacitorPF > 0) {
            t.measuredSelfCapacitancePF = kNaN;
            t.strayCapacitancePF = t.totalCapacitancePF - capacitorPF - t.selfCapacitancePF;
        } else {
            t.measuredSelfCapacitancePF = t.totalCapacitancePF;
            t.strayCapacitancePF = kNaN;
        }
        return t;
    }
    return std::nullopt;
}

std::string MeasuredJson(const std::vector<measure::Resonance> &resonances, const MeasuredTank *tank)
{
    std::string out = "{\n  \"resonances\": [";
    for (std::size_t i = 0; i < resonances.size(); ++i) {
        const measure::Resonance &r = resonances[i];
        // The separator goes before each element after the first, so the list has no trailing
        // comma.
        out += i == 0 ? "\n" : ",\n";
        out += std::string("    {\n      \"kind\": \"") + measure::KindName(r.kind) + "\",\n";
        out += "      \"frequency_kHz\": " + JsonNumber(r.frequencyHz / 1000) + ",\n";
        out += "      \"resistance_ohm\": " + JsonNumber(r.resistanceOhm) + ",\n";
        out += "      \"q\": " + JsonNumber(r.q) + ",\n";
        out += std::string("      \"q_from\": \"") + measure::QSourceName(r.qFrom) + "\",\n";
        out += "      \"q_slope\": " + JsonNumber(r.qSlope) + "\n    }";
    }
    // An empty list closes at once as "[]".
    out += resonances.empty() ? "]" : "\n  ]";
    if (tank) {
        out += ",\n  \"loop\": {\n";
        out += "    \"frequency_kHz\": " + JsonNumber(tank->frequencyHz / 1000) + ",\n";
        out += "    \"capacitor_pF\": " + JsonNumber(tank->capacitorPF) + ",\n";
        out += "    \"total_capacitance_pF\": " + JsonNumber(tank->totalCapacitancePF) + ",\n";
        out += "    \"self_capacitance_pF\": " + JsonNumber(tank->selfCapacitancePF) + ",\n";
        // The loop object's last member depends on whether a capacitor was given. It has no comma
        // after it, matching the field CompareMeasured filled.
        if (tank->capacitorPF > 0)
            out += "    \"stray_capacitance_pF\": " + JsonNumber(tank->strayCapacitancePF) + "\n";
        else
            out += "    \"measured_self_capacitance_pF\": " + JsonNumber(tank->measuredSelfCapacitancePF) + "\n";
        out += "  }";
    }
    return out + "\n}\n";
}

} // namespace quadrix
