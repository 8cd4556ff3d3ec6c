// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's side of the graph window: opening, restoring and closing
// it, refreshing it after a calculation, and the drawing and readout that it
// asks of the dialog (which holds the fields, the margins and the fonts).
#include "ui/main/quadrixdlg.h"

#include "graph/curvedata.h"
#include "graph/curvemark.h"
#include "graph/graphpicture.h"
#include "graph/readout.h"
#include "graph/tuningcurve.h"
#include "report/fileerror.h"
#include "res/maintemplate.h"
#include "ui/platform/platform.h"
#include "ui/platform/savetold.h"
#include "ui/printsvg/printsvg.h"

#include <QImage>
#include <QMenu>
#include <QSize>

namespace quadrix {

// One command does three things: with no window it opens one, a minimized window is restored
// rather than closed, and a window already showing is closed with its placement saved.
void CQuadrixDlg::OnViewGraph()
{
    if (!m_graph.IsWindow())
        OpenGraphWindow();
    else if (m_graph.IsIconic())
        m_graph.Restore();
    else
        CloseGraphWindow();
}

// The view command's check follows whether the window exists, so a minimized window still counts
// as shown.
bool CQuadrixDlg::OnUpdateViewGraph() const { return m_graph.IsWindow(); }

int CQuadrixDlg::OpenGraphWindow()
{
    // The owner is set before Create because the window's resize and paint handlers, which run
    // once Create shows it, read margins, fonts and the drawing from the owner.
    m_graph.m_pOwner = this;
    // This size also becomes the window's minimum size in Create.
    const QSize size(DluToPixelsX(kGraphWidthDlu), DluToPixelsY(kGraphHeightDlu));
    // On failure no tip or shortcuts are made and -1 is returned; 0 means the window is open.
    if (!m_graph.Create(size, this, windowIcon())) {
        m_platform.MessageBox(this, QStringLiteral("create error"), MessageIcon::Warning);
        return -1;
    }
    // A new tip is made for each window and parented to it, so Qt deletes it with the window, and
    // its event filter watches that window's leave, hide and deactivation.
    m_graphTip = new GraphTip(m_graph.Window());
    AddFileShortcuts(m_graph.Window());
    m_graph.UpdateAccessibleTexts();
    return 0;
}

void CQuadrixDlg::CloseGraphWindow()
{
    if (!m_graph.IsWindow())
        return;
    // Placement is saved before Destroy so the next Create puts the window back where it was,
    // maximized or not.
    m_graph.SavePlacement();
    m_graph.Destroy();
}

void CQuadrixDlg::RefreshGraph()
{
    update();
    if (m_graph.IsWindow()) {
        // Fonts are refitted to the new fields before the repaint is asked for, so the paint uses
        // them; the accessible texts follow the new curve.
        m_graph.FitGraphFonts();
        m_graph.UpdateAccessibleTexts();
        m_graph.Window()->update();
    }
    RefreshRefined();
}

void CQuadrixDlg::SetGraphMargins(int marginX, int marginY)
{
    // Only stored here: the window's resize handler sets these to a twelfth of its width and
    // height and then refits the fonts, which read them.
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
    // The overlay is drawn after the standard curve, so it lies over it.
    DrawRefinedOverlay(canvas, P);
}

// x and y are window coordinates; they are mapped to the screen so the tip can be placed beside
// the pointer on the screen that holds it.
void CQuadrixDlg::UpdateReadout(int x, int y, const GraphRect &P)
{
    const std::string text = ComposeReadout(m_form, m_marginX, m_marginY, x, y, P);
    if (!m_graphTip)
        return;
    m_graphTip->SetToolText(text);
    if (QWidget *window = m_graph.Window())
        m_graphTip->Relay(window->mapToGlobal(QPoint(x, y)));
}

// Used by the keyboard mark: the tip is relayed to the mark's point as if the pointer were there,
// so it appears beside the mark after the tip's initial delay.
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
    return DescribeGraph(m_form, P, FaceLanguage(), m_bRefinedCurve);
}

std::string CQuadrixDlg::GraphReadoutHint() const
{
    return Lang(FaceLanguage(), "Lettura del grafico: frecce, Home e Fine lungo la curva",
                "Graph readout: arrow keys, Home and End along the curve");
}

void CQuadrixDlg::OnGraphHelp() { OnCommand(ID_HELP); }

// ---- the graph's context menu: copy and export ----

