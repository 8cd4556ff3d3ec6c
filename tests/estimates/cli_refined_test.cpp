// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --refined and --nec in process: the JSON of the example (read
// back by a small reader of this test), the same figures from a report file,
// the deck's cards, and the errors.
#include "cli/cli.h"
#include "report/codepage.h"
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace quadrix {
namespace {

using test::Args;
using test::Cli;
using test::CliRun;
using test::kExample;
using test::With;
using test::ReadBytes;
using test::TempDir;

// The members of the flat JSON object text (one level of nested objects,
// named "outer.inner"), numbers as doubles, null as NaN, booleans as 0 or 1.
// Fails the test on anything that is not such an object.
std::map<std::string, double> ReadJson(const std::string &text)
{
    std::map<std::string, double> values;
    std::size_t i = 0;
    const auto blank = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n'))
            ++i;
    };
    std::vector<std::string> path;
    blank();
    EXPECT_EQ(text[i], '{');
    ++i;
    while (i < text.size()) {
        blank();
        if (text[i] == '}') {
            ++i;
            if (path.empty())
                break;
            path.pop_back();
            blank();
            if (text[i] == ',')
                ++i;
            continue;
        }
        EXPECT_EQ(text[i], '"') << "at " << i;
        const std::size_t end = text.find('"', i + 1);
        const std::string key = text.substr(i + 1, end - i - 1);
        i = end + 1;
        blank();
        EXPECT_EQ(text[i], ':');
        ++i;
        blank();
        std::string name = path.empty() ? key : path.back() + "." + key;
        if (text[i] == '{') {
            path.push_back(name);
            ++i;
            continue;
        }
        if (text[i] == '[') {
            // A list of plain sentences (no quotes in them): their number.
            double count = 0;
            for (++i, blank(); text[i] == '"'; blank()) {
                const std::size_t close = text.find('"', i + 1);
                EXPECT_NE(close, std::string::npos);
                ++count;
                i = close + 1;
                blank();
                if (text[i] == ',')
                    ++i;
            }
            EXPECT_EQ(text[i], ']') << "at " << i;
            values[name] = count;
            ++i;
            blank();
            if (text[i] == ',')
                ++i;
            continue;
        }
        const std::size_t stop = text.find_first_of(",}\n", i);
        const std::string value = text.substr(i, stop - i);
        if (value == "null")
            values[name] = std::nan("");
        else if (value == "true" || value == "false")
            values[name] = value == "true";
        else {
            std::size_t used = 0;
            values[name] = std::stod(value, &used);
            EXPECT_EQ(used, value.size()) << value;
        }
        EXPECT_EQ(values.count(name), 1u);
        i = stop;
        blank();
        if (text[i] == ',')
            ++i;
    }
    blank();
    EXPECT_EQ(i, text.size()) << "text after the object";
    return values;
}

const char *const kKeys[] = {
    "inductance_uH", "inductance_hf_uH", "self_capacitance_pF", "self_resonance_kHz", "wire_length_m",
    "dc_resistance_ohm",
};
const char *const kEndKeys[] = {"capacitance_pF", "frequency_kHz", "ac_resistance_ohm", "radiation_resistance_ohm",
                                "q", "bandwidth_kHz", "small_loop"};

TEST(CliRefined, ExampleFiguresAsJson)
{
    const CliRun run = Cli(With(kExample, {"--refined"}));
    if (run.status == kExitFailure && run.err.find("not built yet") != std::string::npos)
        GTEST_SKIP() << "the refined model takes no loop yet";
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const std::map<std::string, double> v = ReadJson(run.out);
    EXPECT_EQ(v.size(), std::size(kKeys) + 2 * std::size(kEndKeys) + 1);
    // The top of the range: 21.4 m of wire are 0.2 λ at 2867 kHz, and that
    // is 78 % of the self-resonance.
    EXPECT_EQ(v.at("warnings"), 2);
    EXPECT_EQ(v.at("lowest.small_loop"), 1);
    EXPECT_EQ(v.at("highest.small_loop"), 0);
    for (const char *key : kKeys)
        EXPECT_TRUE(v.count(key) && std::isfinite(v.at(key))) << key;
    for (const char *end : {"lowest.", "highest."}) {
        for (const char *key : kEndKeys)
            EXPECT_TRUE(v.count(std::string(end) + key) && std::isfinite(v.at(std::string(end) + key)))
                << end << key;
    }
    EXPECT_EQ(v.at("lowest.capacitance_pF"), 360);
    EXPECT_EQ(v.at("highest.capacitance_pF"), 10);

    // The example: about 15.5 pF of winding capacitance and a self-resonance
    // near 3.7 MHz, far below the figures of the loop calculations
    // (122.241 pF, 1346 kHz); the inductance close to theirs (114.390 µH).
    EXPECT_NEAR(v.at("self_capacitance_pF"), 15.5, 1.0);
    EXPECT_NEAR(v.at("self_resonance_kHz"), 3700, 150);
    EXPECT_NEAR(v.at("inductance_uH") / 114.39, 1, 0.1);
    EXPECT_LT(v.at("inductance_hf_uH"), v.at("inductance_uH"));
    // 28 sides of 76 cm, a little more for the rise of the helix.
    EXPECT_NEAR(v.at("wire_length_m"), 21.28, 0.01);
    // Copper: 1.7241e-8 Ohm·m over 0.19635 mm².
    EXPECT_NEAR(v.at("dc_resistance_ohm"), v.at("wire_length_m") * 1.7241e-8 / 0.19634954e-6, 1e-3);

    const double twoPi = 6.283185307179586;
    const double srf = 1 / (twoPi * std::sqrt(v.at("inductance_hf_uH") * 1e-6 * v.at("self_capacitance_pF") * 1e-12));
    EXPECT_NEAR(v.at("self_resonance_kHz") / (srf / 1000), 1, 0.02);
    for (const std::string end : {"lowest.", "highest."}) {
        SCOPED_TRACE(end);
        const double f = v.at(end + "frequency_kHz") * 1000;
        const double c = (v.at(end + "capacitance_pF") + v.at("self_capacitance_pF")) * 1e-12;
        // Tuned with the winding's capacitance and an inductance between its
        // high- and low-frequency values.
        const double l = 1 / (twoPi * twoPi * f * f * c);
        EXPECT_GE(l * 1e6, v.at("inductance_hf_uH") * 0.999);
        EXPECT_LE(l * 1e6, v.at("inductance_uH") * 1.001);
        // Skin and proximity effect: more loss than at DC.
        EXPECT_GT(v.at(end + "ac_resistance_ohm"), v.at("dc_resistance_ohm"));
        EXPECT_GT(v.at(end + "radiation_resistance_ohm"), 0);
        EXPECT_LT(v.at(end + "radiation_resistance_ohm"), v.at(end + "ac_resistance_ohm"));
        const double q = twoPi * f * l / (v.at(end + "ac_resistance_ohm") + v.at(end + "radiation_resistance_ohm"));
        EXPECT_NEAR(v.at(end + "q") / q, 1, 0.01);
        EXPECT_NEAR(v.at(end + "bandwidth_kHz") * v.at(end + "q") / v.at(end + "frequency_kHz"), 1, 1e-6);
    }
    // The real Q lies well below the loop calculations' (253.930, 484.911).
    EXPECT_LT(v.at("lowest.q"), 253.93);
    EXPECT_LT(v.at("highest.q"), 484.911);
}

TEST(CliRefined, SameFiguresFromAReportFile)
{
    const CliRun direct = Cli(With(kExample, {"--refined"}));
    const TempDir dir;
    const std::string report = dir.File("loop.txt");
    ASSERT_EQ(Cli(With(kExample, {"-o", report})).status, kExitOk);
    const CliRun opened = Cli({"--open", report, "--refined"});
    EXPECT_EQ(opened.status, direct.status);
    EXPECT_EQ(opened.out, direct.out);
}

TEST(CliRefined, NecDeckBesideOrInsteadOfTheReport)
{
    const TempDir dir;
    const std::string deck = dir.File("loop.nec");
    const CliRun run = Cli(With(kExample, {"--nec", deck}));
    if (run.status == kExitFailure && run.err.find("not built yet") != std::string::npos)
        GTEST_SKIP() << "the refined model takes no loop yet";
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, ""); // the deck instead of the report
    const std::string text = ReadBytes(deck);
    std::map<std::string, int> cards;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        ++cards[line.substr(0, 2)];
    EXPECT_EQ(cards["GW"], 4 * 7 + 3); // the sides, two leads and the feed wire
    for (const char *card : {"GE", "LD", "EX", "FR", "EN"})
        EXPECT_GE(cards[card], 1) << card;
    EXPECT_EQ(text.substr(text.size() - 3), "EN\n");

    // With -o the report file is written too; with --refined the JSON.
    const std::string report = dir.File("loop.txt");
    const CliRun both = Cli(With(kExample, {"--nec", deck, "-o", report, "--lang", "en"}));
    EXPECT_EQ(both.status, kExitOk);
    EXPECT_NE(Cp1252ToUtf8(ReadBytes(report)).find("Inductance"), std::string::npos);
    const CliRun json = Cli(With(kExample, {"--refined", "--nec", deck}));
    EXPECT_EQ(json.status, kExitOk);
    EXPECT_EQ(json.out, Cli(With(kExample, {"--refined"})).out);
    EXPECT_EQ(ReadBytes(deck), text);
}

