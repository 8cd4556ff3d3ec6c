// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252, the character set of report files.
//
// Inside the program text is UTF-8; report files hold single bytes of
// Windows-1252. These two functions are the file's edge.
#pragma once

#include <string>
#include <string_view>

namespace quadrix {

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold, and each
// byte of a malformed UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, so every byte string comes back unchanged through Utf8ToCp1252.
std::string Cp1252ToUtf8(std::string_view bytes);

} // namespace quadrix
