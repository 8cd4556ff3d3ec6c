// SPDX-License-Identifier: GPL-3.0-or-later
// The print device of a QPrinter: a printer of the system (CUPS) or a PDF
// file, drawn with QPainter.
#pragma once

#include "report/printdevice.h"

#include <memory>

class QPrinter;

namespace quadrix {

// Takes over a QPrinter set up by the print dialog (or by a test).
std::unique_ptr<PrintDevice> MakeQtPrintDevice(std::unique_ptr<QPrinter> printer);

} // namespace quadrix
