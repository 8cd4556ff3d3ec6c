// SPDX-License-Identifier: GPL-3.0-or-later
// Every Qt test program prints and writes SVG pictures with the functions
// linked in (the window program loads them from its module, printsvg.h).
#include "ui/printsvg/printsvgimpl.h"

namespace {

const bool kLinkedIn = (quadrix::UsePrintSvg(&quadrix::PrintSvgImplementation()), true);

} // namespace
