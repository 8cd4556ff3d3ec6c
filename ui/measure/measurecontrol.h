// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit and on the bench, on the window side: the circuit
// panel in the refined window, the circuit's figures computed away from the
// interface thread, the open measurement, and the measured point over the
// graph. The refined estimates' controller (RefinedController) makes it
// with its window and calls it as the figures change; its inputs and the
// measurement are remembered while the program runs.
//
//   panel change / Open / Use as stray -> Request -> ComputeCircuitResult
//   (background) -> ready -> the controller shows the rows and repaints the
//   graph
//   Open -> file dialog -> capacitor question -> ReadTouchstoneFile
//   (background, cancellable) -> ReadFinished -> the measurement, or a message
#pragma once

#include "calc/language.h"
#include "estimates/circuittable.h"
#include "graph/canvas.h"
#include "measure/resonance.h"
#include "measure/touchstone.h"
#include "ui/measure/circuitpanel.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace quadrix {

class CRefinedDlg;
class LoopForm;
class Platform;

class MeasureControl : public QObject {
public:
    // ready runs on this object's thread each time new figures are there.
    MeasureControl(Platform &platform, std::function<void()> ready, QObject *parent);
    ~MeasureControl() override;

    // Puts the panel into the window (once) under its table.
    void Attach(CRefinedDlg *window);
    CCircuitPanel *Panel() const { return m_panel.data(); }

    void SetLanguage(Language language);
    // The loop's inputs changed (or not): figures for them and the panel's
    // circuit are computed when they are not there yet.
    void Request(const std::optional<physics::RefinedInputs> &inputs);
    const CircuitResult *Last() const { return m_last ? &*m_last : nullptr; }
    bool Busy() const { return m_running; }

    // The rows and notes the circuit and the measurement add.
    void AppendTo(std::vector<RefinedRow> &rows, std::vector<std::string> &notes) const;

    // "Apri misura...": the file chosen through the platform, then the
    // capacitor's setting asked; the file is read in the background (a named
    // pipe as its writer sends), the window staying live. A file that cannot
    // be read gives a message naming it and its line and changes nothing. A
    // second open, once its file and setting are given, ends a read still
    // going. Returns whether a read was started.
    bool OpenMeasurement(QWidget *owner);
    // A measurement file is being read.
    bool Reading() const { return m_reading.has_value(); }
    // "Annulla lettura", and the refined window closing: the read ends and
    // nothing changes.
    void CancelReading();
    bool HasMeasurement() const { return m_measured; }
    // The stray capacitance the measurement explains (NaN when none).
    double StrayFromMeasurement() const;
    // "Usa come capacità parassita".
    void UseAsStray();

    // "Mostra misura" in the graph's context menu.
    void AddGraphItem(QMenu *menu);
    bool MeasurementShown() const { return m_show; }
    void SetMeasurementShown(bool on);
    // The measured point over the graph, when shown.
    void Draw(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CircuitRequest Wanted() const;
    void ReadFinished();
    void Start(const CircuitRequest &request);
    void Finished();
    void UpdatePanel();

    Platform &m_platform;
    std::function<void()> m_ready;
    QPointer<CCircuitPanel> m_panel;
    Language m_language = Language::Italian;
    std::optional<physics::RefinedInputs> m_inputs;

    // The open measurement.
    bool m_measured = false;
    std::string m_measurementName;
    std::vector<measure::Resonance> m_resonances;
    bool m_show = false;

    // The read under way: its file, the capacitor's setting that comes with
    // it, the flag that ends it and the window its message belongs to.
    struct PendingRead {
        std::string path;
        std::string name;
        double capacitorPF = 0;
        std::shared_ptr<std::atomic<bool>> cancel;
        QPointer<QWidget> owner;
    };
    std::optional<PendingRead> m_reading;
    // What the background job gives: the file as read, and its resonances
    // (found there too: a noisy sweep of a million points has many).
    struct ReadResult {
        measure::TouchstoneResult read;
        std::vector<measure::Resonance> resonances;
    };
    QFutureWatcher<ReadResult> m_readWatcher;

    QFutureWatcher<CircuitResult> m_watcher;
    std::optional<CircuitResult> m_last;
    bool m_running = false;
};

} // namespace quadrix
