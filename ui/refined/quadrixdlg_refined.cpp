// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's side of the refined estimates: the "Stime raffinate"
// window, the refined curve over the graph and the NEC-2 export. The model
// runs in the background (RefinedRunner); what the window shows is composed
// by estimates/refinedtable from the fields and the last figures.
#include "ui/main/quadrixdlg.h"

#include "estimates/refinedtable.h"
#include "graph/refinedoverlay.h"
#include "physics/necdeck.h"
#include "report/reportfile.h"
#include "ui/measure/measurecontrol.h"
#include "ui/platform/platform.h"
#include "ui/platform/savetold.h"
#include "ui/refined/refinedrunner.h"
#include "ui/refined/refinedwindow.h"

#include <QAction>
#include <QMenu>

namespace quadrix {

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

CRefinedDlg *CQuadrixDlg::RefinedWindow() const { return m_refinedDlg.data(); }

void CQuadrixDlg::OnViewRefined()
{
    CRefinedDlg *window = m_refinedDlg.data();
    if (window && window->isVisible() && !window->isMinimized()) {
        window->hide();
        return;
    }
    if (!window) {
        window = new CRefinedDlg(this);
        window->SetExportHandler([this] { OnExportNec(); });
        window->SetHelpHandler([this] { OnCommand(ID_HELP); });
        AddFileShortcuts(window);
        m_refinedDlg = window;
        if (!m_measure)
            m_measure = new MeasureControl(m_platform, [this] { OnRefinedReady(); }, this);
        m_measure->Attach(window);
    }
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    RefreshRefined();
}

bool CQuadrixDlg::OnUpdateViewRefined() const { return m_refinedDlg && m_refinedDlg->isVisible(); }

void CQuadrixDlg::RefreshRefined()
{
    const bool windowShown = m_refinedDlg && m_refinedDlg->isVisible();
    if (!windowShown && !m_bRefinedCurve)
        return;
    if (!m_refinedRunner)
        m_refinedRunner = new RefinedRunner([this] { OnRefinedReady(); }, this);
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(m_form);
    m_refinedRunner->Request(inputs);
    if (m_measure)
        m_measure->Request(inputs);
    ShowRefinedFigures();
}

void CQuadrixDlg::OnRefinedReady()
{
    ShowRefinedFigures();
    // The graph draws the refined curve and the measured point from these.
    if ((m_bRefinedCurve || m_measure) && m_graph.IsWindow())
        m_graph.Window()->update();
}

void CQuadrixDlg::ShowRefinedFigures()
{
    CRefinedDlg *window = m_refinedDlg.data();
    if (!window)
        return;
    const RefinedResult *result = m_refinedRunner ? m_refinedRunner->Last() : nullptr;
    const bool computing = m_refinedRunner && m_refinedRunner->Busy();
    const physics::RefinedFigures *figures = result ? &result->figures : nullptr;
    // Without figures and with nothing on its way, the model cannot take the
    // inputs: the notes say why.
    physics::InputProblem why = physics::InputProblem::None;
    if (!figures && !computing)
        physics::ReadRefinedInputs(m_form, &why);
    std::vector<RefinedRow> rows = BuildRefinedRows(m_form, figures, m_nLanguage);
    std::vector<std::string> notes = RefinedNotes(figures, m_nLanguage, why);
    if (m_measure) {
        m_measure->SetLanguage(m_nLanguage);
        m_measure->AppendTo(rows, notes);
    }
    window->Show(rows, notes, RefinedTextsFor(m_nLanguage), computing || (m_measure && m_measure->Busy()));
}

void CQuadrixDlg::SetRefinedCurve(bool on)
{
    if (m_bRefinedCurve == on)
        return;
    m_bRefinedCurve = on;
    RefreshRefined();
    if (m_graph.IsWindow()) {
        m_graph.UpdateAccessibleTexts();
        m_graph.Window()->update();
    }
}

void CQuadrixDlg::AddRefinedCurveItem(QMenu *menu)
{
    menu->addSeparator();
    QAction *item = menu->addAction(Text(RefinedTextsFor(m_nLanguage).refinedCurve));
    item->setObjectName(QStringLiteral("refinedCurve"));
    item->setCheckable(true);
    item->setChecked(m_bRefinedCurve);
    // Run once the menu has closed, outside its own event handling.
    connect(
        item, &QAction::triggered, this, [this](bool checked) { SetRefinedCurve(checked); }, Qt::QueuedConnection);
    if (m_measure)
        m_measure->AddGraphItem(menu);
}

std::function<void(GraphCanvas &, const GraphRect &)> CQuadrixDlg::RefinedOverlay() const
{
    return [this](GraphCanvas &canvas, const GraphRect &P) { DrawRefinedOverlay(canvas, P); };
}

void CQuadrixDlg::DrawRefinedOverlay(GraphCanvas &canvas, const GraphRect &P) const
{
    if (m_measure)
        m_measure->Draw(m_form, canvas, P);
    if (!m_bRefinedCurve || !m_refinedRunner)
        return;
    const RefinedResult *result = m_refinedRunner->Last();
    if (!result)
        return;
    std::vector<CurveSample> samples;
    samples.reserve(result->curve.size());
    for (const RefinedSample &s : result->curve)
        samples.push_back({s.capacitancePF / 1e12, s.frequencyKHz * 1000});
    DrawRefinedCurve(m_form, canvas, P, samples);
}

void CQuadrixDlg::OnExportNec()
{
    const RefinedTexts &texts = RefinedTextsFor(m_nLanguage);
    QWidget *owner = m_refinedDlg && m_refinedDlg->isVisible() ? static_cast<QWidget *>(m_refinedDlg.data()) : this;
    physics::InputProblem why = physics::InputProblem::None;
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(m_form, &why);
    // A loop whose numbers do not fit a deck's cards gets none either.
    const std::string deck = inputs ? physics::NecDeck(*inputs) : std::string();
    if (deck.empty()) {
        const std::vector<std::string> notes = RefinedNotes(nullptr, m_nLanguage, why);
        m_platform.MessageBox(owner, QString::fromStdString(notes.front()), MessageIcon::Warning);
        return;
    }
    const std::optional<FileChoice> choice = m_platform.ChooseFile(
        owner, SaveDialog(Text(texts.necFilter), QStringLiteral("nec"), QStringLiteral("Quadrix.nec")));
    if (!choice)
        return;
    const QString &path = choice->fullPath;
    // Written beside the target and renamed into place, as a report is.
    if (!SaveTellingFailure(m_platform, owner, path, deck).ok())
        return;
    m_platform.MessageBox(owner, Text(texts.necSaved) + path, MessageIcon::Information);
}

} // namespace quadrix
