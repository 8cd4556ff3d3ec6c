// SPDX-License-Identifier: GPL-3.0-or-later
// How an input field's text is read, told in words.
//
// The number rules never complain: "76,5" reads as 76, "abc" as 0, "7.5" in
// the number of turns as 7. The note says when a text is read differently
// from how it looks, or holds a value that the calculations refuse, and why,
// in the face's language. It changes nothing in the reading itself.
#pragma once

#include "calc/language.h"

#include <string>
#include <string_view>

namespace quadrix {

enum class MarkKind {
    None,     // read as it looks, and usable
    ReadAs,   // a number was read, but not all of the text (or not as typed)
    NoNumber, // no number at all: read as 0
    Refused,  // read as it looks, but the calculations cannot use the value
};

struct ReadingNote {
    MarkKind kind = MarkKind::None;
    double value = 0.0;  // the value the calculations read
    std::string message; // UTF-8, plain text, one or two lines; empty for None
};

// The note on the text of edit field id .
// An empty text, or a field that takes no typing, has no note.
ReadingNote NoteOnReading(int id, std::string_view text, Language language);

// The value the calculations read from the field's text: the whole-number
// rule for the number of turns, the number rule for every other field.
double FieldValue(int id, std::string_view text);

// Length of the part of text that the number rule takes (leading white space
// included); 0 when the text does not begin with a number.
std::size_t NumberPrefixLength(std::string_view text);

// The same for the whole-number rule.
std::size_t IntPrefixLength(std::string_view text);

// The shortest text that reads back as value ("76", "0.5", "1e+300").
std::string ShortNumber(double value);

} // namespace quadrix
