// SPDX-License-Identifier: GPL-3.0-or-later
#include "quadrixapp.h"

#include "ui/appstyle.h"
#include "ui/idlepolicy.h"
#include "ui/quadrixdlg.h"

namespace quadrix {

bool CQuadrixApp::InitInstance()
{
    // The style is installed before the dialog is built, so the dialog's widgets take it.
    InstallApplicationStyle();
    LetGoOfPicturesWhileInactive();
    CQuadrixDlg dlg(m_platform);
    // exec blocks until the main dialog closes.
    dlg.exec();
    return false;
}

} // namespace quadrix
