// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/quadrixapp.h"

#include "ui/main/quadrixdlg.h"
#include "ui/startup/appstyle.h"
#include "ui/startup/idlepolicy.h"

namespace quadrix {

bool CQuadrixApp::InitInstance()
{
    // The style and the idle policy are set before the dialog is constructed, so the dialog is
    // built after them.
    InstallApplicationStyle();
    LetGoOfPicturesWhileInactive();
    CQuadrixDlg dlg(m_platform);
    // exec returns only when the dialog closes, and dlg is destroyed as the function returns.
    dlg.exec();
    return false;
}

} // namespace quadrix
