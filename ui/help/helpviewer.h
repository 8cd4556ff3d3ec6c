// SPDX-License-Identifier: GPL-3.0-or-later
// CHelpViewer: a window of its own that shows the program's help document, an
// HTML page kept in the ".HLP" file beside the executable. It is modeless and
// owned by no other window, so the user can read it while working in the main
// dialog, and it stays open when the box it was asked from closes.
//
// The document holds one section per language, each between the lines
//   <!-- BEGIN LANGUAGE it: window title -->  and  <!-- END LANGUAGE it -->
// ("it", "en"); the viewer shows the head, the section of the face's language
// and the tail. A document without sections is shown whole.
#pragma once

#include "calc/language.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

class QTextBrowser;

namespace quadrix {

struct HelpSection {
    QString html;  // the document to show
    QString title; // the section's title, empty when it has none
};

// The part of a help document for a language.
HelpSection SelectHelpSection(const QString &document, Language language);

// The first size of the viewer: the size it asks for, within nine tenths of
// the screen area it opens on.
QSize FirstHelpSize(const QSize &wanted, const QRect &available);

class CHelpViewer : public QDialog {
public:
    // The size the viewer asks for at first, in device-independent pixels.
    static const QSize kWantedSize;

    CHelpViewer();

    // Shows the document of a help file in a language; false (and nothing
    // changed) when the file cannot be read.
    bool Load(const QString &path, Language language = Language::Italian);
    QString Path() const { return m_path; }
    Language ShownLanguage() const { return m_language; }
    QTextBrowser *Browser() const { return m_browser; }

    // Sizes and centres the window on the screen of near (or the primary
    // screen) before it is first shown.
    void PlaceNear(const QWidget *near);

private:
    QTextBrowser *m_browser = nullptr;
    QString m_path;
    Language m_language = Language::Italian;
};

} // namespace quadrix
