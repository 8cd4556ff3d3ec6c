// SPDX-License-Identifier: GPL-3.0-or-later
// The printing and SVG functions themselves (printsvg.h): built into the
// module the window program loads, and linked into programs that want them
// at hand (the tests).
#pragma once

#include "ui/printsvg/printsvg.h"

namespace quadrix {

const PrintSvgFunctions &PrintSvgImplementation();

} // namespace quadrix
