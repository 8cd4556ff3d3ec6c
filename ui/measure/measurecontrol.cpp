// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measure/measurecontrol.h"

#include "graph/measuredpoint.h"
#include "measure/touchstone.h"
#include "ui/measure/capacitorquestion.h"
#include "ui/measure/circuitpanel.h"
#include "ui/platform/platform.h"
#include "ui/refined/refinedwindow.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <limits>

namespace quadrix {

// The finished signals of both watchers are delivered on this object's thread, which is where
// Finished and ReadFinished, and so ready, run.
MeasureControl::MeasureControl(Platform &platform, std::function<void()> ready, QObject *parent)
    : QObject(parent), m_platform(platform), m_ready(std::move(ready))
{
    connect(&m_watcher, &QFutureWatcher<CircuitResult>::finished, this, &MeasureControl::Finished);
    connect(&m_readWatcher, &QFutureWatcher<ReadResult>::finished, this,
            &MeasureControl::ReadFinished);
}

MeasureControl::~MeasureControl()
{
    // The jobs work on copies and return their results by value: they may
    // end after we are gone. A read is told to end.
    m_watcher.disconnect(this);
    m_readWatcher.disconnect(this);
    CancelReading();
}

void MeasureControl::Attach(CRefinedDlg *window)
{
    // Only the first window gets a panel; later calls, and calls with no window, do nothing.
    if (m_panel || !window)
        return;
    auto *panel = new CCircuitPanel(window);
    // The panel goes at index 1 of the window's vertical layout. If the window has another kind of
    // layout, the panel is not placed in one.
    if (auto *layout = qobject_cast<QVBoxLayout *>(window->layout()))
        layout->insertWidget(1, panel);
    panel->SetTexts(CircuitTextsFor(m_language));
    // A panel change asks again with the stored inputs, so the panel's values are read afresh
    // through Wanted.
    panel->SetChangedHandler([this] { Request(m_inputs); });
    panel->SetOpenHandler([this] { OpenMeasurement(m_panel); });
    panel->SetUseAsStrayHandler([this] { UseAsStray(); });
    panel->SetCancelReadingHandler([this] { CancelReading(); });
    m_panel = panel;
    // Closing the window ends a read under way.
    window->installEventFilter(this);
    UpdatePanel();
}

void MeasureControl::SetLanguage(int language)
{
    // An unchanged language returns early, so the panel's texts are not reset needlessly.
    if (m_language == language)
        return;
    m_language = language;
    if (m_panel)
        m_panel->SetTexts(CircuitTextsFor(language));
    UpdatePanel();
}

// Without inputs or a panel, the request keeps its defaults for those parts. With no panel, the
// capacitor setting stays at its default.
CircuitRequest MeasureControl::Wanted() const
{
    CircuitRequest request;
    if (m_inputs)
        request.inputs = *m_inputs;
    if (m_panel) {
        request.circuit = m_panel->Circuit();
        request.capacitorPF = m_panel->CapacitorSetPF();
    }
    request.measured = m_measured;
    request.measurementName = m_measurementName;
    request.resonances = m_resonances;
    return request;
}

void MeasureControl::Request(const std::optional<physics::RefinedInputs> &inputs)
{
    m_inputs = inputs;
    // Without inputs the last figures are dropped. ready runs only if there were figures, so the
    // controller clears its rows once rather than on every call.
    if (!inputs) {
        const bool had = m_last.has_value();
        m_last.reset();
        if (had && m_ready)
            m_ready();
        return;
    }
    // A running job finishes first; Finished then starts the latest request.
    if (m_running)
        return;
    const CircuitRequest wanted = Wanted();
    // A request identical to the one already shown is not recomputed.
    if (m_last && SameRequest(m_last->request, wanted))
        return;
    Start(wanted);
}

void MeasureControl::Start(const CircuitRequest &request)
{
    // The flag is set before the job starts, so Requests made meanwhile wait for Finished instead
    // of starting a second job.
    m_running = true;
    // The request is captured by value, so the job never touches this object's state.
    m_watcher.setFuture(QtConcurrent::run([request] { return ComputeCircuitResult(request); }));
}

void MeasureControl::Finished()
{
    CircuitResult result = m_watcher.result();
    m_running = false;
    // If the inputs were withdrawn during the run, the result is dropped; Request has already
    // reset m_last.
    if (!m_inputs)
        return;
    // For example, if the panel was edited twice while a job ran, only the state after the second
    // edit is started here.
    const CircuitRequest wanted = Wanted();
    if (!SameRequest(result.request, wanted)) {
        // Figures of a request that is no longer wanted are not shown.
        Start(wanted);
        return;
    }
    m_last = std::move(result);
    UpdatePanel();
    if (m_ready)
        m_ready();
}

// With no figures yet, nothing is added.
void MeasureControl::AppendTo(std::vector<RefinedRow> &rows, std::vector<std::string> &notes) const
{
    if (!m_last)
        return;
    const std::vector<RefinedRow> more = BuildCircuitRows(*m_last, m_language);
    rows.insert(rows.end(), more.begin(), more.end());
    const std::vector<std::string> moreNotes = CircuitNotes(*m_last, m_language);
    notes.insert(notes.end(), moreNotes.begin(), moreNotes.end());
}

bool MeasureControl::OpenMeasurement(QWidget *owner)
{
    const CircuitTexts &texts = CircuitTextsFor(m_language);
    FileDialogOptions options;
    options.filter = QString::fromUtf8(texts.touchstoneFilter);
    // Only an existing file can be chosen.
    options.mustExist = true;
    const std::optional<FileChoice> choice = m_platform.ChooseFile(owner, options);
    if (!choice)
        return false;
    // How the capacitor was set while the loop was measured; Cancel opens
    // nothing.
    CCapacitorQuestion question(texts, m_panel ? m_panel->CapacitorSetPF() : 0.0, owner);
    if (m_platform.RunModal(question) != QDialog::Accepted)
        return false;
    const double capacitorPF = question.CapacitorPF();
    // A NaN answer starts no read.
    if (std::isnan(capacitorPF))
        return false;

    // A read still going ends; its result, when it comes, is not taken.
    CancelReading();
    PendingRead pending;
    // The path is converted to the local file-name encoding for the reader. The bare name is kept
    // for the status line and the graph.
    pending.path = QFile::encodeName(choice->fullPath).toStdString();
    pending.name = choice->fileName.toStdString();
    pending.capacitorPF = capacitorPF;
    // Each read gets its own flag. The job shares ownership of it, so the flag outlives this
    // object if the job does.
    pending.cancel = std::make_shared<std::atomic<bool>>(false);
    pending.owner = owner;
    // The job captures only the path and the flag. Resonances are searched for only when the file
    // was read without error.
    m_readWatcher.setFuture(QtConcurrent::run([path = pending.path, cancel = pending.cancel] {
        ReadResult result;
        result.read = measure::ReadTouchstoneFile(path, cancel.get());
        if (result.read.ok)
            result.resonances = measure::FindResonances(result.read.points);
        return result;
    }));
    // The pending read is recorded after the job starts, so the status line below already names
    // the file.
    m_reading = std::move(pending);
    UpdatePanel();
    return true;
}

void MeasureControl::CancelReading()
{
    if (!m_reading)
        return;
    // Setting the flag asks the job to stop. Clearing m_reading makes ReadFinished ignore whatever
    // the job still returns.
    m_reading->cancel->store(true);
    m_reading.reset();
    UpdatePanel();
}

void MeasureControl::ReadFinished()
{
    // A late signal of a read that was cancelled and replaced is not this one.
    if (!m_reading || !m_readWatcher.isFinished())
        return;
    // The pending read is taken out before any return, so every path below leaves no read under
    // way.
    const PendingRead done = std::move(*m_reading);
    m_reading.reset();
    ReadResult result = m_readWatcher.result();
    const measure::TouchstoneResult &read = result.read;
    // A read stopped either by the reader itself or by the flag changes nothing.
    if (read.cancelled || done.cancel->load()) {
        UpdatePanel();
        return;
    }
    if (!read.ok) {
        UpdatePanel();
        // Shown as plain text; the previous measurement stays.
        m_platform.MessageBox(done.owner, QString::fromStdString(measure::TouchstoneMessage(read, done.path)),
                              MessageIcon::Warning);
        return;
    }
    // Only a successful read replaces the measurement, its name, its resonances and the capacitor
    // setting shown.
    m_measured = true;
    m_measurementName = done.name;
    m_resonances = std::move(result.resonances);
    if (m_panel)
        m_panel->SetCapacitorSetPF(done.capacitorPF);
    UpdatePanel();
    // The new measurement changes what Wanted returns, so the figures are asked for again.
    Request(m_inputs);
}

bool MeasureControl::eventFilter(QObject *watched, QEvent *event)
{
    // Not when it is only minimised (a hide of the window system's own).
    if (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous()))
        CancelReading();
    // The event is only observed, never consumed, so the window still closes or hides.
    return QObject::eventFilter(watched, event);
}

