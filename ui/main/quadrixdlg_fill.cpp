// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's whole-form fills (the example on a right-click, a design
// from "Progetto da banda") and the one level of undo that brings back the
// form as it was before the last of them (or before Open).
#include "ui/main/quadrixdlg.h"

#include "calc/loopcalc.h"
#include "design/designtext.h"

#include <QKeySequence>
#include <QShortcut>

namespace quadrix {

void CQuadrixDlg::OnRButtonDown()
{
    m_fillUndo.Remember(m_form);
    FillExampleInputs(m_form);
}

void CQuadrixDlg::UseDesign(const std::vector<std::string> &inputTexts)
{
    m_fillUndo.Remember(m_form);
    for (size_t i = 0; i < inputTexts.size() && i < design::kInputFields.size(); ++i)
        m_form.SetText(design::kInputFields[i], inputTexts[i]);
    OnCalcInductance();
    OnCalcFmin();
    OnCalcFmax();
}

void CQuadrixDlg::UndoFill()
{
    if (!m_fillUndo.Restore(m_form))
        return;
    // The graph and every window that follows the calculations.
    RefreshGraph();
}

void CQuadrixDlg::CreateUndoFillShortcut()
{
    // Not Ctrl+Z: that stays the fields' own undo of typing. The shortcut
    // works from any field of the dialog.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace), this);
    connect(shortcut, &QShortcut::activated, this, &CQuadrixDlg::UndoFill);
}

} // namespace quadrix
