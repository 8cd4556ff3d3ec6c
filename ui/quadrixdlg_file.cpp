// The main dialog's report commands: Open and Save.
#include "quadrixdlg.h"

#include "report/reportwriter.h"

namespace quadrix {

void CQuadrixDlg::OnFileOpen() {}

void CQuadrixDlg::OnFileSaveAs() {}

std::string CQuadrixDlg::BuildReport() const
{
    return quadrix::BuildReport(m_form, m_nLanguage, m_strCurrentFile.toStdString());
}

void CQuadrixDlg::LoadReport(const QString &) {}

void CQuadrixDlg::SaveReport(const QString &) {}

} // namespace quadrix
