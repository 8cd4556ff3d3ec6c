// SPDX-License-Identifier: GPL-3.0-or-later
// The two faces of the main dialog: captions and menus in Italian and English.
#pragma once

#include "calc/language.h"

#include <array>

namespace quadrix {

enum CommandId : int {
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_PRINT = 57607,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP = 57670,
    ID_VIEW_GRAPH = 32774,
    ID_APP_HELP = 32775,
    ID_LANG_ITALIAN = 32776,
    ID_LANG_ENGLISH = 32777,
    ID_VIEW_CALCULATOR = 32778,
    ID_VIEW_REFINED = 32779,
    ID_VIEW_DESIGN = 32780,
};

struct CaptionRow {
    int id;
    const char *italian; // UTF-8
    const char *english;
};

// The 27 captions rewritten by a language switch, in the order written.
extern const std::array<CaptionRow, 27> kCaptionTable;

// The caption of control id in the language, from the table above; an empty
// text for a control the table does not hold.
const char *CaptionOf(int id, Language language);

struct MenuRow {
    int popup;           // index of the popup on the menu bar
    int command;         // 0 for a separator
    const char *italian; // popup rows (command -1) carry the popup's title
    const char *english;
};

// Both menus in one table: a row with command -1 opens a popup.
extern const std::array<MenuRow, 18> kMenuTable;

} // namespace quadrix
