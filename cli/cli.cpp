// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli.h"

#include "calc/language.h"
#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "cli/designcli.h"
#include "cli/graphfile.h"
#include "cli/measuredcli.h"
#include "cli/pdfprint.h"
#include "cli/refinedcli.h"
#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"
#include "version.h"

#include <map>
#include <optional>

namespace quadrix {

namespace {

// Printed whole by RunCli for --help or -h.
constexpr const char *kUsage =
    "Usage:\n"
    "  quadrix-cli --turns N --edge CM --spacing MM --wire MM --cmax PF --cmin PF\n"
    "              [--lang it|en] [-o FILE] [--pdf FILE] [--refined] [--nec FILE]\n"
    "              [--graph FILE [--size WxH] [--refined-curve]]\n"
    "              [--curve-csv FILE]\n"
    "  quadrix-cli --open FILE [--calc] [--lang it|en] [-o FILE] [--pdf FILE]\n"
    "              [--refined] [--nec FILE]\n"
    "              [--graph FILE [--size WxH] [--refined-curve]]\n"
    "              [--curve-csv FILE]\n"
    "  quadrix-cli ... --refined [--capacitor-q Q] [--stray PF]\n"
    "              [--coupling-turns N [--receiver-ohm R]]\n"
    "  quadrix-cli --measured FILE [LOOP [--measured-pf PF]]\n"
    "  quadrix-cli --design --band LO-HI --cmax PF --cmin PF [--stray PF]\n"
    "              [--max-edge CM] [--max-wire M] [--wires MM,...] [--margin PCT]\n"
    "              [--self-resonance RATIO] [--rank signal|least-signal|wire|edge]\n"
    "              [--top N] [--json]\n"
    "  quadrix-cli --help\n"
    "  quadrix-cli --version\n"
    "\n"
    "The first form fills the six inputs of the loop (number of turns, edge\n"
    "length of the frame, distance between turns centre to centre, wire\n"
    "diameter, highest and lowest capacitance of the tuning capacitor), runs\n"
    "the coil model and both ends of the tuning range, and writes the report.\n"
    "The second reads the six inputs back from a report file; with --calc it\n"
    "then runs the calculations too. When the file cannot be read, or a line\n"
    "of it is wrong, the message is shown and no report is written.\n"
    "\n"
    "  --lang it|en  labels of the report (default: it)\n"
    "  -o FILE       write the report to FILE as a report file (Windows-1252,\n"
    "                CRLF), replacing it only once it is complete; without -o\n"
    "                the report goes to standard output as UTF-8 text\n"
    "  --pdf FILE    print the report to FILE as an A4 PDF, as the window's\n"
    "                Print command does (no display needed); the file is put\n"
    "                in place only once the whole PDF is written. Without -o\n"
    "                nothing goes to standard output then\n"
    "  --refined     print the refined estimates of the loop (a physical model\n"
    "                of the actual winding, beside the report's figures) as one\n"
    "                JSON object instead of the report\n"
    "  --nec FILE    write an NEC-2 model of the winding to FILE for a field\n"
    "                solver (nec2c, xnec2c); the report is then not printed\n"
    "                unless -o is given\n"
    "  --graph FILE  draw the graph window's picture of the loop (after the\n"
    "                calculations) into FILE: SVG when FILE ends in .svg, else\n"
    "                PNG (no display needed)\n"
    "  --size WxH    the graph's size in pixels, as the window's client area\n"
    "                (default 640x480, each side 1 to 8192)\n"
    "  --refined-curve\n"
    "                draw the refined tuning curve (dashed) over the graph, as\n"
    "                the graph window's \"Curva raffinata\" does; fails when\n"
    "                the refined model cannot take the loop\n"
    "  --curve-csv FILE\n"
    "                write the tuning curve's 101 points to FILE as CSV (UTF-8,\n"
    "                \".\" decimals, a header line): capacitance in pF,\n"
    "                frequency in kHz and Q. No points when the graph draws no\n"
    "                curve. Without -o, --graph and --curve-csv also send\n"
    "                nothing to standard output\n"
    "  --capacitor-q Q\n"
    "                the tuning capacitor's Q (default: lossless); with\n"
    "                --refined, each end then gets capacitor_loss_ohm, q_loaded,\n"
    "                bandwidth_loaded_kHz, effective_height_m and\n"
    "                receiver_uV_at_1uV_per_m\n"
    "  --stray PF    capacitance of wiring and receiver input across the\n"
    "                capacitor (default 0)\n"
    "  --coupling-turns N\n"
    "                a coupling loop of N turns on the frame feeds the receiver\n"
    "                (default: no receiver); coupling_match_turns suggests the\n"
    "                turns that halve the Q\n"
    "  --receiver-ohm R\n"
    "                the receiver's input resistance (default 50)\n"
    "  --measured FILE\n"
    "                read a one-port Touchstone file (a network analyser's\n"
    "                sweep of the loop) and print its resonances as JSON; with\n"
    "                a loop (LOOP: its six inputs or --open FILE), also the\n"
    "                self-capacitance the first parallel resonance shows, or\n"
    "                with --measured-pf PF (the capacitor's setting) the stray\n"
    "                capacitance that explains it\n"
    "\n"
    "FILE may be - for standard output with every option that writes a file;\n"
    "a name of an open descriptor (/dev/stdout, /dev/fd/N) is written through\n"
    "it, at its place (appending stays appending), and never replaced.\n"
    "\n"
    "Values are taken as the window's fields take them: any text, read by the\n"
    "same number rules. Exit status: 0 done, 1 a file could not be read or\n"
    "written, the printing failed or the refined model cannot take the loop\n"
    "(the message is on standard error), 2 a wrong command line.\n"
    "\n"
    "The third form searches the loops that cover a band with a capacitor;\n"
    "quadrix-cli --design --help tells its options.\n";

// One loop input on the command line: the option name and the field it fills.
struct InputOption {
    const char *name;
    int id;
};

// kInputs[0] is --turns, which RunCli tests to tell whether loop inputs were given at all.
constexpr InputOption kInputs[] = {
    {"--turns", IDC_TURNS}, {"--edge", IDC_EDGE},  {"--spacing", IDC_SPACING},
    {"--wire", IDC_WIRE_DIAMETER}, {"--cmax", IDC_CMAX}, {"--cmin", IDC_CMIN},
};

// What Parse collects: each option that takes a value, under its name without any "=value", and
// the flags apart.
struct Options {
    std::map<std::string, std::string> values; // options that take a value
    bool calc = false;
    bool help = false;
    bool version = false;
    bool refined = false;
    bool refinedCurve = false;
};

// The circuit options of --refined, each a number.
constexpr const char *kCircuitOptions[] = {"--capacitor-q", "--stray", "--coupling-turns", "--receiver-ohm"};

// The options of the graph's files: each takes a value.
bool IsGraphOption(const std::string &name) { return name == "--graph" || name == "--size" || name == "--curve-csv"; }

std::optional<std::string> CheckGraphOptions(const Options &options)
{
    // Checked even with --version, though not with --help.
    if (options.refinedCurve && options.values.count("--graph") == 0)
        return std::string("--refined-curve goes with --graph");
    const auto size = options.values.find("--size");
    if (size == options.values.end())
        return std::nullopt;
    if (options.values.count("--graph") == 0)
        return std::string("--size goes with --graph");
    int width = 0;
    int height = 0;
    // The width and height are parsed here only to refuse a bad text; WriteGraphFiles parses the
    // size again.
    if (!ParseGraphSize(size->second, width, height))
        return "--size takes WxH, each side a whole number from 1 to 8192, not '" + size->second + "'";
    return std::nullopt;
}

// --graph FILE [--size WxH] and --curve-csv FILE; kExitOk when there are none.
int WriteGraphFiles(const Options &options, const LoopForm &form, std::ostream &err)
{
    std::string message;
    const auto csv = options.values.find("--curve-csv");
    // The CSV is written before the graph; a failure here stops before the graph is drawn.
    if (csv != options.values.end() && !WriteCurveCsvFile(form, csv->second, message)) {
        err << message << '\n';
        return kExitFailure;
    }
    const auto graph = options.values.find("--graph");
    if (graph == options.values.end())
        return kExitOk;
    int width = kGraphDefaultWidth;
    int height = kGraphDefaultHeight;
    if (const auto size = options.values.find("--size"); size != options.values.end())
        ParseGraphSize(size->second, width, height);
    if (!WriteGraphFile(form, graph->second, width, height, options.refinedCurve, message)) {
        err << message << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

// The options that write a file: each takes "-" for standard output, which
// is written through its descriptor as any name of an open descriptor is.
bool IsOutputOption(const std::string &name)
{
    // Only these options map "-" to standard output; "--open -" keeps "-" as its value.
    return name == "-o" || name == "--pdf" || name == "--nec" || name == "--graph" || name == "--curve-csv";
}

// What Parse puts in place of "-", so the writers reach standard output through its descriptor by
// name.
constexpr const char *kStandardOutput = "/dev/stdout";

bool TakesValue(const std::string &name)
{
    for (const InputOption &input : kInputs) {
        if (name == input.name)
            return true;
    }
    for (const char *circuit : kCircuitOptions) {
        if (name == circuit)
            return true;
    }
    return name == "--lang" || name == "-o" || name == "--open" || name == "--pdf" || name == "--nec" ||
           name == "--measured" || name == "--measured-pf" || IsGraphOption(name);
}

// Parses the arguments; an error text when they are wrong.
std::optional<std::string> Parse(const std::vector<std::string> &args, Options &options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only "--" options can carry "=value"; "-o=x" stays whole and is then reported as
        // unknown.
        if (name.rfind("--", 0) == 0) {
            const std::size_t equals = name.find('=');
            if (equals != std::string::npos) {
                value = name.substr(equals + 1);
                // The name is cut at the first '=', so the value may itself hold '='.
                name.resize(equals);
            }
        }
        // --help accepts any "=value" and ignores it, while a --version with one falls through and
        // is reported as unknown.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--version" && !value) {
            options.version = true;
            continue;
        }
        if (name == "--calc") {
            if (value)
                return "--calc takes no value";
            options.calc = true;
            continue;
        }
        if (name == "--refined") {
            if (value)
                return "--refined takes no value";
            options.refined = true;
            continue;
        }
        if (name == "--refined-curve") {
            if (value)
                return "--refined-curve takes no value";
            options.refinedCurve = true;
            continue;
        }
        if (!TakesValue(name))
            return "unknown option '" + args[i] + "'";
        if (!value) {
            // The next argument is the value whatever it looks like, as a
            // field takes any text ("-3" is a number of turns).
            if (i + 1 >= args.size())
                return "option " + name + " needs a value";
            // "--turns --edge 5" thus takes "--edge" as the number of turns and then reports "5"
            // as an unknown option.
            value = args[++i];
        }
        // The substitution comes before the duplicate check, so "-o -" given twice is caught like
        // any repeat.
        if (IsOutputOption(name) && *value == "-")
            value = kStandardOutput;
        // Repeating an option is an error even with the same value.
        if (!options.values.emplace(name, *value).second)
            return "option " + name + " given more than once";
    }
    return std::nullopt;
}

std::optional<std::string> Check(const Options &options, Language &language)
{
    const auto has = [&options](const char *name) { return options.values.count(name) != 0; };
    // Italian unless --lang en; any other text for --lang is refused.
    language = Language::Italian;
    if (has("--lang")) {
        const std::string &lang = options.values.at("--lang");
        if (lang == "en")
            language = Language::English;
        else if (lang != "it")
            return "--lang takes it or en, not '" + lang + "'";
    }
    // Each circuit option needs --refined and a text that IsNumberText accepts, so " 3" with a
    // blank is refused.
    for (const char *name : kCircuitOptions) {
        if (has(name) && !options.refined)
            return std::string(name) + " goes with --refined";
        if (has(name) && !IsNumberText(options.values.at(name)))
            return std::string(name) + " takes a number, not '" + options.values.at(name) + "'";
    }
    if (has("--receiver-ohm") && !has("--coupling-turns"))
        return std::string("--receiver-ohm goes with --coupling-turns");
    if (has("--measured-pf") && !has("--measured"))
        return std::string("--measured-pf goes with --measured");
    // The capacitor's setting must be a whole number text by the same strict rule, with no blanks
    // or trailing text.
    if (has("--measured-pf") && !IsNumberText(options.values.at("--measured-pf")))
        return "--measured-pf takes a number, not '" + options.values.at("--measured-pf") + "'";
    if (has("--measured")) {
        // No option that writes a file, and no --refined, may join --measured.
        for (const char *other : {"-o", "--pdf", "--nec", "--graph", "--curve-csv"}) {
            if (has(other))
                return std::string("--measured cannot be combined with ") + other;
        }
        if (options.refined)
            return std::string("--measured cannot be combined with --refined");
        bool anyInput = has("--open");
        for (const InputOption &input : kInputs)
            anyInput = anyInput || has(input.name);
        // Without any loop input the measured file is read alone and the six inputs are not
        // required.
        if (!anyInput) {
            if (has("--measured-pf"))
                return std::string("--measured-pf needs the loop's inputs (or --open FILE)");
            return std::nullopt;
        }
    }
    // With --nec but without --refined, -o is allowed and the report file is still written.
    if (options.refined && has("-o"))
        return std::string("--refined prints to standard output and cannot be combined with -o");
    if (has("--open")) {
        for (const InputOption &input : kInputs) {
            if (has(input.name))
                return std::string("--open cannot be combined with ") + input.name;
        }
        // --open supplies the six inputs, so the missing-input check below does not apply to it.
        return std::nullopt;
    }
    if (options.calc)
        return std::string("--calc goes with --open");
    // Any one input, with --measured or without, requires all six; that is why RunCli can test
    // --turns alone.
    for (const InputOption &input : kInputs) {
        if (!has(input.name))
            return std::string("missing ") + input.name + " (or --open FILE)";
    }
    return std::nullopt;
}

void Calculate(LoopForm &form)
{
    // The coil runs first: both ends read the inductance, capacitance and resistance it writes.
    CalcInductance(form);
    CalcFrequency(form, true);
    CalcFrequency(form, false);
}

// --pdf FILE: the report printed to a PDF file.
int PrintPdf(const std::string &report, const std::string &path, std::ostream &err)
{
    std::string message;
    if (PrintReportToPdf(report, path, message))
        return kExitOk;
    // The printer's message goes to err on a line of its own and the exit status is 1.
    err << message << '\n';
    return kExitFailure;
}

// The circuit options' values (checked to be numbers).
physics::CircuitInputs Circuit(const Options &options)
{
    physics::CircuitInputs circuit;
    const auto number = [&options](const char *name, double otherwise) {
        const auto it = options.values.find(name);
        return it == options.values.end() ? otherwise : ParseNumber(it->second);
    };
    // Defaults when absent: capacitor Q 0 for lossless, no stray capacitance, a 50-ohm receiver,
    // and 0 coupling turns for no receiver.
    circuit.capacitorQ = number("--capacitor-q", 0);
    circuit.strayPF = number("--stray", 0);
    circuit.receiverOhm = number("--receiver-ohm", 50);
    const double turns = number("--coupling-turns", 0);
    // Out of range and fractional turns are refused by the check.
    circuit.couplingTurns = turns >= 0 && turns <= 1000 && turns == static_cast<int>(turns) ? static_cast<int>(turns)
                                                                                         : -1;
    return circuit;
}

} // namespace

int FlushedOut(std::ostream &out, std::ostream &err)
{
    // Flushing first makes a write error still held in the buffer show in the stream's state.
    out.flush();
    if (out)
        return kExitOk;
    err << "quadrix-cli: could not write to standard output\n";
    return kExitFailure;
}

int RunCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // --design has its own parser, so every other option it gets is left to RunDesignCli.
    if (WantsDesign(args))
        return RunDesignCli(args, out, err);
    Options options;
    Language language = Language::Italian;
    std::optional<std::string> problem = Parse(args, options);
    // Check is skipped for --help and --version, so both work without the loop's inputs;
    // CheckGraphOptions is skipped only for --help.
    if (!problem && !options.help && !options.version)
        problem = Check(options, language);
    if (!problem && !options.help)
        problem = CheckGraphOptions(options);
    if (problem) {
        err << "quadrix-cli: " << *problem << "\nTry 'quadrix-cli --help'.\n";
        return kExitUsage;
    }
    if (options.help || options.version) {
        // --help wins over --version when both are given.
        if (options.help)
            out << kUsage;
        else
            out << "quadrix " QUADRIX_VERSION "\n";
        return FlushedOut(out, err);
    }

