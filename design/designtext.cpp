// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/designtext.h"

#include "calc/fields.h"
#include "calc/numbers.h"

#include <cctype>
#include <cmath>
#include <iterator>

namespace quadrix::design
{

// The order must match the vector InputTexts returns, entry by entry.
const std::array<int, 6> kInputFields = {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN};

std::string ShortNumber(double value, int decimals)
{
    std::string text = FormatFixed(value, decimals);
    // Zeros are stripped only after a decimal point, so a whole number such as "100" keeps its
    // zeros.
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // Example: 87.50 becomes "87.5" and 2.000 becomes "2."; then "2". A tiny negative value
    // formatted as "-0.0" ends as "-0", which is returned as "0".
    return text == "-0" ? "0" : text;
}

std::vector<std::string> InputTexts(const Geometry &g, double cmaxPF, double cminPF)
{
    // Turns are written as a whole number, edge and spacing to 0.1, wire and both capacitances to
    // 0.001.
    return {std::to_string(g.turns),  ShortNumber(g.edgeCm, 1), ShortNumber(g.spacingMm, 1),
            ShortNumber(g.wireMm, 3), ShortNumber(cmaxPF, 3),   ShortNumber(cminPF, 3)};
}

std::string RankingText(Ranking ranking, Language language)
{
    // Any language other than Italian gets the English text.
    const bool it = language == Language::Italian;
    switch (ranking) {
    case Ranking::SignalMid:
        return it ? "segnale a centro banda, il maggiore prima" : "signal at mid-band, highest first";
    case Ranking::SignalLeast:
        return it ? "segnale minimo sulla banda (estremi e centro), il maggiore prima"
                  : "least signal over the band (ends and middle), highest first";
    case Ranking::ShortestWire:
        return it ? "lunghezza del filo, la minore prima" : "wire length, shortest first";
    case Ranking::SmallestEdge:
        return it ? "lato, il minore prima" : "edge, smallest first";
    }
    // Reached only for a value outside the listed cases.
    return std::string();
}

std::string RankingKey(Ranking ranking)
{
    switch (ranking) {
    case Ranking::SignalMid:
        return "signal";
    case Ranking::SignalLeast:
        return "least-signal";
    case Ranking::ShortestWire:
        return "wire";
    case Ranking::SmallestEdge:
        return "edge";
    }
    return std::string();
}

bool RankingFromKey(const std::string &key, Ranking *ranking)
{
    // A linear scan comparing exact, case-sensitive keys; on no match *ranking is left untouched
    // and false is returned.
    for (Ranking r : kRankings)
        if (RankingKey(r) == key) {
            *ranking = r;
            return true;
        }
    return false;
}

namespace
{

std::string Range(double lo, double hi, int decimals)
{
    // The en dash is three bytes in UTF-8, and Pad counts it as one character.
    return ShortNumber(lo, decimals) + "–" + ShortNumber(hi, decimals);
}

} // namespace

std::string ShortfallText(const Outcome &o, const Request &r, Language language)
{
    const bool it = language == Language::Italian;
    if (o.shortfall == Shortfall::None)
        return std::string();
    // The outcome's own text is returned as it stands, with no capital or full stop added.
    if (o.shortfall == Shortfall::Invalid)
        return o.invalid;
    if (o.shortfall == Shortfall::Cancelled)
        return it ? "Ricerca interrotta." : "Search cancelled.";
    // These four pieces are built for every remaining shortfall, though each case uses only some
    // of them.
    const std::string cap = Range(r.cminPF, r.cmaxPF, 1) + " pF";
    const std::string band = Range(r.bandLoKHz, r.bandHiKHz, 1) + " kHz";
    const std::string margin = ShortNumber(r.marginPct, 1) + " %";
    const std::string parallel = ShortNumber(MaxParallelPF(r), 1) + " pF";
    std::string text;
    switch (o.shortfall) {
    case Shortfall::CapacitorRatio: {
        // Frequency goes as 1/√C, so the capacitance ratio needed is the square of the frequency
        // ratio: a target of 500 to 1600 kHz gives 3.2, which needs 10.24, shown as "10.2".
        const double ratio = TargetHiKHz(r) / TargetLoKHz(r);
        text = it ? "la gamma del condensatore " + cap + " non può coprire " + band + " con il margine del " + margin +
                        " neppure senza capacità in parallelo: servirebbe un rapporto fra le capacità di " +
                        ShortNumber(ratio * ratio, 1) + ", il condensatore ha " + ShortNumber(r.cmaxPF / r.cminPF, 1)
                  : "the capacitor's range " + cap + " cannot cover " + band + " with the " + margin +
                        " margin even with nothing in parallel: that needs a capacitance ratio of " +
                        ShortNumber(ratio * ratio, 1) + ", the capacitor has " + ShortNumber(r.cmaxPF / r.cminPF, 1);
        break;
    }
    case Shortfall::Stray:
        text = it ? "la gamma del condensatore " + cap + " non può coprire " + band + " con il margine del " + margin +
                        " con più di " + parallel + " in parallelo, e la sola capacità parassita è di " +
                        ShortNumber(r.strayPF, 1) + " pF"
                  : "the capacitor's range " + cap + " cannot cover " + band + " with the " + margin +
                        " margin with more than " + parallel + " in parallel, and the stray capacitance alone is " +
                        ShortNumber(r.strayPF, 1) + " pF";
        break;
    case Shortfall::LoopCapacitance:
        text = it ? "la gamma del condensatore " + cap + " non può coprire " + band + " con il margine del " + margin +
                        " con più di " + parallel + " in parallelo (la capacità parassita e quella propria del telaio)"
                  : "the capacitor's range " + cap + " cannot cover " + band + " with the " + margin +
                        " margin with more than " + parallel +
                        " in parallel (the stray capacitance and the loop's own)";
        break;
    case Shortfall::SelfResonance:
        text = it ? "i telai che coprono la banda risuonano da soli a meno di " + ShortNumber(r.selfResonanceRatio, 1) +
                        " volte la frequenza più alta della banda"
                  : "the loops that cover the band resonate by themselves below " +
                        ShortNumber(r.selfResonanceRatio, 1) + " times the band's top";
        break;
    case Shortfall::Limits:
        text = it ? "nessun telaio entro i limiti (lato fino a " + ShortNumber(r.maxEdgeCm, 1) + " cm, filo fino a " +
                        ShortNumber(r.maxWireM, 1) + " m) ha l'induttanza che serve alla banda"
                  : "no loop within the limits (edge up to " + ShortNumber(r.maxEdgeCm, 1) + " cm, wire up to " +
                        ShortNumber(r.maxWireM, 1) + " m) has the inductance the band needs";
        break;
    default:
        break;
    }
    // The first entry of the nearest designs is the one reported.
    if (!o.nearest.empty()) {
        const Design &best = o.nearest.front();
        const std::string reach = Range(best.CoveredLoKHz(), best.CoveredHiKHz(), 0) + " kHz";
        text += it ? "; il progetto migliore arriva a " + reach : "; the best design reaches " + reach;
        // The self-resonant frequency is added only when that is the reason no design fits.
        if (o.shortfall == Shortfall::SelfResonance)
            text += (it ? " e risuona da solo a " : " and resonates by itself at ") +
                    ShortNumber(best.refined.selfResonanceKHz, 0) + " kHz";
    }
    // Each sentence starts with an ASCII letter, so raising the first byte capitalises it.
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

namespace
{

std::string Pad(const std::string &text, size_t width, bool left = false)
{
    // Width in characters: the texts are ASCII but for "–".
    size_t length = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "500–1600" is 10
    // bytes but 8 characters, so at width 13 it gets 5 spaces.
    for (unsigned char c : text)
        length += (c & 0xC0) != 0x80;
    // A text wider than the column gets no fill and is not cut.
    const std::string fill(width > length ? width - length : 0, ' ');
    return left ? text + fill : fill + text;
}

} // namespace

std::string DesignTable(const std::vector<Design> &designs)
{
    struct Column {
        const char *title;
        size_t width;
    };
    // The widths are minimums; a wider cell pushes the rest of its line to the right.
    static const Column columns[] = {{"turns", 5},    {"edge cm", 7},  {"spacing mm", 10}, {"wire mm", 7},
                                     {"gauge", 7},    {"wire m", 7},   {"covers kHz", 13}, {"Q lo", 6},
                                     {"Q mid", 6},    {"Q hi", 6},     {"BW kHz", 7},      {"SRF kHz", 8},
                                     {"signal m", 9}, {"calc kHz", 13}};
    std::string out;
    for (const Column &c : columns)
        out += (&c == columns ? "" : "  ") + Pad(c.title, c.width, &c == columns + 4);
    out += '\n';
    for (const Design &d : designs) {
        // The 14 cells must stay in the order of `columns`, since cell i takes the width of column
        // i.
        const std::string cells[] = {
            std::to_string(d.geometry.turns),
            ShortNumber(d.geometry.edgeCm, 1),
            ShortNumber(d.geometry.spacingMm, 1),
            ShortNumber(d.geometry.wireMm, 3),
            d.gauge.empty() ? "-" : d.gauge,
            FormatFixed(d.refined.wireLengthM, 2),
            Range(d.CoveredLoKHz(), d.CoveredHiKHz(), 0),
            FormatFixed(d.qLo, 0),
            FormatFixed(d.qMid, 0),
            FormatFixed(d.qHi, 0),
            FormatFixed(d.bandwidthMidKHz, 2),
            FormatFixed(d.refined.selfResonanceKHz, 0),
            FormatFixed(d.signalMidM, 3),
            std::isfinite(d.calcLoKHz) && std::isfinite(d.calcHiKHz) ? Range(d.calcLoKHz, d.calcHiKHz, 0) : "-",
        };
        for (size_t i = 0; i < std::size(cells); ++i)
            out += (i ? "  " : "") + Pad(cells[i].empty() ? "-" : cells[i], columns[i].width, i == 4);
        out += '\n';
    }
    return out;
}

} // namespace quadrix::design
