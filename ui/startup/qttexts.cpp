// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quadrix {

namespace {

// Lives until the program ends, like the application's other translators.
QTranslator *ItalianQt()
{
    static QTranslator *translator = [] {
        auto *t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral("qtbase_it"), QtTranslationsPath())) {
            delete t;
            return static_cast<QTranslator *>(nullptr);
        }
        return t;
    }();
    return translator;
}

bool g_installed = false;

} // namespace

QString QtTranslationsPath() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool SetQtTextsLanguage(Language language)
{
    if (language != Language::Italian) {
        // Nothing Italian is loaded for an English face.
        if (g_installed)
            QCoreApplication::removeTranslator(ItalianQt());
        g_installed = false;
        return true;
    }
    QTranslator *italian = ItalianQt();
    if (!italian)
        return false;
    if (!g_installed)
        g_installed = QCoreApplication::installTranslator(italian);
    return g_installed;
}

} // namespace quadrix
