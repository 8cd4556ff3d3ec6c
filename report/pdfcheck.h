// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the bytes of a PDF file are a whole document: a PDF writer that
// runs out of room leaves an empty or cut file without saying so, and such a
// file must not be passed off as printed.
#pragma once

#include <string_view>

namespace quadrix {

// True when `bytes` start with the PDF header and end with the trailer: a
// "startxref" offset that lies inside the file and points at the cross
// reference ("xref" or an object), then "%%EOF" and at most white space.
bool PdfIsComplete(std::string_view bytes);

} // namespace quadrix
