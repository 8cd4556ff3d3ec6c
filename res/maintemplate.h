// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's template: every control with its number, kind, position
// and size in dialog units, style and template text, in tab order.
#pragma once

#include "calc/apptitle.h"

#include <array>

namespace quadrix {

enum ControlId : int {
    IDD_ABOUTBOX = 100,
    IDD_MAIN = 102,
    IDR_MAINFRAME = 128,
    IDI_WEB = 132,
    IDR_MENU_IT = 133,
    IDC_LINK_CURSOR = 134,
    IDD_GRAPH = 135,
    IDR_MENU_EN = 140,

    IDC_CALC_INDUCTANCE = 1001,
    IDC_CALC_FMIN = 1005,
    IDC_FC_TO_L = 1011,
    IDC_FL_TO_CMAX = 1012,
    IDC_FL_TO_CMIN = 1018,
    IDC_CALC_FMAX = 1019,
    IDC_GROUP_FRAME = 1035,
    IDC_LABEL_TURNS = 1036,
    IDC_LABEL_EDGE = 1037,
    IDC_LABEL_SPACING = 1038,
    IDC_LABEL_WIRE_DIAMETER = 1039,
    IDC_LABEL_WIRE_LENGTH = 1040,
    IDC_LABEL_WINDING_WIDTH = 1041,
    IDC_LABEL_WINDING_RES = 1042,
    IDC_LABEL_WINDING_CAP = 1043,
    IDC_LABEL_INDUCTANCE = 1044,
    IDC_GROUP_FMIN = 1045,
    IDC_LABEL_CMAX = 1046,
    IDC_LABEL_FMIN = 1047,
    IDC_LABEL_WLMIN = 1048,
    IDC_LABEL_QMIN = 1049,
    IDC_LABEL_THEORY_MIN = 1050,
    IDC_LABEL_REAL_MIN = 1051,
    IDC_GROUP_FMAX = 1052,
    IDC_LABEL_CMIN = 1053,
    IDC_LABEL_FMAX = 1054,
    IDC_LABEL_WLMAX = 1055,
    IDC_LABEL_QMAX = 1056,
    IDC_LABEL_THEORY_MAX = 1057,
    IDC_LABEL_REAL_MAX = 1058,
    IDC_WEB_LINK = 1028, // in the about box
};

enum class ControlKind {
    Edit,          // bordered, tab stop, scrolls horizontally
    DefaultButton, // push button that Enter presses
    Button,        // push button
    Label,         // text, left, vertically centred
    Field,         // text, left, vertically centred, sunken edge (a result)
    HiddenField,   // a result that is never shown
    Heading,       // text, centred
    GroupBox,
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, width, height; // dialog units
    const char *text;        // UTF-8
};

// Size of the main dialog's client area in dialog units.
inline constexpr int kMainWidthDlu = 382;
inline constexpr int kMainHeightDlu = 225;
// Size of the graph window and the about box in dialog units.
inline constexpr int kGraphWidthDlu = 222;
inline constexpr int kGraphHeightDlu = 222;
inline constexpr int kAboutWidthDlu = 204;
inline constexpr int kAboutHeightDlu = 73;

// The template's caption; the dialog replaces it at start-up.
inline constexpr const char *kTemplateCaption = "Trevalis Quadrix  -  Calcolo Antenne a Telaio";
// The caption shown from start-up on, and the title of every report, is
// kAppCaption (calc/apptitle.h).

// The dialog font: "MS Sans Serif" at 8 points.
inline constexpr const char *kDialogFontFamily = "MS Sans Serif";
inline constexpr int kDialogFontPoints = 8;

extern const std::array<ControlTemplate, 55> kMainTemplate;

} // namespace quadrix