    const auto measured = options.values.find("--measured");
    // By Check, any loop input means all six, so looking for --turns is enough to run the measured
    // file alone, with no form and no capacitor value.
    if (measured != options.values.end() && options.values.count("--open") == 0 &&
        options.values.count(kInputs[0].name) == 0)
        return RunMeasuredCli(measured->second, nullptr, 0, out, err);

    MemoryLoopForm form;
    // Stays empty when the inputs come from the command line, so the report then names no file.
    std::string currentFile;
    const auto open = options.values.find("--open");
    if (open != options.values.end()) {
        // As the window's Open: reset, read, and the file becomes current.
        ResetForm(form);
        const ReadResult result = ReadReportFile(open->second, form);
        // A failed read stops with exit 1 before any output file is written.
        if (result.outcome != ReadResult::Outcome::Loaded) {
            err << ReaderMessage(result, open->second) << '\n';
            return kExitFailure;
        }
        currentFile = FileNameOf(open->second);
        if (options.calc)
            Calculate(form);
    } else {
        // The texts go in as typed; the number rules read them when the calculations run.
        for (const InputOption &input : kInputs)
            form.SetText(input.id, options.values.at(input.name));
        Calculate(form);
    }

    // Files may be standard output itself: what is already on its way there
    // goes first.
    out.flush();

