// SPDX-License-Identifier: GPL-3.0-or-later
// The face's language: Italian or English. Every layer takes this type. The
// main dialog keeps its choice as a number (0 Italian, any other value
// English) and the command line reads "it" or "en"; each of those edges turns
// its form into this type in one place.
#pragma once

namespace quadrix {

enum class Language { Italian, English };

// The language of the main dialog's number: 0 Italian, any other English.
constexpr Language LanguageOf(int number) { return number == 0 ? Language::Italian : Language::English; }

// Picks the text of the language.
constexpr const char *Lang(Language language, const char *italian, const char *english)
{
    return language == Language::Italian ? italian : english;
}

} // namespace quadrix
