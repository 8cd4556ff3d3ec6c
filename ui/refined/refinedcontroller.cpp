// SPDX-License-Identifier: GPL-3.0-or-later
// The refined estimates on the window side: the "Stime raffinate" window,
// the refined curve over the graph and the NEC-2 export. The model runs in
// the background (RefinedRunner); what the window shows is composed by
// estimates/refinedtable from the fields and the last figures.
#include "ui/refined/refinedcontroller.h"

#include "estimates/refinedtable.h"
#include "graph/refinedoverlay.h"
#include "physics/necdeck.h"
#include "ui/graph/vista.h"
#include "ui/measure/measurecontrol.h"
#include "ui/platform/loopdocument.h"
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

RefinedController::RefinedController(LoopDocument &document, Platform &platform, CVista &graph, QWidget *owner)
    : m_document(document), m_platform(platform), m_graph(graph), m_owner(owner)
{
    connect(&document, &LoopDocument::calculated, this, &RefinedController::Refresh);
    connect(&document, &LoopDocument::languageChanged, this, &RefinedController::ShowFigures);
}

RefinedController::~RefinedController()
{
    // The window goes first: its circuit panel calls the measure control,
    // a child of this object that goes after this body.
    delete m_window.data();
}

CRefinedDlg *RefinedController::Window() const { return m_window.data(); }

void RefinedController::Toggle()
{
    CRefinedDlg *window = m_window.data();
    if (window && window->isVisible() && !window->isMinimized()) {
        window->hide();
        return;
    }
    if (!window) {
        window = new CRefinedDlg(m_owner);
        window->SetExportHandler([this] { ExportNec(); });
        window->SetHelpHandler([this] { Q_EMIT helpRequested(); });
        Q_EMIT windowCreated(window);
        m_window = window;
        if (!m_measure)
            m_measure = new MeasureControl(m_platform, [this] { OnReady(); }, this);
        m_measure->Attach(window);
    }
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    Refresh();
}

bool RefinedController::Shown() const { return m_window && m_window->isVisible(); }

void RefinedController::Refresh()
{
    if (!Shown() && !m_curve)
        return;
    if (!m_runner)
        m_runner = new RefinedRunner([this] { OnReady(); }, this);
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(m_document.Form());
    m_runner->Request(inputs);
    if (m_measure)
        m_measure->Request(inputs);
    ShowFigures();
}

void RefinedController::OnReady()
{
    ShowFigures();
    // The graph draws the refined curve and the measured point from these.
    if ((m_curve || m_measure) && m_graph.IsWindow())
        m_graph.Window()->update();
}

void RefinedController::ShowFigures()
{
    CRefinedDlg *window = m_window.data();
    if (!window)
        return;
    const LoopForm &form = m_document.Form();
    const Language language = m_document.FaceLanguage();
    const RefinedResult *result = m_runner ? m_runner->Last() : nullptr;
    const bool computing = m_runner && m_runner->Busy();
    const physics::RefinedFigures *figures = result ? &result->figures : nullptr;
    // Without figures and with nothing on its way, the model cannot take the
    // inputs: the notes say why.
    physics::InputProblem why = physics::InputProblem::None;
    if (!figures && !computing)
        physics::ReadRefinedInputs(form, &why);
    std::vector<RefinedRow> rows = BuildRefinedRows(form, figures, language);
    std::vector<std::string> notes = RefinedNotes(figures, language, why);
    if (m_measure) {
        m_measure->SetLanguage(language);
        m_measure->AppendTo(rows, notes);
    }
    window->Show(rows, notes, RefinedTextsFor(language), computing || (m_measure && m_measure->Busy()));
}

void RefinedController::SetCurve(bool on)
{
    if (m_curve == on)
        return;
    m_curve = on;
    Refresh();
    if (m_graph.IsWindow()) {
        m_graph.UpdateAccessibleTexts();
        m_graph.Window()->update();
    }
}

void RefinedController::AddCurveItem(QMenu *menu)
{
    menu->addSeparator();
    QAction *item = menu->addAction(Text(RefinedTextsFor(m_document.FaceLanguage()).refinedCurve));
    item->setObjectName(QStringLiteral("refinedCurve"));
    item->setCheckable(true);
    item->setChecked(m_curve);
    // Run once the menu has closed, outside its own event handling.
    connect(item, &QAction::triggered, this, &RefinedController::SetCurve, Qt::QueuedConnection);
    if (m_measure)
        m_measure->AddGraphItem(menu);
}

std::function<void(GraphCanvas &, const GraphRect &)> RefinedController::Overlay() const
{
    return [this](GraphCanvas &canvas, const GraphRect &P) { DrawOverlay(canvas, P); };
}

void RefinedController::DrawOverlay(GraphCanvas &canvas, const GraphRect &P) const
{
    const LoopForm &form = m_document.Form();
    if (m_measure)
        m_measure->Draw(form, canvas, P);
    if (!m_curve || !m_runner)
        return;
    const RefinedResult *result = m_runner->Last();
    if (!result)
        return;
    std::vector<CurveSample> samples;
    samples.reserve(result->curve.size());
    for (const RefinedSample &s : result->curve)
        samples.push_back({s.capacitancePF / 1e12, s.frequencyKHz * 1000});
    DrawRefinedCurve(form, canvas, P, samples);
}

void RefinedController::ExportNec()
{
    const Language language = m_document.FaceLanguage();
    const RefinedTexts &texts = RefinedTextsFor(language);
    QWidget *owner = Shown() ? static_cast<QWidget *>(m_window.data()) : m_owner;
    physics::InputProblem why = physics::InputProblem::None;
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(m_document.Form(), &why);
    // A loop whose numbers do not fit a deck's cards gets none either.
    const std::string deck = inputs ? physics::NecDeck(*inputs) : std::string();
    if (deck.empty()) {
        const std::vector<std::string> notes = RefinedNotes(nullptr, language, why);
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
