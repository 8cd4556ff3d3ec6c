// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit: the capacitor's share of the loss, a series
// resistance that is the same capacitor as a Q, the stray capacitance
// tuning with the capacitor, a matched receiver halving the Q, the
// effective height; and the JSON that is today's when nothing is given.
#include "estimates/circuitjson.h"
#include "estimates/refinedjson.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quadrix {
namespace {

using physics::CircuitInputs;

physics::RefinedInputs Example()
{
    physics::RefinedInputs in;
    in.loop = {7, 0.76, 0.005, 0.0005};
    in.cmaxPF = 360;
    in.cminPF = 10;
    return in;
}

TEST(Circuit, DefaultsKeepTodaysFiguresAndJson)
{
    const physics::RefinedFigures today = physics::ComputeRefined(Example());
    const physics::CircuitFigures c = physics::ComputeCircuit(Example(), {});
    EXPECT_EQ(c.refined.lowest.frequencyKHz, today.lowest.frequencyKHz);
    EXPECT_EQ(c.refined.highest.q, today.highest.q);
    EXPECT_EQ(c.lowest.qLoaded, today.lowest.q);
    EXPECT_EQ(c.lowest.capacitorLossOhm, 0);
    EXPECT_TRUE(std::isnan(c.lowest.matchingTurns));
    EXPECT_EQ(CircuitJson(c, {}), RefinedJson(today));
    EXPECT_EQ(RefinedJson(today, {}), RefinedJson(today));
}

TEST(Circuit, OnlyTheCapacitorsShareOfTheCurrentMeetsItsLoss)
{
    CircuitInputs q1000;
    q1000.capacitorQ = 1000;
    const physics::CircuitFigures c = physics::ComputeCircuit(Example(), q1000);
    const double cSelf = c.refined.selfCapacitancePF;
    for (const auto &[tuned, circuit] : {std::pair{c.refined.lowest, c.lowest}, {c.refined.highest, c.highest}}) {
        const double expected = 1 / (1 / tuned.q + (tuned.capacitancePF / (tuned.capacitancePF + cSelf)) / 1000);
        EXPECT_NEAR(circuit.qLoaded, expected, 1e-9 * expected);
        EXPECT_NEAR(circuit.bandwidthLoadedKHz, tuned.frequencyKHz / expected, 1e-9 * circuit.bandwidthLoadedKHz);
        const double w = 2 * M_PI * tuned.frequencyKHz * 1e3;
        EXPECT_NEAR(circuit.capacitorLossOhm, 1 / (w * tuned.capacitancePF * 1e-12 * 1000), 1e-12);
    }
    // The same capacitor stated as its series resistance at a frequency.
    CircuitInputs series;
    series.capacitorAtFrequencyHz = c.refined.lowest.frequencyKHz * 1e3;
    series.capacitorSeriesOhm = c.lowest.capacitorLossOhm;
    const physics::CircuitFigures s = physics::ComputeCircuit(Example(), series);
    EXPECT_NEAR(s.lowest.qLoaded, c.lowest.qLoaded, 1e-9 * c.lowest.qLoaded);
    // The resistance grows as the square root of the frequency (conductor loss).
    EXPECT_NEAR(s.highest.capacitorLossOhm / s.lowest.capacitorLossOhm,
                std::sqrt(s.refined.highest.frequencyKHz / s.refined.lowest.frequencyKHz), 1e-12);
}

TEST(Circuit, StrayCapacitanceTunesWithTheCapacitor)
{
    CircuitInputs stray;
    stray.strayPF = 25;
    const physics::CircuitFigures c = physics::ComputeCircuit(Example(), stray);
    physics::RefinedInputs bigger = Example();
    bigger.cmaxPF += 25;
    bigger.cminPF += 25;
    const physics::RefinedFigures shifted = physics::ComputeRefined(bigger);
    EXPECT_EQ(c.refined.lowest.capacitancePF, 360);
    EXPECT_EQ(c.refined.highest.frequencyKHz, shifted.highest.frequencyKHz);
    EXPECT_LT(c.refined.highest.frequencyKHz, physics::ComputeRefined(Example()).highest.frequencyKHz);
}

TEST(Circuit, AMatchedReceiverHalvesTheQ)
{
    CircuitInputs lossy;
    lossy.capacitorQ = 2000;
    const physics::CircuitFigures alone = physics::ComputeCircuit(Example(), lossy);
    const physics::LoopModel model(Example().loop);
    const double f = alone.refined.lowest.frequencyKHz * 1e3;
    const double reactance = 2 * M_PI * f * model.InductanceH(f);
    // The receiver resistance one coupling turn matches: R = ωL·Q_u/N².
    CircuitInputs coupled = lossy;
    coupled.couplingTurns = 1;
    coupled.receiverOhm = reactance * alone.lowest.qUnloaded / 49;
    const physics::CircuitFigures c = physics::ComputeCircuit(Example(), coupled);
    EXPECT_NEAR(c.lowest.matchingTurns, 1, 1e-6);
    EXPECT_NEAR(c.lowest.qLoaded, c.lowest.qUnloaded / 2, 1e-6 * c.lowest.qLoaded);
    EXPECT_NEAR(c.lowest.qUnloaded, alone.lowest.qLoaded, 1e-9 * c.lowest.qUnloaded);
    // The receiver sees 1/7 of the winding's voltage.
    EXPECT_NEAR(c.lowest.receiverMicrovoltsPerMicrovoltPerMetre,
                c.lowest.effectiveHeightM * c.lowest.qLoaded / 7, 1e-12);
}

TEST(Circuit, EffectiveHeightOfASmallLoop)
{
    const physics::CircuitFigures c = physics::ComputeCircuit(Example(), {});
    // h = 2πNA/λ: 7 turns of 0.76 m square.
    const double lambda = 299792458.0 / (c.refined.lowest.frequencyKHz * 1e3);
    EXPECT_NEAR(c.lowest.effectiveHeightM, 2 * M_PI * 7 * 0.76 * 0.76 / lambda, 1e-12);
    // No receiver: the voltage across the capacitor, Q times E·h.
    EXPECT_NEAR(c.lowest.receiverMicrovoltsPerMicrovoltPerMetre, c.lowest.effectiveHeightM * c.refined.lowest.q,
                1e-9);
}

TEST(Circuit, InputsThatAreRefused)
{
    const struct {
        CircuitInputs in;
        const char *why;
    } cases[] = {
        {{-1, 0, 0, 0, 0, 50}, "Q must be a positive"},
        {{0, 1, 0, 0, 0, 50}, "needs the positive frequency"},
        {{100, 1, 1e6, 0, 0, 50}, "not both"},
        {{0, 0, 0, -1, 0, 50}, "not below 0"},
        {{0, 0, 0, 0, 1001, 50}, "from 1 to 1000"},
        {{0, 0, 0, 0, 1, 0}, "receiver's resistance"},
        {{0, 0, 0, NAN, 0, 50}, "stray"},
    };
    for (const auto &c : cases) {
        std::string why;
        EXPECT_FALSE(physics::CheckCircuitInputs(c.in, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why = "x";
    EXPECT_TRUE(physics::CheckCircuitInputs({0, 0, 0, 0, 0, 0}, &why)); // no receiver: its R is not used
    EXPECT_TRUE(why.empty());
}

} // namespace
} // namespace quadrix
