// The main dialog's side of the graph window.
#include "quadrixdlg.h"

namespace quadrix {

void CQuadrixDlg::OnViewGraph() {}

bool CQuadrixDlg::OnUpdateViewGraph() const { return false; }

void CQuadrixDlg::RefreshGraph() { update(); }

} // namespace quadrix