double MeasureControl::StrayFromMeasurement() const
{
    // There is no stray value without figures, without a computed tank, or without an open
    // measurement.
    if (!m_last || !m_last->tank || !m_measured)
        return std::numeric_limits<double>::quiet_NaN();
    // For example, a total of 150 pF with a capacitor of 100 pF and a self-capacitance of 12 pF
    // leaves 38 pF.
    const MeasuredTank &tank = *m_last->tank;
    // What the model's capacitances lack to resonate where the loop did.
    return tank.totalCapacitancePF - tank.capacitorPF - tank.selfCapacitancePF;
}

void MeasureControl::UseAsStray()
{
    // A negative or NaN result is not written into the stray field.
    const double stray = StrayFromMeasurement();
    if (m_panel && std::isfinite(stray) && stray >= 0)
        m_panel->SetStrayPF(stray);
}

void MeasureControl::UpdatePanel()
{
    if (!m_panel)
        return;
    const CircuitTexts &texts = CircuitTextsFor(m_language);
    // While a file is read, the status shows the reading text and the file's name. Otherwise it
    // shows the open measurement's name, or the "no measurement" text.
    if (m_reading)
        m_panel->SetMeasurementStatus(QString::fromUtf8(texts.reading) + QString::fromStdString(m_reading->name) +
                                      QStringLiteral("..."));
    else
        m_panel->SetMeasurementStatus(m_measured ? QString::fromStdString(m_measurementName)
                                                 : QString::fromUtf8(texts.noMeasurement));
    m_panel->ShowReading(m_reading.has_value());
    const double stray = StrayFromMeasurement();
    // The button is enabled on the same test UseAsStray applies, so it is enabled only when
    // pressing it writes a value.
    m_panel->EnableUseAsStray(std::isfinite(stray) && stray >= 0);
}

