// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the input fields and the mark each one gets, in both languages.
#include "calc/fields.h"
#include "calc/readingnote.h"

#include <gtest/gtest.h>

#include <string>

namespace quadrix {
namespace {

// A field id, its text, the expected mark, and the expected message in each language.
struct NoteCase {
    int id;
    const char *text;
    MarkKind kind;
    const char *italian; // the whole message, lines joined by "\n"
    const char *english;
};

// Lets gtest print a failing case as its id and quoted text.
std::ostream &operator<<(std::ostream &out, const NoteCase &c) { return out << c.id << " \"" << c.text << '"'; }

class ReadingNotes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(ReadingNotes, MarkAndMessageInBothLanguages)
{
    const NoteCase &c = GetParam();
    const ReadingNote italian = NoteOnReading(c.id, c.text, Language::Italian);
    const ReadingNote english = NoteOnReading(c.id, c.text, Language::English);
    EXPECT_EQ(italian.kind, c.kind);
    EXPECT_EQ(english.kind, c.kind);
    EXPECT_EQ(italian.message, c.italian);
    EXPECT_EQ(english.message, c.english);
    // The note never changes what the calculations read.
    EXPECT_EQ(italian.value, FieldValue(c.id, c.text));
}

// Short names keep the table rows below readable.
constexpr MarkKind None = MarkKind::None;
constexpr MarkKind ReadAs = MarkKind::ReadAs;
constexpr MarkKind NoNumber = MarkKind::NoNumber;
constexpr MarkKind Refused = MarkKind::Refused;

// Plain numbers, blanks and padded numbers get no mark. A comma decimal is ReadAs and suggests the
// point form; when it reads as 0 it becomes Refused, and the two messages are joined with "\n".
// Trailing text is quoted as written, HTML-like text included, and a long tail is cut with an
// ellipsis. Wire diameter has its own zero message, and its sign is ignored. A value too large is
// Refused outright, while one too small reads as 0.
INSTANTIATE_TEST_SUITE_P(
    NumberFields, ReadingNotes,
    ::testing::Values(
        NoteCase{IDC_EDGE, "", None, "", ""},
        NoteCase{IDC_EDGE, "   ", None, "", ""},
        NoteCase{IDC_EDGE, "76", None, "", ""},
        NoteCase{IDC_EDGE, " 76 ", None, "", ""},
        NoteCase{IDC_EDGE, "76.5", None, "", ""},
        NoteCase{IDC_EDGE, "1e2", None, "", ""},
        NoteCase{IDC_EDGE, "76,5", ReadAs,
                 "Letto come 76: il separatore decimale è il punto (76.5), non la virgola.",
                 "Read as 76: the decimal separator is the point (76.5), not the comma."},
        NoteCase{IDC_CMAX, " 0,25 pF", Refused,
                 "Letto come 0: il separatore decimale è il punto (0.25), non la virgola.\n"
                 "I calcoli vogliono un valore maggiore di 0: con 0 i risultati restano vuoti.",
                 "Read as 0: the decimal separator is the point (0.25), not the comma.\n"
                 "The calculations need a value greater than 0: with 0 their results stay empty."},
        NoteCase{IDC_EDGE, "76cm", ReadAs, "Letto come 76: il testo \"cm\" dopo il numero è ignorato.",
                 "Read as 76: the text \"cm\" after the number is ignored."},
        NoteCase{IDC_EDGE, "7.6,5", ReadAs, "Letto come 7.6: il testo \",5\" dopo il numero è ignorato.",
                 "Read as 7.6: the text \",5\" after the number is ignored."},
        NoteCase{IDC_EDGE, "1e", ReadAs, "Letto come 1: il testo \"e\" dopo il numero è ignorato.",
                 "Read as 1: the text \"e\" after the number is ignored."},
        NoteCase{IDC_FMIN, "5 <b>x</b> àèìòùàèìòù", ReadAs,
                 "Letto come 5: il testo \"<b>x</b> àèì…\" dopo il numero è ignorato.",
                 "Read as 5: the text \"<b>x</b> àèì…\" after the number is ignored."},
        NoteCase{IDC_EDGE, "abc", NoNumber,
                 "Nessun numero all'inizio del testo: letto come 0.\n"
                 "I calcoli vogliono un valore maggiore di 0: con 0 i risultati restano vuoti.",
                 "No number at the start of the text: read as 0.\n"
                 "The calculations need a value greater than 0: with 0 their results stay empty."},
        NoteCase{IDC_WLMAX, ",5", NoNumber,
                 "Nessun numero all'inizio del testo: letto come 0.\n"
                 "I calcoli vogliono un valore maggiore di 0: con 0 i risultati restano vuoti.",
                 "No number at the start of the text: read as 0.\n"
                 "The calculations need a value greater than 0: with 0 their results stay empty."},
        NoteCase{IDC_EDGE, "0", Refused,
                 "I calcoli vogliono un valore maggiore di 0: con 0 i risultati restano vuoti.",
                 "The calculations need a value greater than 0: with 0 their results stay empty."},
        NoteCase{IDC_EDGE, "-76", Refused,
                 "I calcoli vogliono un valore maggiore di 0: con -76 i risultati restano vuoti.",
                 "The calculations need a value greater than 0: with -76 their results stay empty."},
        NoteCase{IDC_SPACING, "1e999", Refused,
                 "Il numero è troppo grande per i calcoli: i risultati restano vuoti.",
                 "The number is too large for the calculations: their results stay empty."},
        NoteCase{IDC_SPACING, "1e-999", Refused,
                 "Letto come 0: il numero è troppo piccolo.\n"
                 "I calcoli vogliono un valore maggiore di 0: con 0 i risultati restano vuoti.",
                 "Read as 0: the number is too small.\n"
                 "The calculations need a value greater than 0: with 0 their results stay empty."},
        NoteCase{IDC_WIRE_DIAMETER, "0", Refused,
                 "Il calcolo vuole un diametro diverso da 0: i risultati restano vuoti.",
                 "The calculation needs a diameter other than 0: its results stay empty."},
        NoteCase{IDC_WIRE_DIAMETER, "-0.5", ReadAs,
                 "Usato come 0.5: del diametro conta la grandezza, il segno è ignorato.",
                 "Used as 0.5: the size of the diameter counts; the sign is ignored."},
        NoteCase{IDC_INDUCTANCE, "114.390", None, "", ""}));

// For turns, "7.5" and "7,5" both get the fraction message, not the comma message. "1e2" reads as
// 1 and "+7" as no number. Zero, negatives, "0.9" (read as 0) and "3000000000" (outside int, read
// as 0) are Refused with the at-least-one-turn line.
INSTANTIATE_TEST_SUITE_P(
    WholeNumberField, ReadingNotes,
    ::testing::Values(
        NoteCase{IDC_TURNS, "7", None, "", ""},
        NoteCase{IDC_TURNS, "  7", None, "", ""},
        NoteCase{IDC_TURNS, "7.5", ReadAs,
                 "Letto come 7: il campo vuole un numero intero, la parte decimale è ignorata.",
                 "Read as 7: the field takes a whole number; the fraction is ignored."},
        NoteCase{IDC_TURNS, "7,5", ReadAs,
                 "Letto come 7: il campo vuole un numero intero, la parte decimale è ignorata.",
                 "Read as 7: the field takes a whole number; the fraction is ignored."},
        NoteCase{IDC_TURNS, "12abc", ReadAs, "Letto come 12: il testo \"abc\" dopo il numero è ignorato.",
                 "Read as 12: the text \"abc\" after the number is ignored."},
        NoteCase{IDC_TURNS, "1e2", ReadAs, "Letto come 1: il testo \"e2\" dopo il numero è ignorato.",
                 "Read as 1: the text \"e2\" after the number is ignored."},
        NoteCase{IDC_TURNS, "+7", NoNumber,
                 "Nessun numero all'inizio del testo: letto come 0.\n"
                 "Il calcolo vuole almeno 1 spira: con 0 i risultati restano vuoti.",
                 "No number at the start of the text: read as 0.\n"
                 "The calculation needs at least 1 turn: with 0 its results stay empty."},
        NoteCase{IDC_TURNS, "sette", NoNumber,
                 "Nessun numero all'inizio del testo: letto come 0.\n"
                 "Il calcolo vuole almeno 1 spira: con 0 i risultati restano vuoti.",
                 "No number at the start of the text: read as 0.\n"
                 "The calculation needs at least 1 turn: with 0 its results stay empty."},
        NoteCase{IDC_TURNS, "0", Refused, "Il calcolo vuole almeno 1 spira: con 0 i risultati restano vuoti.",
                 "The calculation needs at least 1 turn: with 0 its results stay empty."},
        NoteCase{IDC_TURNS, "-3", Refused, "Il calcolo vuole almeno 1 spira: con -3 i risultati restano vuoti.",
                 "The calculation needs at least 1 turn: with -3 its results stay empty."},
        NoteCase{IDC_TURNS, "0.9", Refused,
                 "Letto come 0: il campo vuole un numero intero, la parte decimale è ignorata.\n"
                 "Il calcolo vuole almeno 1 spira: con 0 i risultati restano vuoti.",
                 "Read as 0: the field takes a whole number; the fraction is ignored.\n"
                 "The calculation needs at least 1 turn: with 0 its results stay empty."},
        NoteCase{IDC_TURNS, "3000000000", Refused,
                 "Letto come 0: il numero è fuori dall'intervallo degli interi (da -2147483648 a 2147483647).\n"
                 "Il calcolo vuole almeno 1 spira: con 0 i risultati restano vuoti.",
                 "Read as 0: the number is outside the range of whole numbers (-2147483648 to 2147483647).\n"
                 "The calculation needs at least 1 turn: with 0 its results stay empty."}));

// Output fields such as wire length, QMIN and CMAX_TOTAL get no mark and no message, even for
// unreadable text.
TEST(ReadingNotes, FieldsThatTakeNoTypingHaveNoNote)
{
    for (int id : {IDC_WIRE_LENGTH, IDC_QMIN, IDC_CMAX_TOTAL}) {
        const ReadingNote note = NoteOnReading(id, "abc", Language::Italian);
        EXPECT_EQ(note.kind, MarkKind::None) << id;
        EXPECT_TRUE(note.message.empty()) << id;
    }
}

// A 100000-character tail still yields a message under 100 bytes, because the quoted part is
// shortened.
TEST(ReadingNotes, ALongPastedTextIsQuotedShort)
{
    const std::string text = "5" + std::string(100000, 'x');
    const ReadingNote note = NoteOnReading(IDC_EDGE, text, Language::English);
    EXPECT_EQ(note.kind, MarkKind::ReadAs);
    EXPECT_LT(note.message.size(), 100u);
}

// ShortNumber writes the shortest text that reads back to the same value. It drops ".0" from whole
// values and uses an exponent for 1e300.
TEST(ShortNumber, ShortestTextThatReadsBack)
{
    EXPECT_EQ(ShortNumber(76.0), "76");
    EXPECT_EQ(ShortNumber(0.5), "0.5");
    EXPECT_EQ(ShortNumber(-3.0), "-3");
    EXPECT_EQ(ShortNumber(1e300), "1e+300");
}

} // namespace
} // namespace quadrix
