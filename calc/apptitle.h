// SPDX-License-Identifier: GPL-3.0-or-later
// The program's title: the main window's caption and the first line of a
// report. It has one form in both languages.
#pragma once

namespace quadrix {

inline constexpr const char *kAppCaption = "Trevalis Quadrix - Calcolo Antenne a Telaio";

} // namespace quadrix