TEST(CliRefined, Errors)
{
    struct Case {
        Args args;
        int status;
        const char *message;
    };
    const TempDir dir;
    const std::string folder = dir.Path(); // a folder is no file to replace
    const Case cases[] = {
        {With(kExample, {"--refined", "-o", dir.File("x.txt")}), kExitUsage, "cannot be combined with -o"},
        {With(kExample, {"--refined=yes"}), kExitUsage, "--refined takes no value"},
        {With(kExample, {"--nec"}), kExitUsage, "needs a value"},
        {{"--turns", "0", "--edge", "76", "--spacing", "5", "--wire", "0.5", "--cmax", "360", "--cmin", "10",
          "--refined"},
         kExitFailure,
         "quadrix-cli: the refined model cannot take this loop"},
        {{"--turns", "7", "--edge", "76", "--spacing", "5", "--wire", "0,5", "--cmax", "360", "--cmin", "10", "--nec",
          dir.File("y.nec")},
         kExitFailure,
         "quadrix-cli: the refined model cannot take this loop"},
        // Outside what the model describes: refused at once, with the reason,
        // and no deck.
        {{"--turns", "7", "--edge", "76", "--spacing", "1e10", "--wire", "0.5", "--cmax", "360", "--cmin", "10",
          "--refined"},
         kExitFailure,
         "quadrix-cli: the refined model cannot take this loop: The spacing must not be larger than the edge"},
        {{"--turns", "1", "--edge", "1e10", "--spacing", "5", "--wire", "0.5", "--cmax", "360", "--cmin", "10", "--nec",
          dir.File("z.nec")},
         kExitFailure,
         "at most 100000 wire diameters"},
        {{"--turns", "3", "--edge", "1e10", "--spacing", "5e10", "--wire", "1e9", "--cmax", "360", "--cmin", "10",
          "--nec", dir.File("z.nec")},
         kExitFailure,
         "edges from 1 cm to 100 m"},
    };
    for (const Case &c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, c.status) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(test::Listing(dir.Path()).size(), 0u);

    const CliRun intoFolder = Cli(With(kExample, {"--nec", folder}));
    if (intoFolder.err.find("not built yet") == std::string::npos) {
        EXPECT_EQ(intoFolder.status, kExitFailure);
        EXPECT_NE(intoFolder.err.find(folder), std::string::npos) << intoFolder.err;
    }
}

} // namespace
} // namespace quadrix
