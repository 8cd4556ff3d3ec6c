// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears for the main dialog's fields and arrow buttons:
// the group, the caption and the column with the unit, in the face's language
// ("Frequenza minima, Frequenza, dato teorico [kHz]"). Built from the
// captions of the language switch; no toolkit.
#pragma once

#include "calc/language.h"

#include <string>

namespace quadrix {

// The accessible name of a value field (UTF-8); empty for any other number.
std::string FieldAccessibleName(int id, Language language);

// The accessible name of a button whose caption says little by itself
// ("FL  -->"); nullptr for a button whose caption is its name.
const char *ButtonAccessibleName(int id, Language language);

// The caption that labels a field for screen readers (its buddy): the row's
// caption labels the row's first field, which is the only one or the
// theoretical one. 0 for the second field of a row and for a field never shown.
int FieldCaption(int id);

} // namespace quadrix
