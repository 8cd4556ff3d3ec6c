// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/loopdocument.h"

namespace quadrix {

void LoopDocument::SetLanguage(Language language)
{
    // The field is set before the signal, so any slot calling FaceLanguage reads the new language.
    m_language = language;
    Q_EMIT languageChanged(language);
}

} // namespace quadrix
