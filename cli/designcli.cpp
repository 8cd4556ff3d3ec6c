// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/designcli.h"

#include "calc/numbers.h"
#include "cli/cli.h"
#include "design/designtext.h"
#include "design/search.h"
#include "estimates/refinedjson.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace quadrix
{

// Printed after "Usage:" by --help below; the defaults of the bracketed options are given in
// kDesignHelp, not here.
const char *const kDesignUsage = "  quadrix-cli --design --band LO-HI --cmax PF --cmin PF [--stray PF]\n"
                                 "              [--max-edge CM] [--max-wire M] [--wires MM,...] [--margin PCT]\n"
                                 "              [--self-resonance RATIO] [--rank signal|least-signal|wire|edge]\n"
                                 "              [--top N] [--json]\n";

namespace
{

constexpr const char *kDesignHelp = "--design searches the loops that cover the band LO-HI (kHz) with the\n"
                                    "tuning capacitor from --cmin to --cmax (pF), and prints the best as a\n"
                                    "table (or one JSON array with --json). The refined model decides: each\n"
                                    "loop's own capacitance and inductance, and --stray PF more in parallel\n"
                                    "(wiring and receiver input, default 10). Defaults: --max-edge 100 cm,\n"
                                    "--max-wire 200 m, --wires AWG 24, 20, 18 and 14, --margin 3 % at each\n"
                                    "band edge, --self-resonance 2 (times the band's top), --rank signal (at\n"
                                    "mid-band), --top 10. Exit status 1 when no loop covers the band: the\n"
                                    "reason is on standard error, the nearest loops on standard output.\n";

// A number as the whole option value: digits, one point, an exponent.
std::optional<double> Number(const std::string &text)
{
    // The character filter refuses signs in front, spaces and letters other than e/E, so "-5",
    // "+5" and " 5" never reach ParseNumber, while "1e3" and ".5" do.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos ||
        !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.'))
        return std::nullopt;
    // Any non-finite result from ParseNumber is refused, so no infinity or NaN reaches the
    // request.
    const double value = ParseNumber(text);
    if (!std::isfinite(value))
        return std::nullopt;
    // What the number rule took must be the whole text.
    const size_t e = text.find_first_of("eE");
    // The mantissa is everything before the first e or E: it may hold at most one point and no
    // sign, so "1.2.3" and "1-2" fail here.
    const std::string mantissa = text.substr(0, e);
    if (std::count(mantissa.begin(), mantissa.end(), '.') > 1 || mantissa.find_first_of("+-") != std::string::npos)
        return std::nullopt;
    if (e != std::string::npos) {
        const std::string exponent = text.substr(e + 1);
        // digits counts the single sign allowed at the start of the exponent. "2e+3" gives
        // exponent "+3", one sign skipped, "3" checked; "2e++3" gives 0 skipped, so the '+' fails
        // the digit check; "2e" leaves an empty exponent and "2e3e4" a letter in it, both refused.
        const size_t digits = exponent.find_first_not_of("+-") == 1 ? 1 : 0;
        if (exponent.size() <= digits || exponent.find_first_not_of("0123456789", digits) != std::string::npos)
            return std::nullopt;
    }
    return value;
}

// Puts `by` after every newline except a final one, so a multi-line block nests under its member:
// "{\n\"a\": 1\n}\n" with four spaces becomes "{\n    \"a\": 1\n    }\n".
std::string Indent(const std::string &text, const std::string &by)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size())
            out += by;
    }
    return out;
}

