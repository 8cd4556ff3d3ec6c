// The main dialog's report commands: Open and Save.
#include "quadrixdlg.h"

namespace quadrix {

void CQuadrixDlg::OnFileOpen() {}

void CQuadrixDlg::OnFileSaveAs() {}

std::string CQuadrixDlg::BuildReport() const { return {}; }

void CQuadrixDlg::LoadReport(const QString &) {}

void CQuadrixDlg::SaveReport(const QString &) {}

} // namespace quadrix
