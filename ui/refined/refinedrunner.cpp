// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/refined/refinedrunner.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace quadrix {

namespace {

// The runs' threads. Never destroyed: the application's own pool is waited
// for when the application ends, this one is not, so a run still going when
// the program quits ends with the process.
QThreadPool &RunPool()
{
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

RefinedResult ComputeCancellable(const physics::RefinedInputs &inputs, const std::atomic<bool> &cancel)
{
    return ComputeRefinedResult(inputs, &cancel);
}

} // namespace

RefinedRunner::RefinedRunner(std::function<void()> ready, QObject *parent)
    : RefinedRunner(std::move(ready), ComputeCancellable, parent)
{
}

RefinedRunner::RefinedRunner(std::function<void()> ready, Compute compute, QObject *parent)
    : QObject(parent), m_ready(std::move(ready)), m_compute(std::move(compute))
{
    connect(&m_watcher, &QFutureWatcher<RefinedResult>::finished, this, &RefinedRunner::Finished);
}

RefinedRunner::~RefinedRunner()
{
    // The run holds nothing of ours (a copy of the inputs, the compute
    // function and its own share of the flag): it may end after we are gone.
    m_watcher.disconnect(this);
    Cancel();
}

void RefinedRunner::Cancel()
{
    if (m_cancel)
        m_cancel->store(true);
    m_cancel.reset();
    m_running = false;
}

void RefinedRunner::Request(const std::optional<physics::RefinedInputs> &inputs)
{
    m_wanted = inputs;
    if (!inputs) {
        Cancel();
        const bool had = m_last.has_value();
        m_last.reset();
        if (had && m_ready)
            m_ready();
        return;
    }
    if (m_running) {
        if (SameInputs(m_runningInputs, *inputs))
            return;
        Cancel(); // figures of inputs no longer wanted are not waited for
    }
    if (m_last && SameInputs(m_last->inputs, *inputs))
        return;
    Start(*inputs);
}

void RefinedRunner::Start(const physics::RefinedInputs &inputs)
{
    m_running = true;
    m_runningInputs = inputs;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The watcher follows the new run only; an earlier one ends unwatched.
    m_watcher.setFuture(QtConcurrent::run(&RunPool(), [inputs, compute = m_compute, cancel = m_cancel] {
        return compute(inputs, *cancel);
    }));
}

void RefinedRunner::Finished()
{
    if (!m_running || !m_watcher.isFinished())
        return;
    RefinedResult result = m_watcher.result();
    if (result.cancelled || !SameInputs(result.inputs, m_runningInputs))
        return; // a run given up, its successor is on its way
    m_running = false;
    m_cancel.reset();
    if (!m_wanted || !SameInputs(result.inputs, *m_wanted))
        return;
    m_last = std::move(result);
    if (m_ready)
        m_ready();
}

} // namespace quadrix
