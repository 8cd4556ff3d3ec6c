// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/refined/refinedrunner.h"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace quadrix {

RefinedRunner::RefinedRunner(std::function<void()> ready, QObject *parent)
    : QObject(parent), m_ready(std::move(ready))
{
    connect(&m_watcher, &QFutureWatcher<RefinedResult>::finished, this, &RefinedRunner::Finished);
}

RefinedRunner::~RefinedRunner()
{
    // The job holds nothing of ours (it works on a copy of the inputs and
    // returns its result by value): it may end after we are gone.
    m_watcher.disconnect(this);
}

void RefinedRunner::Request(const std::optional<physics::RefinedInputs> &inputs)
{
    m_wanted = inputs;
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
    if (m_last && SameInputs(m_last->inputs, *inputs))
        return;
    Start(*inputs);
}

void RefinedRunner::Start(const physics::RefinedInputs &inputs)
{
    m_running = true;
    m_watcher.setFuture(QtConcurrent::run([inputs] { return ComputeRefinedResult(inputs); }));
}

void RefinedRunner::Finished()
{
    RefinedResult result = m_watcher.result();
    m_running = false;
    if (!m_wanted)
        return;
    if (!SameInputs(result.inputs, *m_wanted)) {
        // Figures of inputs that are no longer wanted are not shown.
        Start(*m_wanted);
        return;
    }
    m_last = std::move(result);
    if (m_ready)
        m_ready();
}

} // namespace quadrix
