// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingnote.h"

#include "fields.h"
#include "numbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

namespace quadrix {

namespace {

// What the calculations ask of a field's value (their guards).
enum class Guard {
    AtLeastOne, // the number of turns: n >= 1
    Positive,   // greater than 0
    NonZero,    // the wire diameter: its magnitude counts, 0 is refused
};

// One row per field that gets a note: whole picks the whole-number rule and IntPrefixLength,
// otherwise the number rule and NumberPrefixLength; guard is the check the read value must pass.
struct FieldRule {
    int id;
    bool whole;
    Guard guard;
};

// A field absent from this table gets no note at all, only its value.
constexpr FieldRule kRules[] = {
    {IDC_TURNS, true, Guard::AtLeastOne},  {IDC_EDGE, false, Guard::Positive},
    {IDC_SPACING, false, Guard::Positive}, {IDC_WIRE_DIAMETER, false, Guard::NonZero},
    {IDC_INDUCTANCE, false, Guard::Positive}, {IDC_CMAX, false, Guard::Positive},
    {IDC_FMIN, false, Guard::Positive},    {IDC_WLMIN, false, Guard::Positive},
    {IDC_CMIN, false, Guard::Positive},    {IDC_FMAX, false, Guard::Positive},
    {IDC_WLMAX, false, Guard::Positive},
};

const FieldRule *RuleOf(int id)
{
    for (const FieldRule &rule : kRules)
        if (rule.id == id)
            return &rule;
    return nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Fills each "{}" of pattern with the next argument.
std::string Fill(const char *pattern, const std::vector<std::string> &args)
{
    std::string out;
    std::size_t next = 0;
    for (const char *p = pattern; *p; ++p) {
        // Reading p[1] stays in bounds: p[0] is '{', so at worst p[1] is the terminator. A "{}"
        // with no argument left adds nothing.
        if (p[0] == '{' && p[1] == '}') {
            if (next < args.size())
                out += args[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// At most a few characters of a text the user typed, cut at a character
// boundary of the UTF-8.
std::string Excerpt(std::string_view text)
{
    constexpr std::size_t kMaxChars = 12;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Counts lead bytes only, skipping continuation bytes of the form 10xxxxxx; the lead byte
        // of a thirteenth character cuts the text before it, so a text of exactly 12 characters is
        // kept whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == kMaxChars)
                return std::string(text.substr(0, i)) + "\xE2\x80\xA6"; // "…"
            ++chars;
        }
    }
    return std::string(text);
}

bool HasNonZeroDigit(std::string_view text)
{
    for (char c : text) {
        // Digits of the exponent do not count: "0e5" is a true zero, "1e-400" an underflowed one.
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

} // namespace

// Walks the same steps as ParseNumber, so the length ends exactly where that parser stops, sign
// and leading white space included.
std::size_t NumberPrefixLength(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent is taken only when digits follow, as in ParseNumber: "5e" gives 1.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Mirrors ParseInt: spaces only and '-' only, so "+5" and "\t5" give 0.
std::size_t IntPrefixLength(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && text[i] == '-')
        ++i;
    if (i >= n || !IsDigit(text[i]))
        return 0;
    while (i < n && IsDigit(text[i]))
        ++i;
    return i;
}

std::string ShortNumber(double value)
{
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}

double FieldValue(int id, std::string_view text)
{
    // The turns are read as an int: "7.5" gives 7.
    return id == IDC_TURNS ? static_cast<double>(ParseInt(text)) : ParseNumber(text);
}

ReadingNote NoteOnReading(int id, std::string_view text, Language language)
{
    ReadingNote note;
    const FieldRule *rule = RuleOf(id);
    // A field without a rule still gets its value, by the number rule.
    note.value = rule ? FieldValue(id, text) : ParseNumber(text);
    std::size_t blank = 0;
    while (blank < text.size() && IsSpace(text[blank]))
        ++blank;
    // Empty or blank text, or a field without a rule, leaves kind None and the message empty.
    if (!rule || blank == text.size())
        return note;

    // prefix counts from the start of text, leading blanks included; rest then drops trailing
    // blanks so "76 " draws no note.
    const std::size_t prefix = rule->whole ? IntPrefixLength(text) : NumberPrefixLength(text);
    std::string_view rest = text.substr(prefix);
    while (!rest.empty() && IsSpace(rest.back()))
        rest.remove_suffix(1);
    const std::string read = ShortNumber(note.value);
    std::vector<std::string> lines;

    // NoNumber is set here and kept below, even when a guard then refuses the 0 as well.
    if (prefix == 0) {
        note.kind = MarkKind::NoNumber;
        lines.push_back(Lang(language, "Nessun numero all'inizio del testo: letto come 0.",
                             "No number at the start of the text: read as 0."));
    } else if (rule->whole && note.value == 0 && HasNonZeroDigit(text.substr(0, prefix))) {
        // A whole number that reads 0 although a non-zero digit came before its end is one that
        // ParseInt refused for its range.
        lines.push_back(Lang(language,
                             "Letto come 0: il numero è fuori dall'intervallo degli interi "
                             "(da -2147483648 a 2147483647).",
                             "Read as 0: the number is outside the range of whole numbers "
                             "(-2147483648 to 2147483647)."));
    } else if (!rule->whole && note.value == 0 && HasNonZeroDigit(text.substr(0, prefix))) {
        // For the number rule a zero read from non-zero digits is an underflow, as in "1e-400".
        lines.push_back(Lang(language, "Letto come 0: il numero è troppo piccolo.",
                             "Read as 0: the number is too small."));
    }

    if (prefix > 0 && !rest.empty()) {
        // A '.' or ',' right before a digit marks a fraction: "7.5" in the turns, or "76,5"
        // anywhere.
        const bool fraction = rest.size() >= 2 && (rest[0] == '.' || rest[0] == ',') && IsDigit(rest[1]);
        const std::string_view number = text.substr(blank, prefix - blank);
        // The comma reading is offered only when the number read has no point or exponent: "7.5,3"
        // gets the generic line instead.
        const bool plainNumber = number.find_first_of(".eE") == std::string_view::npos;
        if (rule->whole && fraction) {
            lines.push_back(Fill(Lang(language,
                                      "Letto come {}: il campo vuole un numero intero, la parte decimale è ignorata.",
                                      "Read as {}: the field takes a whole number; the fraction is ignored."),
                                 {read}));
        } else if (!rule->whole && fraction && rest[0] == ',' && plainNumber) {
            // digits starts at 1 to step over the comma and ends after the run of digits that
            // follows it.
            std::size_t digits = 1;
            while (digits < rest.size() && IsDigit(rest[digits]))
                ++digits;
            // Rebuilds the number as it was meant, sign included: "-76,55abc" gives "-76.55".
            const std::string meant = std::string(number) + "." + std::string(rest.substr(1, digits - 1));
            lines.push_back(Fill(Lang(language,
                                      "Letto come {}: il separatore decimale è il punto ({}), non la virgola.",
                                      "Read as {}: the decimal separator is the point ({}), not the comma."),
                                 {read, meant}));
        } else {
            // Leading blanks of the rest are dropped so the quote starts at the first ignored
            // character.
            std::string_view quoted = rest;
            while (!quoted.empty() && IsSpace(quoted.front()))
                quoted.remove_prefix(1);
            lines.push_back(Fill(Lang(language, "Letto come {}: il testo \"{}\" dopo il numero è ignorato.",
                                      "Read as {}: the text \"{}\" after the number is ignored."),
                                 {read, Excerpt(quoted)}));
        }
    }

    bool refused = false;
    // An infinity from ParseNumber is refused whatever the field's guard.
    if (!std::isfinite(note.value)) {
        refused = true;
        lines.push_back(Lang(language, "Il numero è troppo grande per i calcoli: i risultati restano vuoti.",
                             "The number is too large for the calculations: their results stay empty."));
    } else {
        switch (rule->guard) {
        case Guard::AtLeastOne:
            if (note.value < 1) {
                refused = true;
                lines.push_back(Fill(Lang(language, "Il calcolo vuole almeno 1 spira: con {} i risultati restano vuoti.",
                                          "The calculation needs at least 1 turn: with {} its results stay empty."),
                                     {read}));
            }
            break;
        case Guard::Positive:
            // 0 and every negative value are refused; 0.001 passes.
            if (!(note.value > 0)) {
                refused = true;
                lines.push_back(Fill(Lang(language,
                                          "I calcoli vogliono un valore maggiore di 0: con {} i risultati restano "
                                          "vuoti.",
                                          "The calculations need a value greater than 0: with {} their results "
                                          "stay empty."),
                                     {read}));
            }
            break;
        case Guard::NonZero:
            if (note.value == 0) {
                refused = true;
                lines.push_back(Lang(language, "Il calcolo vuole un diametro diverso da 0: i risultati restano vuoti.",
                                     "The calculation needs a diameter other than 0: its results stay empty."));
            } else if (note.value < 0) {
                lines.push_back(Fill(Lang(language, "Usato come {}: del diametro conta la grandezza, il segno è ignorato.",
                                          "Used as {}: the size of the diameter counts; the sign is ignored."),
                                     {ShortNumber(-note.value)}));
            }
            break;
        }
    }

    // NoNumber outranks Refused, which outranks ReadAs; a text that produced no line keeps None.
    if (note.kind != MarkKind::NoNumber) {
        if (refused)
            note.kind = MarkKind::Refused;
        else if (!lines.empty())
            note.kind = MarkKind::ReadAs;
    }
    for (const std::string &line : lines) {
        // Lines are joined by '\n', with none trailing.
        if (!note.message.empty())
            note.message += '\n';
        note.message += line;
    }
    return note;
}

} // namespace quadrix
