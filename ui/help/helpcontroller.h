// SPDX-License-Identifier: GPL-3.0-or-later
// HelpController: the help viewer while the program runs. Opens it (once; a
// second ask raises it), keeps its document in the face's language as the
// document switches, and takes it down with the program.
#pragma once

#include <QObject>
#include <QPointer>

class QString;
class QWidget;

namespace quadrix {

class CHelpViewer;
class LoopDocument;

class HelpController : public QObject {
    Q_OBJECT

public:
    explicit HelpController(LoopDocument &document);
    // The viewer is a window of its own; it goes with the program.
    ~HelpController() override;

    // Shows the help file at path, placed near the box that asks or, with
    // none, near. No help file: nothing visible happens.
    void Show(const QString &path, QWidget *near);
    // The viewer while it is open, else nullptr.
    QWidget *Viewer() const;

private:
    void Reload();

    LoopDocument &m_document;
    QPointer<CHelpViewer> m_viewer;
};

} // namespace quadrix
