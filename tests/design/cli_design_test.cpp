// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --design, in process.
#include "clirun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quadrix::test
{
namespace
{

// Tropical band with a small capacitor, and --top 2 limits the output to two designs so the search
// stays short.
const Args kTropical = {"--design", "--band", "2300-5060", "--cmax", "150", "--cmin", "7", "--top", "2"};

TEST(CliDesign, TableOfTheDesignsAndTheRankingUnderIt)
{
    const CliRun run = Cli(kTropical);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The header must start the output at offset 0; four newlines fit the header, the two design
    // lines and the ranking line under them.
    EXPECT_EQ(run.out.rfind("turns  edge cm  spacing mm", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
    EXPECT_NE(run.out.find("\nRanked by signal at mid-band, highest first.\n"), std::string::npos);
}

TEST(CliDesign, JsonCarriesTheSixInputsTheGaugeAndTheRefinedFigures)
{
    // --stray=12 checks the equals form of a value option; the JSON must echo the stray and
    // capacitor values as numbers and carry each design's gauge and refined figures.
    const CliRun run = Cli(With(kTropical, {"--json", "--stray=12"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.front(), '[');
    for (const char *key : {"\"turns\": ", "\"edge_cm\": ", "\"spacing_mm\": ", "\"wire_mm\": ", "\"cmax_pF\": 150,",
                            "\"cmin_pF\": 7,", "\"wire_gauge\": \"AWG ", "\"stray_pF\": 12,", "\"refined\": {",
                            "\"self_capacitance_pF\": ", "\"lowest\": {", "\"frequency_kHz\": "})
        EXPECT_NE(run.out.find(key), std::string::npos) << key;
}

TEST(CliDesign, NoDesignGivesTheReasonAndExitOne)
{
    // A 30 pF stray uses up more than the 7–150 pF range can spare for this band, so the status is
    // 1, the reason and the best reach go to stderr, and the nearest loops still print as a table.
    const CliRun run = Cli({"--design", "--band", "2300-5060", "--cmax", "150", "--cmin", "7", "--stray", "30"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("quadrix-cli: The capacitor's range 7–150 pF cannot cover 2300–5060 kHz", 0), 0u)
        << run.err;
    EXPECT_NE(run.err.find("the best design reaches "), std::string::npos);
    EXPECT_EQ(run.out.rfind("turns  edge cm", 0), 0u); // the nearest loops

    // A capacitor ratio too narrow for medium wave: with --json stdout is an empty array, while
    // the reason still goes to stderr.
    const CliRun json = Cli({"--design", "--band", "530-1700", "--cmax", "365", "--cmin", "120", "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.out, "[]\n");
    EXPECT_NE(json.err.find("needs a capacitance ratio of 11.6"), std::string::npos) << json.err;
}

TEST(CliDesign, WrongCommandLines)
{
    const struct {
        Args args;
        const char *error;
    } cases[] = {
        {{"--design", "--cmax", "150", "--cmin", "7"}, "--design needs --band"},
        {{"--design", "--band", "2300", "--cmax", "150", "--cmin", "7"}, "--band takes LO-HI in kHz, not '2300'"},
        {{"--design", "--band", "5060-2300", "--cmax", "150", "--cmin", "7"}, "The band must be two positive"},
        {{"--design", "--band", "1-2", "--cmax", "150pF", "--cmin", "7"}, "--cmax takes a number, not '150pF'"},
        {{"--design", "--band", "1-2", "--cmax", "150", "--cmin", "7", "--wires", "0.5,,1"},
         "--wires takes diameters in mm separated by commas"},
        {{"--design", "--band", "1-2", "--cmax", "150", "--cmin", "7", "--top", "2.5"}, "--top takes a whole number"},
        {{"--design", "--band", "1-2", "--cmax", "150", "--cmin", "7", "--rank", "best"}, "--rank takes signal"},
        {{"--design", "--band", "1-2", "--cmax", "150", "--cmin", "7", "--turns", "3"},
         "--design does not take --turns"},
        {{"--design", "--band", "1-2", "--cmax", "150", "--cmin", "7", "--cmin", "8"}, "option --cmin given more"},
        {{"--design", "--json=1", "--band", "1-2", "--cmax", "150", "--cmin", "7"}, "--json takes no value"},
    };
    // Every bad command line gives status 2 with nothing on stdout, and stderr begins with the
    // program name followed by the case's message.
    for (const auto &c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.err.rfind(std::string("quadrix-cli: ") + c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliDesign, HelpTellsTheOptions)
{
    // Help exits with 0 on stdout: --design --help lists the design options, and plain --help
    // includes the design usage line.
    const CliRun run = Cli({"--design", "--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--stray PF"), std::string::npos);
    EXPECT_NE(Cli({"--help"}).out.find("quadrix-cli --design --band LO-HI --cmax PF --cmin PF"), std::string::npos);
}

} // namespace
} // namespace quadrix::test
