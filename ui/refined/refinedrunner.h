// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the refined model away from the user-interface thread. The window asks
// for the figures of a set of inputs and goes on showing the last figures
// until the new ones arrive; the result is handed over on the window's own
// thread. Asking again for the inputs already computed (or being computed)
// costs nothing.
#pragma once

#include "estimates/estimates.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <optional>

namespace quadrix {

class RefinedRunner : public QObject {
public:
    // ready runs on this object's thread each time new figures are there.
    explicit RefinedRunner(std::function<void()> ready, QObject *parent = nullptr);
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
    void Finished();

    std::function<void()> m_ready;
    QFutureWatcher<RefinedResult> m_watcher;
    std::optional<RefinedResult> m_last;
    std::optional<physics::RefinedInputs> m_wanted; // the last request
    bool m_running = false;
};

} // namespace quadrix
