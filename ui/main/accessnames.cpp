// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/accessnames.h"

#include "calc/fields.h"
#include "res/maintemplate.h"
#include "ui/main/language.h"

namespace quadrix {

namespace {

struct FieldPlace {
    int field;
    int group;  // group box
    int row;    // the label of the field or of its row
    int column; // column heading, 0 for none
};

constexpr FieldPlace kPlaces[] = {
    {IDC_TURNS, IDC_GROUP_FRAME, IDC_LABEL_TURNS, 0},
    {IDC_EDGE, IDC_GROUP_FRAME, IDC_LABEL_EDGE, 0},
    {IDC_SPACING, IDC_GROUP_FRAME, IDC_LABEL_SPACING, 0},
    {IDC_WIRE_DIAMETER, IDC_GROUP_FRAME, IDC_LABEL_WIRE_DIAMETER, 0},
    {IDC_WIRE_LENGTH, IDC_GROUP_FRAME, IDC_LABEL_WIRE_LENGTH, 0},
    {IDC_WINDING_WIDTH, IDC_GROUP_FRAME, IDC_LABEL_WINDING_WIDTH, 0},
    {IDC_WINDING_RES, IDC_GROUP_FRAME, IDC_LABEL_WINDING_RES, 0},
    {IDC_WINDING_CAP, IDC_GROUP_FRAME, IDC_LABEL_WINDING_CAP, 0},
    {IDC_INDUCTANCE, IDC_GROUP_FRAME, IDC_LABEL_INDUCTANCE, 0},
    {IDC_CMAX, IDC_GROUP_FMIN, IDC_LABEL_CMAX, 0},
    {IDC_FMIN, IDC_GROUP_FMIN, IDC_LABEL_FMIN, IDC_LABEL_THEORY_MIN},
    {IDC_WLMIN, IDC_GROUP_FMIN, IDC_LABEL_WLMIN, IDC_LABEL_THEORY_MIN},
    {IDC_QMIN, IDC_GROUP_FMIN, IDC_LABEL_QMIN, IDC_LABEL_THEORY_MIN},
    {IDC_FMIN_REAL, IDC_GROUP_FMIN, IDC_LABEL_FMIN, IDC_LABEL_REAL_MIN},
    {IDC_WLMIN_REAL, IDC_GROUP_FMIN, IDC_LABEL_WLMIN, IDC_LABEL_REAL_MIN},
    {IDC_QMIN_REAL, IDC_GROUP_FMIN, IDC_LABEL_QMIN, IDC_LABEL_REAL_MIN},
    // The hidden totals: the capacitance of the row, in the real column.
    {IDC_CMAX_TOTAL, IDC_GROUP_FMIN, IDC_LABEL_CMAX, IDC_LABEL_REAL_MIN},
    {IDC_CMIN, IDC_GROUP_FMAX, IDC_LABEL_CMIN, 0},
    {IDC_FMAX, IDC_GROUP_FMAX, IDC_LABEL_FMAX, IDC_LABEL_THEORY_MAX},
    {IDC_WLMAX, IDC_GROUP_FMAX, IDC_LABEL_WLMAX, IDC_LABEL_THEORY_MAX},
    {IDC_QMAX, IDC_GROUP_FMAX, IDC_LABEL_QMAX, IDC_LABEL_THEORY_MAX},
    {IDC_FMAX_REAL, IDC_GROUP_FMAX, IDC_LABEL_FMAX, IDC_LABEL_REAL_MAX},
    {IDC_WLMAX_REAL, IDC_GROUP_FMAX, IDC_LABEL_WLMAX, IDC_LABEL_REAL_MAX},
    {IDC_QMAX_REAL, IDC_GROUP_FMAX, IDC_LABEL_QMAX, IDC_LABEL_REAL_MAX},
    {IDC_CMIN_TOTAL, IDC_GROUP_FMAX, IDC_LABEL_CMIN, IDC_LABEL_REAL_MAX},
};

bool IsRealColumn(int column) { return column == IDC_LABEL_REAL_MIN || column == IDC_LABEL_REAL_MAX; }

// Runs of blanks become one.
std::string Squeeze(const std::string &text)
{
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
    for (const FieldPlace &place : kPlaces) {
        if (place.field != id)
            continue;
        std::string row = std::string(CaptionOf(place.row, language));
        std::string unit;
        const std::size_t bracket = row.find('[');
        if (bracket != std::string::npos) {
            unit = row.substr(bracket);
            row = row.substr(0, bracket);
        }
        std::string name = std::string(CaptionOf(place.group, language)) + ", " + Squeeze(row);
        if (place.column != 0) {
            std::string column = std::string(CaptionOf(place.column, language));
            if (!column.empty() && column[0] >= 'A' && column[0] <= 'Z')
                column[0] = static_cast<char>(column[0] - 'A' + 'a');
            name += ", " + column;
        }
        if (!unit.empty())
            name += " " + unit;
        return name;
    }
    return {};
}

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
    if (id == IDC_CMAX_TOTAL || id == IDC_CMIN_TOTAL)
        return 0;
    for (const FieldPlace &place : kPlaces)
        if (place.field == id)
            return IsRealColumn(place.column) ? 0 : place.row;
    return 0;
}

} // namespace quadrix