QMenu *CQuadrixDlg::MakeGraphContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("graphMenu"));
    // Each label is picked in the face's language when the menu is made; since a menu is made for
    // every popup, a change of language shows at the next one.
    const auto add = [this, menu](const char *italian, const char *english, void (CQuadrixDlg::*command)()) {
        QAction *action = menu->addAction(QString::fromUtf8(Lang(FaceLanguage(), italian, english)));
        // Run once the menu has closed, outside its own event handling.
        connect(action, &QAction::triggered, this, command, Qt::QueuedConnection);
        return action;
    };
    add("Copia immagine", "Copy picture", &CQuadrixDlg::OnGraphCopyPicture);
    add("Salva immagine...", "Save picture...", &CQuadrixDlg::OnGraphSavePicture);
    add("Esporta dati...", "Export data...", &CQuadrixDlg::OnGraphExportData);
    AddRefinedCurveItem(menu);
    return menu;
}

void CQuadrixDlg::OnGraphContextMenu(QPoint globalPos)
{
    QWidget *window = m_graph.Window();
    if (!window)
        return;
    QMenu *menu = MakeGraphContextMenu(window);
    // deleteLater rather than delete, because the menu is still inside its own hide handling; the
    // chosen command was queued to the dialog and still runs.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Hidden first: while the popup is open, Relay keeps the tip hidden.
    if (m_graphTip)
        m_graphTip->HideNow();
    menu->popup(globalPos);
}

// The window's size and pixel ratio set the image, so a closed window gives a null image, which
// callers test.
QImage CQuadrixDlg::GraphPicture() const
{
    const QWidget *window = m_graph.Window();
    if (!window)
        return {};
    // The refined curve too, when the window shows it.
    return RenderGraphImage(m_form, GraphLayout{m_marginX, m_marginY, m_labelFont, m_numberFont}, window->size(),
                            window->devicePixelRatioF(), RefinedOverlay());
}

void CQuadrixDlg::OnGraphCopyPicture()
{
    const QImage picture = GraphPicture();
    // A null picture leaves the clipboard as it was.
    if (!picture.isNull())
        m_platform.SetClipboardImage(picture);
}

namespace {

// Any other name, one with no extension included, is saved as PNG.
bool IsSvgName(const QString &path) { return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive); }

} // namespace

void CQuadrixDlg::OnGraphSavePicture()
{
    if (!m_graph.IsWindow())
        return;
    const std::optional<FileChoice> choice = m_platform.ChooseFile(
        m_graph.Window(),
        SaveDialog(QString::fromUtf8(Lang(FaceLanguage(), "Immagine PNG (*.png)|*.png|Immagine SVG (*.svg)|*.svg||",
                                          "PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg||")),
                   QStringLiteral("png"), QStringLiteral("Quadrix")));
    // Checked again because the window may have been closed while the file dialog was open.
    if (!choice || !m_graph.IsWindow())
        return;
    const GraphLayout layout{m_marginX, m_marginY, m_labelFont, m_numberFont};
    // SVG pictures come from the module of printing and SVG (printsvg.h);
    // without it nothing is written and the user is told.
    QByteArray bytes;
    // PNG takes GraphPicture's size and pixel ratio; SVG gets the window's size alone.
    if (!IsSvgName(choice->fullPath))
        bytes = EncodePng(GraphPicture());
    else if (const PrintSvgFunctions *functions = PrintSvg())
        bytes = functions->renderGraphSvg(m_form, layout, m_graph.Window()->size(), RefinedOverlay());
    // Empty bytes, from a failed encoding or no SVG module, are reported by WriteGraphFile instead
    // of written.
    WriteGraphFile(choice->fullPath, bytes);
}

void CQuadrixDlg::OnGraphExportData()
{
    const std::optional<FileChoice> choice = m_platform.ChooseFile(
        m_graph.Window(),
        SaveDialog(QString::fromUtf8(Lang(FaceLanguage(), "Dati CSV (*.csv)|*.csv|Tutti i file (*.*)|*.*||",
                                          "CSV data (*.csv)|*.csv|All files (*.*)|*.*||")),
                   QStringLiteral("csv"), QStringLiteral("Quadrix")));
    if (!choice)
        return;
    // The data come from the fields alone, not from the window's picture.
    const std::string csv = CurveCsv(m_form);
    WriteGraphFile(choice->fullPath, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void CQuadrixDlg::WriteGraphFile(const QString &path, const QByteArray &bytes)
{
    // The message box goes over the graph window while it is open, else over the dialog.
    QWidget *owner = m_graph.Window() ? m_graph.Window() : static_cast<QWidget *>(this);
    // Nothing to write is reported as a generic file error naming path, and no file is written.
    if (bytes.isEmpty()) {
        m_platform.MessageBox(owner, QString::fromStdString(FileErrorText(FileErrorCause::Generic, path.toStdString())),
                              MessageIcon::Stop);
        return;
    }
    SaveTellingFailure(m_platform, owner, path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace quadrix
