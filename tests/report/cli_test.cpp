// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli in process: main paths, reader messages and usage errors.
#include "cli/cli.h"
#include "report/codepage.h"
#include "clirun.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quadrix {
namespace {

using test::Golden;
using test::ReadBytes;
using test::TempDir;
using test::Args;
using test::Cli;
using test::CliRun;
using test::kExample;
using test::With;

// A stored report as the UTF-8 text of standard output, with a title.
std::string AsText(const std::string &bytes, const std::string &from, const std::string &to)
{
    // The stored report is CP1252 with CRLF line ends, while standard output is UTF-8 with LF.
    // `from` must occur, or replace throws std::out_of_range; an empty `from` matches at 0 and
    // changes nothing.
    std::string text = Cp1252ToUtf8(bytes);
    std::string plain;
    for (char c : text) {
        if (c != '\r')
            plain += c;
    }
    plain.replace(plain.find(from), from.size(), to);
    return plain;
}

TEST(Cli, ComputesAndPrintsTheReportAsUtf8)
{
    for (const auto &[lang, golden] : {std::pair{"it", "example_it.txt"}, std::pair{"en", "example_en.txt"}}) {
        const CliRun run = Cli(With(kExample, {"--lang", lang}));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // On standard output the title line has no file name after " - ".
        EXPECT_EQ(run.out, AsText(Golden(golden), " - Quadrix.txt\n", " - \n"));
    }
}

TEST(Cli, WritesTheFileFormatNamingTheFileWritten)
{
    TempDir dir;
    const std::string path = dir.File("Quadrix.txt");
    const CliRun run = Cli(With(kExample, {"-o", path, "--lang", "en"}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // With -o the file holds the stored bytes (CP1252, CRLF) exactly as the golden file does, and
    // nothing goes to standard output.
    EXPECT_EQ(ReadBytes(path), Golden("example_en.txt"));
}

TEST(Cli, OpensAReportAndCalculatesOnRequest)
{
    TempDir dir;
    const std::string path = dir.File("Quadrix.txt");
    test::WriteBytes(path, Golden("example_en.txt"));
    const CliRun loaded = Cli({"--open", path});
    EXPECT_EQ(loaded.status, 0);
    // Without --calc the stored inputs are shown with three decimals and the results stay empty.
    // With no --lang the labels are Italian.
    EXPECT_NE(loaded.out.find("Lato telaio                [cm] : 76.000\n"), std::string::npos);
    EXPECT_NE(loaded.out.find("Induttanza L               [\xC2\xB5H] : \n"), std::string::npos);

    const CliRun calculated = Cli({"--open", path, "--calc", "--lang", "en"});
    EXPECT_EQ(calculated.status, 0);
    // The reloaded inputs carry three decimals; the results are the same.
    std::string expected = AsText(Golden("example_en.txt"), "", "");
    // Each replace changes only the first occurrence of its value, the one on the input line.
    for (const auto &[from, to] : {std::pair{": 76\n", ": 76.000\n"}, std::pair{": 5\n", ": 5.000\n"},
                                   std::pair{": 0.5\n", ": 0.500\n"}})
        expected.replace(expected.find(from), std::string(from).size(), to);
    EXPECT_EQ(calculated.out, expected);
}

TEST(Cli, ReaderMessagesAndFileErrorsGoToStandardError)
{
    TempDir dir;
    const std::string bad = dir.File("bad.txt");
    std::string bytes = Golden("example_it.txt");
    bytes.replace(bytes.find("[pF] : 10\r\n"), 11, "[pF] : \r\n");
    test::WriteBytes(bad, bytes);
    struct Case {
        Args args;
        std::string err;
    } cases[] = {
        {{"--open", bad}, "Line 25 error 2.\n\n> <\n"},
        {{"--open", dir.File("none.txt")}, dir.File("none.txt") + " was not found.\n"},
        {{"--open", dir.Path()}, "Access to " + dir.Path() + " was denied.\n"},
        {With(kExample, {"-o", dir.File("no/x.txt")}), dir.File("no/x.txt") + " contains an incorrect path.\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = Cli(c.args);
        // Reader and file errors exit with 1 and write only to standard error.
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(Cli, AnyTextIsAValue)
{
    // Values are not checked when read. "--" after --wire is taken as its value rather than as an
    // end of options, and "-3", an empty string, "76 cm" after "=", and non-ASCII text all pass
    // through unchanged.
    const CliRun run = Cli({"--turns", "-3", "--edge=76 cm", "--spacing", "", "--wire", "--", "--cmax", "360",
                         "--cmin", "\xC3\xA0"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Numero Spire                    : -3\n"), std::string::npos);
    EXPECT_NE(run.out.find("[cm] : 76 cm\n"), std::string::npos);
    EXPECT_NE(run.out.find("Diametro filo              [mm] : --\n"), std::string::npos);
    EXPECT_NE(run.out.find("Capacit\xC3\xA0 minima            [pF] : \xC3\xA0\n"), std::string::npos);
    // A guard fails: the coil model leaves its fields empty.
    EXPECT_NE(run.out.find("[\xC2\xB5H] : \n"), std::string::npos);
}

TEST(Cli, UsageErrorsExitWithTwo)
{
    struct Case {
        Args args;
        std::string error;
    } cases[] = {
        {{}, "missing --turns (or --open FILE)"},
        {With(kExample, {"--frobnicate"}), "unknown option '--frobnicate'"},
        {{"--turns"}, "option --turns needs a value"},
        {With(kExample, {"-o"}), "option -o needs a value"},
        {With(kExample, {"--lang", "fr"}), "--lang takes it or en, not 'fr'"},
        {With(kExample, {"--calc"}), "--calc goes with --open"},
        {With(kExample, {"--edge", "1"}), "option --edge given more than once"},
        {{"--open", "x.txt", "--cmin", "10"}, "--open cannot be combined with --cmin"},
        {{"--open", "x.txt", "--calc=yes"}, "--calc takes no value"},
        {{"stray"}, "unknown option 'stray'"},
    };
    for (const Case &c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        // Each usage error prints the program's prefix, then a line pointing to --help.
        EXPECT_EQ(run.err, "quadrix-cli: " + c.error + "\nTry 'quadrix-cli --help'.\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Cli, HelpNamesBothForms)
{
    const CliRun run = Cli({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("quadrix-cli --turns N --edge CM --spacing MM --wire MM --cmax PF --cmin PF"),
              std::string::npos);
    EXPECT_NE(run.out.find("quadrix-cli --open FILE [--calc] [--lang it|en] [-o FILE]"), std::string::npos);
}

TEST(Cli, VersionAloneOrWithTheInputs)
{
    // With the inputs too: the version only, no report and no file written.
    const TempDir dir;
    // --version wins over any inputs: a single line beginning "quadrix ", and no report is
    // written, as checked afterwards.
    for (const Args &args : {Args{"--version"}, With(kExample, {"-o", dir.File("r.txt"), "--version"})}) {
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("quadrix ", 0), 0u) << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    }
    EXPECT_FALSE(std::ifstream(dir.File("r.txt")).good());
    // Like --calc, --version takes no value, so the "=" form is a usage error.
    const CliRun valued = Cli({"--version=2"});
    EXPECT_EQ(valued.status, 2);
    EXPECT_EQ(valued.out, "");
}

} // namespace
} // namespace quadrix