void MeasureControl::AddGraphItem(QMenu *menu)
{
    // A new item is added each time the menu is built. It is checked from m_show and disabled
    // while there is no measurement.
    QAction *item = menu->addAction(QString::fromUtf8(CircuitTextsFor(m_language).showMeasurement));
    item->setObjectName(QStringLiteral("showMeasurement"));
    item->setCheckable(true);
    item->setChecked(m_show);
    item->setEnabled(m_measured);
    // Run once the menu has closed, outside its own event handling.
    connect(
        item, &QAction::triggered, this, [this](bool checked) { SetMeasurementShown(checked); },
        Qt::QueuedConnection);
}

void MeasureControl::SetMeasurementShown(bool on)
{
    // An unchanged setting triggers no repaint.
    if (m_show == on)
        return;
    m_show = on;
    if (m_ready)
        m_ready();
}

void MeasureControl::Draw(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P) const
{
    // Nothing is drawn when hidden, without a measurement, or when the file had no resonance.
    if (!m_show || !m_measured || m_resonances.empty())
        return;
    // The loop's resonance across its capacitor is a parallel one; a file
    // without one shows its first resonance.
    const measure::Resonance *shown = &m_resonances.front();
    for (const measure::Resonance &r : m_resonances) {
        if (r.kind == measure::ResonanceKind::Parallel) {
            shown = &r;
            break;
        }
    }
    // The capacitor setting is converted from pF to farads (×1e-12). Without a panel, 0 is used.
    const double capacitorPF = m_panel ? m_panel->CapacitorSetPF() : 0.0;
    DrawMeasuredPoint(form, canvas, P, capacitorPF * 1e-12, shown->frequencyHz);
}

} // namespace quadrix
