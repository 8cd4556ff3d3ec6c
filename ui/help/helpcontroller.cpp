// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/helpcontroller.h"

#include "ui/help/helpviewer.h"
#include "ui/platform/loopdocument.h"

#include <QApplication>
#include <QFileInfo>

namespace quadrix {

HelpController::HelpController(LoopDocument &document) : m_document(document)
{
    connect(&document, &LoopDocument::languageChanged, this, &HelpController::Reload);
}

HelpController::~HelpController() { delete m_viewer.data(); }

QWidget *HelpController::Viewer() const { return m_viewer.data(); }

void HelpController::Show(const QString &path, QWidget *near)
{
    if (!QFileInfo(path).isFile())
        return;
    const Language language = m_document.FaceLanguage();
    // The viewer is a window of its own, owned by no box: opened from the
    // about box it stays when that box closes.
    CHelpViewer *viewer = m_viewer.data();
    if (!viewer) {
        viewer = new CHelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        if (!viewer->Load(path, language)) {
            delete viewer;
            return;
        }
        QWidget *asking = QApplication::activeModalWidget();
        viewer->PlaceNear(asking ? asking : near);
        m_viewer = viewer;
    } else if ((viewer->Path() != path || viewer->ShownLanguage() != language) && !viewer->Load(path, language)) {
        return;
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

void HelpController::Reload()
{
    // An open help document follows the face's language.
    CHelpViewer *viewer = m_viewer.data();
    if (viewer && viewer->ShownLanguage() != m_document.FaceLanguage())
        viewer->Load(viewer->Path(), m_document.FaceLanguage());
}

} // namespace quadrix