// Builds the JSON array by hand: objects indented two spaces, members four, each member in a fixed
// order, with the request's capacitor and stray values repeated in every object.
std::string Json(const std::vector<design::Design> &designs, const design::Request &r)
{
    std::string out = "[";
    for (size_t i = 0; i < designs.size(); ++i) {
        const design::Design &d = designs[i];
        const std::vector<std::string> texts = design::InputTexts(d.geometry, r.cmaxPF, r.cminPF);
        std::vector<std::pair<const char *, std::string>> members = {
            {"turns", std::to_string(d.geometry.turns)},
            {"edge_cm", JsonNumber(d.geometry.edgeCm)},
            {"spacing_mm", JsonNumber(d.geometry.spacingMm)},
            {"wire_mm", JsonNumber(d.geometry.wireMm)},
            {"cmax_pF", JsonNumber(r.cmaxPF)},
            {"cmin_pF", JsonNumber(r.cminPF)},
        };
        // wire_gauge appears only for designs that carry a gauge name, so the member count varies
        // between objects.
        if (!d.gauge.empty())
            members.emplace_back("wire_gauge", "\"" + d.gauge + "\"");
        members.insert(members.end(), {
                                          {"stray_pF", JsonNumber(r.strayPF)},
                                          {"covers", d.covers ? "true" : "false"},
                                          {"q_band_low", JsonNumber(d.qLo)},
                                          {"q_band_mid", JsonNumber(d.qMid)},
                                          {"q_band_high", JsonNumber(d.qHi)},
                                          {"bandwidth_mid_kHz", JsonNumber(d.bandwidthMidKHz)},
                                          {"signal_mid_m", JsonNumber(d.signalMidM)},
                                          {"signal_least_m", JsonNumber(d.signalLeastM)},
                                          {"calc_lowest_kHz", JsonNumber(d.calcLoKHz)},
                                          {"calc_highest_kHz", JsonNumber(d.calcHiKHz)},
                                          {"refined", Indent(RefinedJson(d.refined), "    ")},
                                      });
        // A comma goes before every object but the first, so the array never ends in a trailing
        // comma.
        out += i ? ",\n  {\n" : "\n  {\n";
        for (size_t m = 0; m < members.size(); ++m) {
            std::string value = members[m].second;
            // Trailing newlines are cut so each value, above all the indented RefinedJson block,
            // ends right before its comma or the object's close.
            while (!value.empty() && value.back() == '\n')
                value.pop_back();
            out += std::string("    \"") + members[m].first + "\": " + value + (m + 1 < members.size() ? ",\n" : "\n");
        }
        out += "  }";
    }
    // An empty list prints as "[]" on one line instead of an open and close on separate lines.
    return out + (designs.empty() ? "]\n" : "\n]\n");
}

// What Parse fills: request fields keep whatever design::Request starts with for any option not
// given.
struct Parsed {
    design::Request request;
    bool json = false;
};

