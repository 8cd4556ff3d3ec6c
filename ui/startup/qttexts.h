// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (file and print dialogs, message box buttons, an edit
// field's context menu) in the face's language: Qt's Italian translation is
// loaded once, the first time it is wanted, and installed or removed with the
// face. English is Qt's own language.
#pragma once

#include "calc/language.h"

#include <QString>

namespace quadrix {

// 0: Italian, any other value: English. Returns false when the Italian
// translation of Qt is not installed (Qt then speaks English).
bool SetQtTextsLanguage(Language language);

// The folder where Qt's translations are looked for.
QString QtTranslationsPath();

} // namespace quadrix
