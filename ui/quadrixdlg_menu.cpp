// The main dialog's other menu commands: calculator, help, about.
#include "quadrixdlg.h"

namespace quadrix {

void CQuadrixDlg::OnViewCalculator() {}

void CQuadrixDlg::OnAppHelp() {}

void CQuadrixDlg::OnAppAbout() {}

} // namespace quadrix
