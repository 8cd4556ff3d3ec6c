// SPDX-License-Identifier: GPL-3.0-or-later
// The words and numbers of the design search: the six input texts of a
// design, the reason no design covers a band, the rankings' names, and the
// plain table of the command line.
#pragma once

#include "calc/language.h"
#include "design/search.h"

#include <array>
#include <string>
#include <vector>

namespace quadrix::design
{

// The main window's six inputs, in the order of InputTexts.
extern const std::array<int, 6> kInputFields;

// A number with at most `decimals` decimals, trailing zeros dropped ("365",
// "87.5", "0.511"); empty when it is not finite.
std::string ShortNumber(double value, int decimals);

// The six inputs of a loop as the fields take them: turns, edge (cm), spacing
// (mm), wire (mm), highest and lowest capacitance (pF). They read back to the
// very numbers the search figured.
std::vector<std::string> InputTexts(const Geometry &g, double cmaxPF, double cminPF);

std::string RankingText(Ranking ranking, Language language);
// The command line's name of a ranking: signal, least-signal, wire, edge.
std::string RankingKey(Ranking ranking);
bool RankingFromKey(const std::string &key, Ranking *ranking);

// Why no design covers the band, in plain words; empty when designs were
// found.
std::string ShortfallText(const Outcome &outcome, const Request &request, Language language);

// The designs as a plain table (English), one line each, with a header line.
std::string DesignTable(const std::vector<Design> &designs);

} // namespace quadrix::design
