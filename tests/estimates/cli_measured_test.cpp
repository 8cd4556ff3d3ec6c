// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli with the circuit options of --refined and with --measured, in
// process: the loaded Q at each end, today's JSON without the options, the
// resonances of tank files in several formats, what a measured resonance
// says about the winding, and the errors.
#include "cli/cli.h"
#include "estimates/refinedjson.h"
#include "clirun.h"
#include "tankfiles.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

namespace quadrix {
namespace {

using test::Args;
using test::Cli;
using test::CliRun;
using test::kExample;
using test::TempDir;
using test::With;

// The number after "key": in the text, from the first occurrence of `after`
// on (NaN when there is none).
double Member(const std::string &json, const std::string &key, const std::string &after = "")
{
    // With no `after` the search starts at the top; otherwise it starts at the quoted name, e.g.
    // "lowest", so a key that appears under both ends is read from the wanted object. If that name
    // is absent the result is NaN.
    const std::size_t from = after.empty() ? 0 : json.find("\"" + after + "\"");
    if (from == std::string::npos)
        return NAN;
    // Only the layout "key": value, with one space after the colon, is found.
    const std::size_t at = json.find("\"" + key + "\": ", from);
    if (at == std::string::npos)
        return NAN;
    // Skips the key's two quotes, the colon and the space, 4 characters beyond the key itself: for
    // "q" the number starts 5 characters after `at`.
    const char *first = json.data() + at + key.size() + 4;
    double value = NAN;
    // from_chars leaves `value` untouched when no number parses, so a null or a string stays NaN.
    std::from_chars(first, json.data() + json.size(), value);
    return value;
}

TEST(CliCircuit, TodaysJsonWithoutTheOptions)
{
    const CliRun plain = Cli(With(kExample, {"--refined"}));
    ASSERT_EQ(plain.status, kExitOk) << plain.err;
    physics::RefinedInputs in;
    in.loop = {7, 0.76, 0.005, 0.0005};
    in.cmaxPF = 360;
    in.cminPF = 10;
    // Without circuit options the output must equal the library's refined JSON for the loop the
    // example arguments are expected to describe.
    EXPECT_EQ(plain.out, RefinedJson(physics::ComputeRefined(in)));
    // No circuit option given, so no circuit member may appear.
    EXPECT_EQ(plain.out.find("q_loaded"), std::string::npos);
    // Defaults given explicitly change nothing either.
    EXPECT_EQ(Cli(With(kExample, {"--refined", "--stray", "0"})).out, plain.out);
}

TEST(CliCircuit, CapacitorQGivesTheLoadedQAtEachEnd)
{
    // A capacitor Q of 1000 makes the loaded Q members appear at each end.
    const CliRun run = Cli(With(kExample, {"--refined", "--capacitor-q", "1000"}));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const double cSelf = Member(run.out, "self_capacitance_pF");
    for (const char *end : {"lowest", "highest"}) {
        const double c = Member(run.out, "capacitance_pF", end);
        const double q = Member(run.out, "q", end);
        // The capacitor's loss counts only for its share C/(C+Cself) of the tuning capacitance.
        // With c = 360 and cSelf = 15 that share is 0.96, so 1/Q rises by 0.96/1000.
        const double expected = 1 / (1 / q + (c / (c + cSelf)) / 1000);
        // The 1 % tolerance allows for the rounding of the printed figures these are read from.
        EXPECT_NEAR(Member(run.out, "q_loaded", end), expected, 0.01 * expected) << end;
        EXPECT_GT(Member(run.out, "capacitor_loss_ohm", end), 0);
        // More loss means a wider band than the unloaded bandwidth.
        EXPECT_GT(Member(run.out, "bandwidth_loaded_kHz", end), Member(run.out, "bandwidth_kHz", end));
        EXPECT_GT(Member(run.out, "effective_height_m", end), 0);
        EXPECT_GT(Member(run.out, "receiver_uV_at_1uV_per_m", end), 0);
    }
    // The matching turns are reported only when a coupling winding is given.
    EXPECT_EQ(run.out.find("coupling_match_turns"), std::string::npos);
    const CliRun coupled = Cli(With(kExample, {"--refined", "--coupling-turns", "1", "--receiver-ohm", "75"}));
    ASSERT_EQ(coupled.status, kExitOk) << coupled.err;
    // Read from "highest" on, so this is the high end's figure.
    EXPECT_GT(Member(coupled.out, "coupling_match_turns", "highest"), 0);
}

TEST(CliMeasured, TankFilesInSeveralFormats)
{
    const TempDir dir;
    const struct {
        test::Tank tank;
        test::FileFormat format;
        const char *kind;
    } cases[] = {
        {{true, 230e-6, 360e-12, 3}, {"KHZ", 'S', "DB", 1, 50}, "parallel"},
        {{true, 230e-6, 360e-12, 3}, {"HZ", 'Z', "RI", 2, 50}, "parallel"},
        {{false, 5e-6, 100e-12, 2}, {"MHZ", 'Y', "MA", 1, 75}, "series"},
        {{false, 5e-6, 100e-12, 2}, {"GHZ", 'S', "RI", 2, 50}, "series"},
    };
    for (const auto &c : cases) {
        const double f0 = c.tank.ResonanceHz();
        const std::string path = dir.File("tank.s1p");
        // 801 points from 0.8 to 1.2 times the resonance, in the case's unit, parameter, format
        // and reference resistance.
        test::WriteBytes(path, test::TankFile(c.tank, c.format, 0.8 * f0, 1.2 * f0, 801));
        const CliRun run = Cli({"--measured", path});
        ASSERT_EQ(run.status, kExitOk) << run.err;
        // In these cases a Tank whose first field is true must be reported as "parallel", and one
        // whose first field is false as "series".
        EXPECT_NE(run.out.find(std::string("\"kind\": \"") + c.kind + "\""), std::string::npos) << run.out;
        EXPECT_NEAR(Member(run.out, "frequency_kHz") * 1e3, f0, 1e-3 * f0);
        // Q is found from the bandwidth, so 3 % is allowed against the tank's own Q.
        EXPECT_NEAR(Member(run.out, "q"), c.tank.Q(), 0.03 * c.tank.Q());
        EXPECT_NE(run.out.find("\"q_from\": \"bandwidth\""), std::string::npos);
        // No loop inputs were given, so the output holds no "loop" object.
        EXPECT_EQ(run.out.find("\"loop\""), std::string::npos);
    }
}

TEST(CliMeasured, SelfAndStrayCapacitanceOfTheLoop)
{
    // A tank of the example loop's own inductance and capacitances.
    const CliRun refined = Cli(With(kExample, {"--refined"}));
    ASSERT_EQ(refined.status, kExitOk);
    const double l = Member(refined.out, "inductance_uH") * 1e-6;
    const double cSelf = Member(refined.out, "self_capacitance_pF");
    const TempDir dir;
    const struct {
        double capacitorPF;
        const char *key;
        double expected;
    } cases[] = {{0, "measured_self_capacitance_pF", cSelf}, {100, "stray_capacitance_pF", 15}};
    for (const auto &c : cases) {
        // With no capacitor the tank resonates on cSelf alone, and that should come back as the
        // measured self-capacitance. With 100 pF, 15 pF more is added, e.g. 100 + cSelf + 15, and
        // those 15 pF should be reported as stray.
        const test::Tank tank{true, l, (c.capacitorPF + cSelf + (c.capacitorPF > 0 ? 15 : 0)) * 1e-12, 5};
        const double f0 = tank.ResonanceHz();
        test::WriteBytes(dir.File("loop.s1p"), test::TankFile(tank, {}, 0.5 * f0, 1.5 * f0, 1001));
        Args args = With(kExample, {"--measured", dir.File("loop.s1p")});
        // --measured-pf tells the CLI the capacitor across the loop, without which no stray is
        // derived.
        if (c.capacitorPF > 0)
            args = With(args, {"--measured-pf", "100"});
        const CliRun run = Cli(args);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        // The model's L(f) is a little below its low-frequency L.
        EXPECT_NEAR(Member(run.out, c.key, "loop"), c.expected, 0.03 * (cSelf + c.capacitorPF)) << run.out;
        // The model's own self-capacitance is passed through unchanged beside the measured one.
        EXPECT_NEAR(Member(run.out, "self_capacitance_pF", "loop"), cSelf, 1e-9);
    }
}

TEST(CliMeasured, Errors)
{
    const TempDir dir;
    const std::string bad = dir.File("bad.s1p");
    const struct {
        std::string text;
        const char *message;
    } files[] = {
        {"! no option line\n1 0 0\n", "bad.s1p, line 2: data before the option line"},
        {"# MHz S RI\n2 0 0\n1 0 0\n", "bad.s1p, line 3: the frequency does not rise"},
        {"# MHz S RI\n1 0 0\n2 zero 0\n", "bad.s1p, line 3: 'zero' is not a number"},
        {"# MHz S RI\n1 0 0 0 0 0 0 0 0\n", "bad.s1p, line 2: a one-port line"},
    };
    // Each bad file is written over the same path, and its message must give the file name and the
    // line number.
    for (const auto &f : files) {
        test::WriteBytes(bad, f.text);
        const CliRun run = Cli({"--measured", bad});
        EXPECT_EQ(run.status, kExitFailure);
        EXPECT_NE(run.err.find(f.message), std::string::npos) << run.err;
        // A refused input writes nothing to standard output.
        EXPECT_EQ(run.out, "");
    }
    const struct {
        Args args;
        int status;
        const char *message;
    } cases[] = {
        {{"--measured", dir.File("none.s1p")}, kExitFailure, "none.s1p: the file does not exist"},
        {{"--measured", dir.Path()}, kExitFailure, "not a regular file"},
        {{"--measured", bad, "--measured-pf", "10"}, kExitUsage, "--measured-pf needs the loop's inputs"},
        {{"--measured-pf", "10"}, kExitUsage, "--measured-pf goes with --measured"},
        {With(kExample, {"--measured", bad, "--refined"}), kExitUsage, "cannot be combined with --refined"},
        {With(kExample, {"--measured", bad, "--measured-pf", "ten"}), kExitUsage, "takes a number"},
        {With(kExample, {"--capacitor-q", "100"}), kExitUsage, "--capacitor-q goes with --refined"},
        {With(kExample, {"--refined", "--stray", "5pF"}), kExitUsage, "--stray takes a number, not '5pF'"},
        {With(kExample, {"--refined", "--receiver-ohm", "50"}), kExitUsage, "goes with --coupling-turns"},
        {With(kExample, {"--refined", "--capacitor-q", "-3"}), kExitFailure, "Q must be a positive number"},
        {With(kExample, {"--refined", "--coupling-turns", "1.5"}), kExitFailure, "from 1 to 1000"},
        {With(kExample, {"--refined", "--coupling-turns", "1", "--receiver-ohm", "0"}), kExitFailure,
         "receiver's resistance"},
    };
    // Misused options end with kExitUsage; options that parse but hold values the circuit refuses
    // end with kExitFailure.
    for (const auto &c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace quadrix