// An error text when the arguments are wrong.
std::optional<std::string> Parse(const std::vector<std::string> &args, Parsed &p)
{
    // Each of these takes a value, either as the next argument or after '=' in the same argument.
    static const char *const kValued[] = {"--band",           "--cmax",     "--cmin",  "--stray",
                                          "--max-edge",       "--max-wire", "--wires", "--margin",
                                          "--self-resonance", "--rank",     "--top"};
    std::map<std::string, std::string> values;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only arguments starting with "--" are split at '='; "--top=" yields an empty value,
        // which the number check later refuses.
        if (const size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // --design is accepted and ignored here; --json may repeat without harm since it only sets
        // a flag.
        if (name == "--design" || name == "--json") {
            if (value)
                return name + " takes no value";
            if (name == "--json")
                p.json = true;
            continue;
        }
        // Any other word, positional or unknown, stops the parse with the whole argument quoted.
        if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued))
            return "--design does not take " + args[i];
        if (!value) {
            if (i + 1 >= args.size())
                return "option " + name + " needs a value";
            // The next argument is taken even if it looks like an option: "--cmax --cmin" sets
            // --cmax to "--cmin", which the number check then refuses.
            value = args[++i];
        }
        // A repeat is refused even when one copy uses '=' and the other a separate value.
        if (!values.emplace(name, *value).second)
            return "option " + name + " given more than once";
    }
    for (const char *needed : {"--band", "--cmax", "--cmin"})
        if (!values.count(needed))
            return std::string("--design needs ") + needed;
    design::Request &r = p.request;
    // An option that was not given leaves its field untouched; one that was given must pass Number
    // or it names the option and the text.
    const auto number = [&](const char *name, double &into) -> std::optional<std::string> {
        const auto v = values.find(name);
        if (v == values.end())
            return std::nullopt;
        const std::optional<double> n = Number(v->second);
        if (!n)
            return std::string(name) + " takes a number, not '" + v->second + "'";
        into = *n;
        return std::nullopt;
    };
    const std::string &band = values.at("--band");
    // The search starts after the first character, so LO is never empty. "530-1700" gives 530 and
    // 1700, but "1e-3-5" splits at the exponent's dash and fails, so LO cannot carry a negative
    // exponent while HI can.
    const size_t dash = band.find('-', 1);
    const std::optional<double> lo = dash == std::string::npos ? std::nullopt : Number(band.substr(0, dash));
    const std::optional<double> hi = dash == std::string::npos ? std::nullopt : Number(band.substr(dash + 1));
    if (!lo || !hi)
        return "--band takes LO-HI in kHz, not '" + band + "'";
    r.bandLoKHz = *lo;
    r.bandHiKHz = *hi;
    // The optional numbers are read in this order and the first bad one is reported.
    for (const auto &[name, into] :
         std::initializer_list<std::pair<const char *, double *>>{{"--cmax", &r.cmaxPF},
                                                                  {"--cmin", &r.cminPF},
                                                                  {"--stray", &r.strayPF},
                                                                  {"--max-edge", &r.maxEdgeCm},
                                                                  {"--max-wire", &r.maxWireM},
                                                                  {"--margin", &r.marginPct},
                                                                  {"--self-resonance", &r.selfResonanceRatio}})
        if (auto problem = number(name, *into))
            return problem;
    // A given --wires replaces the whole default list. The comma appended lets the last item end
    // like the others; an empty item, as in "1,,2" or a trailing "1,", fails Number.
    if (const auto w = values.find("--wires"); w != values.end()) {
        r.wiresMm.clear();
        std::string list = w->second + ",";
        for (size_t start = 0, comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1) {
            const std::optional<double> mm = Number(list.substr(start, comma - start));
            if (!mm)
                return "--wires takes diameters in mm separated by commas, not '" + w->second + "'";
            r.wiresMm.push_back(*mm);
        }
    }
    // RankingFromKey writes r.ranking only when the key is known.
    if (const auto k = values.find("--rank"); k != values.end() && !design::RankingFromKey(k->second, &r.ranking))
        return "--rank takes signal, least-signal, wire or edge, not '" + k->second + "'";
    if (const auto t = values.find("--top"); t != values.end()) {
        const std::optional<double> n = Number(t->second);
        // The value must be whole: "5.0" and "1e1" are accepted as 5 and 10, while "2.5" and "0"
        // are not.
        if (!n || *n != std::floor(*n) || *n < 1 || *n > design::kMaxTop)
            return "--top takes a whole number from 1 to " + std::to_string(design::kMaxTop) + ", not '" + t->second +
                   "'";
        r.top = static_cast<int>(*n);
    }
    // Checked last, once every field is set; an empty text means the request is acceptable.
    if (const std::string problem = design::CheckRequest(r); !problem.empty())
        return problem;
    return std::nullopt;
}

} // namespace

bool WantsDesign(const std::vector<std::string> &args)
{
    // Only the exact argument "--design" counts; "--design=x" does not match here.
    return std::find(args.begin(), args.end(), "--design") != args.end();
}

int RunDesignCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    Parsed p;
    // --help anywhere wins before any parsing, so even "--design --help --bogus" prints the help
    // and exits 0.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << "Usage:\n" << kDesignUsage << '\n' << kDesignHelp;
        return kExitOk;
    }
    if (const std::optional<std::string> problem = Parse(args, p)) {
        err << "quadrix-cli: " << *problem << "\nTry 'quadrix-cli --help'.\n";
        return kExitUsage;
    }
    const design::Outcome o = design::Search(p.request);
    // When nothing covers the band, the nearest loops are shown in the same table or JSON form.
    const std::vector<design::Design> &shown = o.designs.empty() ? o.nearest : o.designs;
    if (p.json) {
        out << Json(shown, p.request);
    } else {
        if (!shown.empty())
            out << design::DesignTable(shown);
        // The ranking line follows only a list of covering designs.
        if (!o.designs.empty())
            out << "Ranked by " << design::RankingText(p.request.ranking, Language::English) << ".\n";
    }
    // A failed write on `out` returns its own status before the shortfall message, so the
    // shortfall is reported only after the nearest loops reached `out`.
    if (const int status = FlushedOut(out, err); status != kExitOk)
        return status;
    // Exit 1 even though the nearest loops were printed above.
    if (o.designs.empty()) {
        err << "quadrix-cli: " << design::ShortfallText(o, p.request, Language::English) << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quadrix
