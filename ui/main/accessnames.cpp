// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/accessnames.h"

#include "calc/fields.h"
#include "res/maintemplate.h"
#include "ui/main/language.h"

#include <optional>
#include <utility>

namespace quadrix {

namespace {

// The control ids whose captions, joined, make up a field's accessible name.
struct FieldPlace {
    int group;  // group box
    int row;    // the label of the field or of its row
    int column; // column heading, 0 for none
};

// The frame's fields, each with its label.
constexpr std::pair<int, int> kFrameRows[] = {
    {IDC_TURNS, IDC_LABEL_TURNS},
    {IDC_EDGE, IDC_LABEL_EDGE},
    {IDC_SPACING, IDC_LABEL_SPACING},
    {IDC_WIRE_DIAMETER, IDC_LABEL_WIRE_DIAMETER},
    {IDC_WIRE_LENGTH, IDC_LABEL_WIRE_LENGTH},
    {IDC_WINDING_WIDTH, IDC_LABEL_WINDING_WIDTH},
    {IDC_WINDING_RES, IDC_LABEL_WINDING_RES},
    {IDC_WINDING_CAP, IDC_LABEL_WINDING_CAP},
    {IDC_INDUCTANCE, IDC_LABEL_INDUCTANCE},
};

// A row of figures of a tuning end: its label, its theoretical and its real field.
struct EndRow {
    int label;
    int theoretical;
    int real;
};

// The group of one end of the tuning range: the capacitance, three rows of
// figures in a theoretical and a real column, and the hidden total (the
// capacitance of the row, in the real column).
struct EndGroup {
    int group;
    int theoryColumn;
    int realColumn;
    int capacitanceLabel;
    int capacitance;
    int total;
    EndRow rows[3];
};

// The low end of the range pairs with the high capacitance, and the high end with the low
// capacitance.
constexpr EndGroup kEnds[] = {
    {IDC_GROUP_FMIN, IDC_LABEL_THEORY_MIN, IDC_LABEL_REAL_MIN, IDC_LABEL_CMAX, IDC_CMAX, IDC_CMAX_TOTAL,
     {{IDC_LABEL_FMIN, IDC_FMIN, IDC_FMIN_REAL},
      {IDC_LABEL_WLMIN, IDC_WLMIN, IDC_WLMIN_REAL},
      {IDC_LABEL_QMIN, IDC_QMIN, IDC_QMIN_REAL}}},
    {IDC_GROUP_FMAX, IDC_LABEL_THEORY_MAX, IDC_LABEL_REAL_MAX, IDC_LABEL_CMIN, IDC_CMIN, IDC_CMIN_TOTAL,
     {{IDC_LABEL_FMAX, IDC_FMAX, IDC_FMAX_REAL},
      {IDC_LABEL_WLMAX, IDC_WLMAX, IDC_WLMAX_REAL},
      {IDC_LABEL_QMAX, IDC_QMAX, IDC_QMAX_REAL}}},
};

// Linear search. Frame fields and capacitances get no column; a total takes its capacitance's row
// with the real column; each figure takes its row with the theoretical or the real column.
std::optional<FieldPlace> PlaceOf(int id)
{
    for (const auto &[field, label] : kFrameRows)
        if (field == id)
            return FieldPlace{IDC_GROUP_FRAME, label, 0};
    for (const EndGroup &end : kEnds) {
        if (id == end.capacitance)
            return FieldPlace{end.group, end.capacitanceLabel, 0};
        if (id == end.total)
            return FieldPlace{end.group, end.capacitanceLabel, end.realColumn};
        for (const EndRow &row : end.rows) {
            if (id == row.theoretical)
                return FieldPlace{end.group, row.label, end.theoryColumn};
            if (id == row.real)
                return FieldPlace{end.group, row.label, end.realColumn};
        }
    }
    return std::nullopt;
}

// Only the two real-column headings count; the theoretical ones and 0 do not.
bool IsRealColumn(int column) { return column == IDC_LABEL_REAL_MIN || column == IDC_LABEL_REAL_MAX; }

// Runs of blanks become one.
std::string Squeeze(const std::string &text)
{
    // Blanks at the start are dropped because out is still empty, runs inside collapse to one, and
    // the loop below drops a trailing blank: "  a   b " becomes "a b".
    std::string out;
    for (char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::string FieldAccessibleName(int id, Language language)
{
    const std::optional<FieldPlace> found = PlaceOf(id);
    if (!found)
        return {};
    const FieldPlace &place = *found;
    std::string row = std::string(CaptionOf(place.row, language));
    std::string unit;
    // The unit is split off at the first '['; a row "X [kHz]" gives the row "X " and the unit
    // "[kHz]", and Squeeze then removes the leftover blank.
    const std::size_t bracket = row.find('[');
    if (bracket != std::string::npos) {
        unit = row.substr(bracket);
        row = row.substr(0, bracket);
    }
    std::string name = std::string(CaptionOf(place.group, language)) + ", " + Squeeze(row);
    if (place.column != 0) {
        std::string column = std::string(CaptionOf(place.column, language));
        // The heading's first letter becomes lower case so it reads as part of the sentence; only
        // an ASCII capital is changed, and a multibyte UTF-8 first character is left alone.
        if (!column.empty() && column[0] >= 'A' && column[0] <= 'Z')
            column[0] = static_cast<char>(column[0] - 'A' + 'a');
        name += ", " + column;
    }
    if (!unit.empty())
        name += " " + unit;
    return name;
}

// Lang picks the Italian or English text; any other id gives nullptr.
const char *ButtonAccessibleName(int id, Language language)
{
    switch (id) {
    case IDC_FL_TO_CMAX:
        return Lang(language, "Capacità max dalla frequenza minima (FL -->)",
                    "Hi capacitance from the lowest frequency (FL -->)");
    case IDC_FL_TO_CMIN:
        return Lang(language, "Capacità min dalla frequenza massima (FL -->)",
                    "Lo capacitance from the highest frequency (FL -->)");
    case IDC_FC_TO_L:
        return Lang(language, "Induttanza dalla frequenza minima e dalla capacità max (FCmax -->)",
                    "Inductance from the lowest frequency and the hi capacitance (FCmax -->)");
    default:
        return nullptr;
    }
}

int FieldCaption(int id)
{
    // The hidden totals are never shown, so nothing labels them.
    if (id == IDC_CMAX_TOTAL || id == IDC_CMIN_TOTAL)
        return 0;
    const std::optional<FieldPlace> place = PlaceOf(id);
    // A real-column field, or an id not found, gets 0, because the row's caption labels only the
    // row's first field.
    return place && !IsRealColumn(place->column) ? place->row : 0;
}

} // namespace quadrix
