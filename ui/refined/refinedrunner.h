// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the refined model away from the user-interface thread. The window asks
// for the figures of a set of inputs and goes on showing the last figures
// until the new ones arrive; the result is handed over on the window's own
// thread. Asking again for the inputs already computed (or being computed)
// costs nothing; asking for other inputs (or for none) cancels the run in
// flight, and the runner going away cancels it too without waiting for it.
// Runs take their threads from a pool of their own that nothing waits for,
// so that quitting never waits for a run, even one that is slow to notice
// that it was cancelled.
#pragma once

#include "estimates/estimates.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quadrix {

class RefinedRunner : public QObject {
public:
    // What a run computes: the figures of the inputs, given up once the flag
    // is set. ComputeRefinedResult unless a test gives another.
    using Compute = std::function<RefinedResult(const physics::RefinedInputs &, const std::atomic<bool> &)>;

    // ready runs on this object's thread each time new figures are there.
    explicit RefinedRunner(std::function<void()> ready, QObject *parent = nullptr);
    RefinedRunner(std::function<void()> ready, Compute compute, QObject *parent = nullptr);
    // Cancels the run in flight and returns at once.
    ~RefinedRunner() override;

    // Asks for the figures of inputs; no inputs (a loop the model cannot
    // take) drops the last figures at once.
    void Request(const std::optional<physics::RefinedInputs> &inputs);

    // The last figures, or nullptr.
    const RefinedResult *Last() const { return m_last ? &*m_last : nullptr; }
    // Whether figures for the last request are still being computed.
    bool Busy() const { return m_running; }

private:
    void Start(const physics::RefinedInputs &inputs);
    void Cancel();
    void Finished();

    std::function<void()> m_ready;
    Compute m_compute;
    QFutureWatcher<RefinedResult> m_watcher;
    std::optional<RefinedResult> m_last;
    std::optional<physics::RefinedInputs> m_wanted;  // the last request
    physics::RefinedInputs m_runningInputs;         // the run in flight's
    std::shared_ptr<std::atomic<bool>> m_cancel;     // and its cancel flag
    bool m_running = false;
};

} // namespace quadrix
