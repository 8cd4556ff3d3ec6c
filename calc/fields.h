// SPDX-License-Identifier: GPL-3.0-or-later
// The value fields of the main dialog, keyed by control number.
#pragma once

#include <array>

namespace quadrix {

enum FieldId : int {
    IDC_TURNS = 1003,
    IDC_EDGE = 1007,
    IDC_SPACING = 1009,
    IDC_WIRE_DIAMETER = 1031,
    IDC_WIRE_LENGTH = 1014,
    IDC_WINDING_WIDTH = 1015,
    IDC_WINDING_RES = 1030,
    IDC_WINDING_CAP = 1016,
    IDC_INDUCTANCE = 1004,
    IDC_CMAX = 1002,
    IDC_FMIN = 1006,
    IDC_WLMIN = 1010,
    IDC_QMIN = 1024,
    IDC_FMIN_REAL = 1017,
    IDC_WLMIN_REAL = 1023,
    IDC_QMIN_REAL = 1026,
    IDC_CMAX_TOTAL = 1033,
    IDC_CMIN = 1013,
    IDC_FMAX = 1020,
    IDC_WLMAX = 1021,
    IDC_QMAX = 1025,
    IDC_FMAX_REAL = 1022,
    IDC_WLMAX_REAL = 1027,
    IDC_QMAX_REAL = 1028,
    IDC_CMIN_TOTAL = 1034,
};

// Edit fields take typing and raise a change notification when written;
// static fields are written by the program only; hidden ones are never shown.
enum class FieldKind { Edit, Static, Hidden };

struct FieldInfo {
    int id;
    const char *name;
    FieldKind kind;
};

// All 25 fields, in the order the report lists them.
inline constexpr std::array<FieldInfo, 25> kFields{{
    {IDC_TURNS, "IDC_TURNS", FieldKind::Edit},
    {IDC_EDGE, "IDC_EDGE", FieldKind::Edit},
    {IDC_SPACING, "IDC_SPACING", FieldKind::Edit},
    {IDC_WIRE_DIAMETER, "IDC_WIRE_DIAMETER", FieldKind::Edit},
    {IDC_WIRE_LENGTH, "IDC_WIRE_LENGTH", FieldKind::Static},
    {IDC_WINDING_WIDTH, "IDC_WINDING_WIDTH", FieldKind::Static},
    {IDC_WINDING_RES, "IDC_WINDING_RES", FieldKind::Static},
    {IDC_WINDING_CAP, "IDC_WINDING_CAP", FieldKind::Static},
    {IDC_INDUCTANCE, "IDC_INDUCTANCE", FieldKind::Edit},
    {IDC_CMAX, "IDC_CMAX", FieldKind::Edit},
    {IDC_CMAX_TOTAL, "IDC_CMAX_TOTAL", FieldKind::Hidden},
    {IDC_FMIN, "IDC_FMIN", FieldKind::Edit},
    {IDC_WLMIN, "IDC_WLMIN", FieldKind::Edit},
    {IDC_QMIN, "IDC_QMIN", FieldKind::Static},
    {IDC_FMIN_REAL, "IDC_FMIN_REAL", FieldKind::Static},
    {IDC_WLMIN_REAL, "IDC_WLMIN_REAL", FieldKind::Static},
    {IDC_QMIN_REAL, "IDC_QMIN_REAL", FieldKind::Static},
    {IDC_CMIN, "IDC_CMIN", FieldKind::Edit},
    {IDC_CMIN_TOTAL, "IDC_CMIN_TOTAL", FieldKind::Hidden},
    {IDC_FMAX, "IDC_FMAX", FieldKind::Edit},
    {IDC_WLMAX, "IDC_WLMAX", FieldKind::Edit},
    {IDC_QMAX, "IDC_QMAX", FieldKind::Static},
    {IDC_FMAX_REAL, "IDC_FMAX_REAL", FieldKind::Static},
    {IDC_WLMAX_REAL, "IDC_WLMAX_REAL", FieldKind::Static},
    {IDC_QMAX_REAL, "IDC_QMAX_REAL", FieldKind::Static},
}};

// The field's entry, or nullptr when the number names no value field.
const FieldInfo *FindField(int id);

} // namespace quadrix
