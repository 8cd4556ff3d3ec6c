// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --pdf: the report printed to a PDF file through the same
// CPrinter as the window's Print command, with no display.
#pragma once

#include <string>

namespace quadrix {

// Prints `report` (UTF-8) onto an A4 PDF printer writing `path`, on Qt's
// offscreen platform started inside the process when no application runs
// yet. True only when the whole PDF was written; on failure no file is left
// there and `message` holds the window's failure message.
bool PrintReportToPdf(const std::string &report, const std::string &path, std::string &message);

} // namespace quadrix
