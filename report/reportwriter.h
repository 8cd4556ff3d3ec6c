// SPDX-License-Identifier: GPL-3.0-or-later
// The report: a plain-text rendering of the whole form, one labelled line per
// field under a title line that names the current report file.
//
// In memory the report is UTF-8 with "\n" line ends; the file's edge converts
// it to Windows-1252 with CRLF (see reportfile.h).
#pragma once

#include "calc/language.h"
#include "calc/loopform.h"

#include <array>
#include <string>

namespace quadrix {

struct ReportRow {
    int id;
    const char *italian; // UTF-8; a leading "\n" makes an empty line before it
    const char *english;
};

// The 25 rows in report order. Italian labels are 34 characters wide with ":"
// in column 33; English ones 40 characters with ":" in column 39.
extern const std::array<ReportRow, 25> kReportRows;

// Number of lines of every report.
inline constexpr int kReportLines = 34;

// A text as it may stand inside one line of the report: each carriage return
// and line feed becomes a blank, so that every report has its 34 lines.
std::string OnOneLine(std::string text);

// One field line: the label of the language (0 Italian, else English), the
// field's text as it stands (on one line), and "\n".
std::string ReportLine(const LoopForm &form, Language language, const char *italian, const char *english, int id);

// The whole report, read from the fields at the moment of the call.
std::string BuildReport(const LoopForm &form, Language language, const std::string &currentFile);

} // namespace quadrix
