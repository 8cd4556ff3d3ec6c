// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's side of "Progetto da banda" / "Design from a band" (the
// window and its search live in ui/design/) and the one level of undo of
// whole-form fills.
#include "ui/main/quadrixdlg.h"

#include "calc/loopcalc.h"
#include "design/designtext.h"
#include "ui/design/designcontroller.h"

#include <QKeySequence>
#include <QShortcut>

namespace quadrix
{

void CQuadrixDlg::OnViewDesign()
{
    if (!m_design)
        m_design = new DesignController(
            this, FaceLanguage(), [this](const std::vector<std::string> &texts) { UseDesign(texts); },
            [this] { OnCommand(ID_HELP); });
    m_design->Show();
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
    RefreshGraph();
    RefreshRefined();
}

void CQuadrixDlg::CreateUndoFillShortcut()
{
    // Not Ctrl+Z: that stays the fields' own undo of typing. The shortcut
    // works from any field of the dialog.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace), this);
    connect(shortcut, &QShortcut::activated, this, &CQuadrixDlg::UndoFill);
}

} // namespace quadrix
