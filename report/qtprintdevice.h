// SPDX-License-Identifier: GPL-3.0-or-later
// The print device of a QPrinter: a printer of the system (CUPS) or a PDF
// file, drawn with QPainter.
#pragma once

#include "report/printdevice.h"

#include <memory>
#include <string>

class QPrinter;

namespace quadrix {

// Takes over a QPrinter set up by the print dialog (or by a test). A PDF is
// drawn into a nameless scratch file beside its target (or in the temporary
// folder where the target's folder takes no new file) and saved as a report
// file is, only once it is whole. targetPath, when given, is the PDF's name
// as bytes (the command line's, which need not be UTF-8); else the printer's
// output file name is the target.
std::unique_ptr<PrintDevice> MakeQtPrintDevice(std::unique_ptr<QPrinter> printer,
                                               const std::string &targetPath = std::string());

} // namespace quadrix
