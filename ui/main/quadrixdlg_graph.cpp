// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's side of the graph window: opening, restoring and closing
// it, refreshing it after a calculation, and the drawing and readout that it
// asks of the dialog (which holds the fields, the margins and the fonts).
// The window's context menu and exports are GraphController's.
#include "ui/main/quadrixdlg.h"

#include "graph/curvemark.h"
#include "graph/readout.h"
#include "graph/tuningcurve.h"
#include "res/maintemplate.h"
#include "ui/graph/graphcontroller.h"
#include "ui/platform/platform.h"
#include "ui/refined/refinedcontroller.h"

#include <QSize>

namespace quadrix {

// Three ways: a missing window is made, a minimized one is restored, and an open one is closed,
// which also saves its placement; a failed open is reported by OpenGraphWindow itself.
void CQuadrixDlg::OnViewGraph()
{
    if (!m_graph.IsWindow())
        OpenGraphWindow();
    else if (m_graph.IsIconic())
        m_graph.Restore();
    else
        CloseGraphWindow();
}

// The mark shows while the window exists, minimized or not.
bool CQuadrixDlg::OnUpdateViewGraph() const { return m_graph.IsWindow(); }

int CQuadrixDlg::OpenGraphWindow()
{
    m_graph.m_pOwner = this;
    // The size is in dialog units, so it follows the dialog font's base units rather than fixed
    // pixels.
    const QSize size(DluToPixelsX(kGraphWidthDlu), DluToPixelsY(kGraphHeightDlu));
    if (!m_graph.Create(size, this, windowIcon())) {
        m_platform.MessageBox(this, QStringLiteral("create error"), MessageIcon::Warning);
        return -1;
    }
    // The tip belongs to the graph window and m_graphTip is a QPointer, so it turns null when the
    // window goes; the readout methods check it.
    m_graphTip = new GraphTip(m_graph.Window());
    AddFileShortcuts(m_graph.Window());
    m_graph.UpdateAccessibleTexts();
    return 0;
}

void CQuadrixDlg::CloseGraphWindow()
{
    if (!m_graph.IsWindow())
        return;
    // The placement is saved before Destroy, while the window is still there to read it from.
    m_graph.SavePlacement();
    m_graph.Destroy();
}

void CQuadrixDlg::RefreshGraph()
{
    // The dialog always repaints, the graph only when open, and the observers of the document are
    // told in either case.
    update();
    if (m_graph.IsWindow()) {
        m_graph.FitGraphFonts();
        m_graph.UpdateAccessibleTexts();
        m_graph.Window()->update();
    }
    // The windows that follow the calculations read the fields again.
    m_document.Calculated();
}

void CQuadrixDlg::SetGraphMargins(int marginX, int marginY)
{
    m_marginX = marginX;
    m_marginY = marginY;
}

void CQuadrixDlg::SetGraphFonts(const GraphFont &labelFont, const GraphFont &numberFont)
{
    m_labelFont = labelFont;
    m_numberFont = numberFont;
}

void CQuadrixDlg::DrawGraph(GraphCanvas &canvas, const GraphRect &P)
{
    quadrix::DrawGraph(m_form, canvas, P, GraphLayout{m_marginX, m_marginY, m_labelFont, m_numberFont});
    // The refined overlay is painted after the curve, so it lies on top; m_refined must already
    // exist when the graph first paints.
    m_refined->DrawOverlay(canvas, P);
}

void CQuadrixDlg::UpdateReadout(int x, int y, const GraphRect &P)
{
    const std::string text = ComposeReadout(m_form, m_marginX, m_marginY, x, y, P);
    if (!m_graphTip)
        return;
    // x and y are local to the graph window, so they are mapped to screen coordinates for the tip.
    m_graphTip->SetToolText(text);
    if (QWidget *window = m_graph.Window())
        m_graphTip->Relay(window->mapToGlobal(QPoint(x, y)));
}

void CQuadrixDlg::ShowMarkReadout(int x, int y, const std::string &text)
{
    QWidget *window = m_graph.Window();
    if (!m_graphTip || !window)
        return;
    m_graphTip->SetToolText(text);
    m_graphTip->Relay(window->mapToGlobal(QPoint(x, y)));
}

std::string CQuadrixDlg::GraphDescription(const GraphRect &P) const
{
    return DescribeGraph(m_form, P, FaceLanguage(), m_refined->CurveShown());
}

std::string CQuadrixDlg::GraphReadoutHint() const
{
    return Lang(FaceLanguage(), "Lettura del grafico: frecce, Home e Fine lungo la curva",
                "Graph readout: arrow keys, Home and End along the curve");
}

// F1 in the graph takes the same path as the dialog's own help command.
void CQuadrixDlg::OnGraphHelp() { OnCommand(ID_HELP); }

void CQuadrixDlg::OnGraphContextMenu(QPoint globalPos)
{
    if (!m_graph.IsWindow())
        return;
    // The readout is hidden first, so it does not stay over the menu while the menu is open.
    if (m_graphTip)
        m_graphTip->HideNow();
    m_graphControl->Popup(globalPos);
}

} // namespace quadrix
