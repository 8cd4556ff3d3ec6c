// SPDX-License-Identifier: GPL-3.0-or-later
// designwindow_bench: how long the design window keeps its event loop from
// turning while a search runs. The real main dialog opens View > "Progetto da
// banda...", and the default search (medium wave, 12–500 pF) is run by its
// Search button, `runs` times; then once more, cancelled as soon as the first
// design shows. A timer at 5 ms notes the longest interval between two of
// its ticks: what the window blocked for, plus the machine's own delays. The
// baseline is the same timer over the same time with no search at all.
//
//   designwindow_bench [runs]      (default 3; platform: QT_QPA_PLATFORM, else offscreen)
// Beside the timer, the event dispatcher's turns: the longest stretch from
// its waking to its waiting again is the user-interface thread's own work;
// and the CPU time of that thread within the longest interval. On a loaded
// machine an interval is long mostly because the thread waited for a core
// (other processes run first), which costs it no CPU time.
// Prints one line: "gap <median> <max> gap_cpu <median> busy <median> <max> click <ms> idle <median>
// idle_busy <median> search <median> first <median> cancel <ms> cancel_gap <ms> cancel_busy <ms> rows <n>",
// times in ms: the longest timer interval during a search (median and largest over the runs), the CPU
// time the user-interface thread used within it, the longest stretch of work, the Search click (largest), the baseline's longest interval and stretch, the search's wall
// clock, its first row, the Cancel click, the longest interval and stretch from the Cancel click to
// the worker's end, the designs shown.
#include "calc/fields.h"
#include "ui/design/designcontroller.h"
#include "ui/design/designwindow.h"
#include "support/fakeplatform.h"
#include "ui/main/quadrixdlg.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

using namespace quadrix;
using namespace quadrix::bench;

namespace
{

qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The 5 ms timer and the longest interval between its ticks.
class GapWatch
{
public:
    GapWatch()
    {
        // The event loop's own turns: from waking to waiting again is the
        // user-interface thread's work; the longest such stretch is what
        // the window blocked for, whatever the machine's load.
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { m_awake = m_clock.nsecsElapsed(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (m_awake >= 0)
                m_busiest = std::max(m_busiest, m_clock.nsecsElapsed() - m_awake);
            m_awake = -1;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(5);
        m_end.setSingleShot(true);
        QObject::connect(&m_end, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = ThreadCpuNs();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestCpu = cpu - m_lastCpu;
                m_longestAt = m_last;
            }
            m_last = now;
            m_lastCpu = cpu;
            // Done: 100 ms more, so that what the end brings (the last
            // rows, their painting) is measured too.
            if (m_check && m_check()) {
                m_check = nullptr;
                m_end.start(100);
            }
        });
    }
    // Runs the event loop until 100 ms after `done` holds (checked at each
    // tick) or `limitMs` have passed; returns the longest interval, ms.
    double RunUntil(std::function<bool()> done, int limitMs)
    {
        m_check = std::move(done);
        m_longest = 0;
        m_busiest = 0;
        m_awake = -1;
        m_clock.start();
        m_last = 0;
        m_lastCpu = ThreadCpuNs();
        m_timer.start();
        m_end.start(limitMs);
        m_loop.exec();
        m_end.stop();
        if (m_awake >= 0)
            m_busiest = std::max(m_busiest, m_clock.nsecsElapsed() - m_awake);
        m_timer.stop();
        m_check = nullptr;
        return m_longest / 1e6;
    }

    // The longest stretch of work between two waits in the last run, ms.
    double Busiest() const { return m_busiest / 1e6; }
    double LongestCpu() const { return m_longestCpu / 1e6; }
    double LongestAt() const { return m_longestAt / 1e6; } // its start, ms from the run's start

private:
    QTimer m_timer, m_end;
    QEventLoop m_loop;
    QElapsedTimer m_clock;
    qint64 m_lastCpu = 0, m_longestCpu = 0, m_longestAt = 0;
    qint64 m_last = 0, m_longest = 0, m_awake = -1, m_busiest = 0;
    std::function<bool()> m_check;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own event dispatcher: GLib's reports its turns otherwise, and
    // the stretches of work would not be seen.
    qputenv("QT_NO_GLIB", "1");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    test::FakePlatform platform;
    CQuadrixDlg dlg(platform);
    dlg.show();
    dlg.MenuAction(ID_VIEW_DESIGN)->trigger();
    DesignController *controller = dlg.Design();
    CDesignDlg *window = controller ? controller->Window() : nullptr;
    if (!window)
        return 1;
    GapWatch watch;
    watch.RunUntil([] { return false; }, 300); // the windows shown and painted

    std::vector<double> gaps, gapCpu, busy, clicks, idle, idleBusy, wall, first;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        double firstRow = -1;
        window->SearchButton()->click();
        clicks.push_back(clock.nsecsElapsed() / 1e6);
        gaps.push_back(watch.RunUntil(
            [&] {
                if (firstRow < 0 && window->Table()->rowCount() > 0)
                    firstRow = clock.nsecsElapsed() / 1e6;
                return !controller->Running();
            },
            120000));
        wall.push_back(clock.nsecsElapsed() / 1e6);
        busy.push_back(watch.Busiest());
        gapCpu.push_back(watch.LongestCpu());
        std::fprintf(stderr, "run %d: longest interval %.1f ms from %.0f ms (%.1f ms CPU), first row %.0f ms, end %.0f ms\n",
                     i + 1, gaps.back(), watch.LongestAt(), gapCpu.back(), firstRow, wall.back());
        first.push_back(firstRow);
        rows = window->Table()->rowCount();
        idle.push_back(watch.RunUntil([] { return false; }, static_cast<int>(wall.back())));
        idleBusy.push_back(watch.Busiest());
    }

    // Cancelled at the first design: the click, then the event loop until
    // the abandoned worker has ended.
    window->SearchButton()->click();
    watch.RunUntil([&] { return window->Table()->rowCount() > 0; }, 120000);
    QElapsedTimer clock;
    clock.start();
    window->CancelButton()->click();
    const double cancel = clock.nsecsElapsed() / 1e6;
    const double cancelGap = watch.RunUntil([] { return DesignController::WorkersAlive() == 0; }, 120000);
    const double cancelBusy = watch.Busiest();
    const bool ok = !controller->Running() && rows > 0 && platform.messages.empty();

    std::printf("gap %.1f %.1f gap_cpu %.1f busy %.1f %.1f click %.2f idle %.1f idle_busy %.1f search %.0f first %.0f cancel %.2f "
                "cancel_gap %.1f cancel_busy %.1f rows %d\n",
                Median(gaps), *std::max_element(gaps.begin(), gaps.end()), Median(gapCpu), Median(busy),
                *std::max_element(busy.begin(), busy.end()), *std::max_element(clicks.begin(), clicks.end()),
                Median(idle), Median(idleBusy), Median(wall), Median(first), cancel, cancelGap, cancelBusy, rows);
    return ok ? 0 : 1;
}
