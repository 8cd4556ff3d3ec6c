// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstpaint.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace quadrix::bench {

namespace {

// Folds the clock's seconds and nanoseconds into one count of nanoseconds.
long long Nanos(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The process's start after boot in nanoseconds, from /proc/self/stat.
long long ProcessStartNanos()
{
    std::FILE *file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return -1;
    char buffer[1024] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    buffer[got] = '\0';
    // Field 22 (starttime), counted after the ")" that ends field 2.
    const char *p = std::strrchr(buffer, ')');
    if (!p)
        return -1;
    // The count starts at the last ")" because the command name in field 2 may itself hold spaces
    // or parentheses. Each space passed moves to the next field, so the loop stops with p at the
    // first character of field 22.
    int field = 2;
    while (*p && field < 22) {
        if (*p == ' ')
            ++field;
        ++p;
    }
    const long long ticks = std::strtoll(p, nullptr, 10);
    const long perSecond = sysconf(_SC_CLK_TCK);
    // The ticks count from boot. At 100 ticks a second each tick is 10 000 000 ns, which is the
    // resolution of this fallback.
    if (ticks <= 0 || perSecond <= 0 || ticks > (1LL << 40))
        return -1;
    return ticks * (1000000000LL / perSecond);
}

} // namespace

long long MicrosSinceLaunch()
{
    // The launcher's CLOCK_MONOTONIC start is preferred. A missing, zero or unreadable value falls
    // back to the kernel's record, which is read against CLOCK_BOOTTIME because both count from
    // boot.
    if (const char *t0 = std::getenv("QUADRIX_BENCH_T0")) {
        const long long start = std::strtoll(t0, nullptr, 10);
        if (start > 0)
            return (Nanos(CLOCK_MONOTONIC) - start) / 1000;
    }
    const long long start = ProcessStartNanos();
    return start < 0 ? -1 : (Nanos(CLOCK_BOOTTIME) - start) / 1000;
}

long long CpuMicros()
{
    // User and system time of all the process's threads, including those
    // that have ended.
    return Nanos(CLOCK_PROCESS_CPUTIME_ID) / 1000;
}

long PeakRssKb()
{
    std::FILE *file = std::fopen("/proc/self/status", "r");
    if (!file)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, file)) {
        // strtol skips the spaces after the tag and stops at the unit. kb stays -1 when no line
        // matches.
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kb = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return kb;
}

// The filter sits on the application object, so it sees the events of every object. An application
// object must exist before a watch is made.
PaintWatch::PaintWatch() { QCoreApplication::instance()->installEventFilter(this); }

void PaintWatch::Expect(QWidget *window, std::function<void(QWidget *)> then)
{
    m_window = window;
    m_anyDialog = window == nullptr;
    m_then = std::move(then);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || !m_then || !watched->isWidgetType())
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    const bool match = m_anyDialog ? qobject_cast<QDialog *>(window) != nullptr : window == m_window;
    if (!match)
        return false;
    // The paint is under way: the callback runs once this round of painting
    // (and the flush to the screen) is over.
    auto then = std::move(m_then);
    m_then = nullptr;
    // If the window is destroyed before the timer fires, the callback gets nullptr. With this as
    // the timer's context, the callback is dropped if the watch goes first.
    QPointer<QWidget> painted = window;
    QTimer::singleShot(0, this, [then = std::move(then), painted] { then(painted.data()); });
    return false;
}

void ReportStartupAndExit()
{
    const long long micros = MicrosSinceLaunch();
    const long long cpu = CpuMicros();
    std::printf("first_paint_us %lld\nfirst_paint_cpu_us %lld\nfirst_paint_vmhwm_kb %ld\n", micros, cpu,
                PeakRssKb());
    // _Exit skips destructors, atexit handlers and the stdio flush, so stdout is flushed by hand
    // first.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace quadrix::bench
