// SPDX-License-Identifier: GPL-3.0-or-later
// CHelpViewer: a small window that shows the program's help document, an
// HTML page kept in the ".HLP" file beside the executable. It is modeless, so
// the user can read it while working in the main dialog.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace quadrix {

class CHelpViewer : public QDialog {
public:
    explicit CHelpViewer(QWidget *parent = nullptr);

    // Shows the document of a help file; false (and nothing changed) when the
    // file cannot be read.
    bool Load(const QString &path);
    QString Path() const { return m_path; }
    QTextBrowser *Browser() const { return m_browser; }

private:
    QTextBrowser *m_browser = nullptr;
    QString m_path;
};

} // namespace quadrix
