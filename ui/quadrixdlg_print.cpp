// The main dialog's Print command.
#include "quadrixdlg.h"

namespace quadrix {

void CQuadrixDlg::OnFilePrint() {}

} // namespace quadrix