    if (measured != options.values.end()) {
        const auto pf = options.values.find("--measured-pf");
        // Without --measured-pf the capacitor value passed is 0.
        const double capacitorPF = pf == options.values.end() ? 0.0 : ParseNumber(pf->second);
        return RunMeasuredCli(measured->second, &form, capacitorPF, out, err);
    }

    const auto target = options.values.find("-o");
    const auto nec = options.values.find("--nec");
    // --nec alone also goes through the refined run, with the flag false since only --refined asks
    // for the JSON.
    const bool refined = options.refined || nec != options.values.end();
    if (refined) {
        const std::string necPath = nec == options.values.end() ? std::string() : nec->second;
        if (const int status = RunRefinedCli(form, options.refined, necPath, Circuit(options), out, err);
            status != kExitOk)
            return status;
    }
    // Flushed again: the refined run may have written to out, and the graph files may be standard
    // output.
    out.flush();
    if (const int status = WriteGraphFiles(options, form, err); status != kExitOk)
        return status;
    const bool graphOnly = options.values.count("--graph") != 0 || options.values.count("--curve-csv") != 0;
    // --graph or --curve-csv without -o or --pdf writes nothing more; either of those brings the
    // report back.
    if (graphOnly && target == options.values.end() && options.values.count("--pdf") == 0)
        return kExitOk;
    const auto pdf = options.values.find("--pdf");
    if (pdf != options.values.end()) {
        // The PDF's report names the -o file when there is one, otherwise the opened file,
        // otherwise no file.
        const std::string named = target == options.values.end() ? currentFile : FileNameOf(target->second);
        if (const int status = PrintPdf(BuildReport(form, language, named), pdf->second, err); status != kExitOk)
            return status;
        // After the PDF, nothing goes to standard output unless -o also asks for the report file.
        if (target == options.values.end())
            return kExitOk;
    }
    // --refined or --nec without -o ends here: no report goes to standard output.
    if (refined && target == options.values.end())
        return kExitOk;
    if (target == options.values.end()) {
        // Standard output gets the report as BuildReport gives it; only the -o branch converts it
        // with ToFileBytes.
        out << BuildReport(form, language, currentFile);
        out.flush();
        // A write failure shows in the stream's state after the flush, and the run then exits with
        // status 1.
        if (!out) {
            err << "quadrix-cli: could not write the report to standard output\n";
            return kExitFailure;
        }
        return kExitOk;
    }
    // As Save: the report names the file it is written to.
    const std::string &path = target->second;
    // The report is built again here, naming the target file, so -o and --pdf name the same file.
    const SaveResult saved = SaveReportFile(path, ToFileBytes(BuildReport(form, language, FileNameOf(path))));
    if (!saved.ok()) {
        err << FileErrorText(saved.cause, path) << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quadrix
