// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's secondary windows: their controllers made and wired to
// the dialog's document, and the menu handlers that hand over to them.
#include "ui/main/quadrixdlg.h"

#include "res/maintemplate.h"
#include "ui/design/designcontroller.h"
#include "ui/graph/graphcontroller.h"
#include "ui/help/helpcontroller.h"
#include "ui/refined/refinedcontroller.h"

#include <QMenu>

namespace quadrix {

void CQuadrixDlg::CreateControllers()
{
    // Made in this order, they hear a language switch in this order: the
    // help document, the refined figures, the graph's spoken texts.
    m_help = std::make_unique<HelpController>(m_document);
    m_refined = std::make_unique<RefinedController>(m_document, m_platform, m_graph, this);
    connect(m_refined.get(), &RefinedController::helpRequested, this, [this] { OnCommand(ID_HELP); });
    connect(m_refined.get(), &RefinedController::windowCreated, this, &CQuadrixDlg::AddFileShortcuts);
    m_graphControl = std::make_unique<GraphController>(
        m_graph, m_document, m_platform, this,
        [this] { return GraphLayout{m_marginX, m_marginY, m_labelFont, m_numberFont}; }, m_refined->Overlay());
    // The refined curve's item (and the measurement's) follow the menu's own.
    connect(m_graphControl.get(), &GraphController::contextMenuMade, m_refined.get(),
            &RefinedController::AddCurveItem);
}

void CQuadrixDlg::OnViewRefined() { m_refined->Toggle(); }

bool CQuadrixDlg::OnUpdateViewRefined() const { return m_refined->Shown(); }

void CQuadrixDlg::OnViewDesign()
{
    if (!m_design) {
        m_design = new DesignController(
            this, FaceLanguage(), [this](const std::vector<std::string> &texts) { UseDesign(texts); },
            [this] { OnCommand(ID_HELP); });
        connect(&m_document, &LoopDocument::languageChanged, m_design, &DesignController::SetLanguage);
    }
    m_design->Show();
}

QWidget *CQuadrixDlg::HelpViewer() const { return m_help->Viewer(); }

} // namespace quadrix
