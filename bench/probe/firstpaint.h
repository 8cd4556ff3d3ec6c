// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the start-up and memory benchmarks, so that Quadrix and
// the floor program are timed and weighed by the very same code.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QEvent;
class QWidget;

namespace quadrix::bench {

// Microseconds since bench_launch started this process (it passes the start
// in QUADRIX_BENCH_T0, CLOCK_MONOTONIC nanoseconds). Without the launcher:
// since the kernel started the process, to the clock tick only.
long long MicrosSinceLaunch();

// CPU time (user and system, all threads) this process has used so far, in
// microseconds; bench_launch's own share before its exec is included and is
// a few hundred microseconds at most.
long long CpuMicros();

// The peak resident set of this process (VmHWM), in KiB; -1 if unknown.
long PeakRssKb();

// Watches every paint of the application. Expect() arms it: right after the
// first paint of `window` (of any widget in it) has been handled, `then` runs
// once from the event loop. With window == nullptr the first top-level
// QDialog painted is the one.
class PaintWatch : public QObject {
public:
    PaintWatch();
    void Expect(QWidget *window, std::function<void(QWidget *)> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    bool m_anyDialog = false;
    std::function<void(QWidget *)> m_then;
};

// Prints "first_paint_us <n>", "first_paint_cpu_us <n>" and
// "first_paint_vmhwm_kb <n>" and ends the
// process at once, without tearing anything down: the start-up benchmark.
[[noreturn]] void ReportStartupAndExit();

} // namespace quadrix::bench
