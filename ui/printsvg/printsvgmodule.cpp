// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of libquadrix-printsvg.so, the module of printing and SVG
// pictures that the window program loads when first needed (printsvg.h).
#include "ui/printsvg/printsvgimpl.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const quadrix::PrintSvgFunctions *quadrix_print_svg_functions()
{
    return &quadrix::PrintSvgImplementation();
}
