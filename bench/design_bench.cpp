// SPDX-License-Identifier: GPL-3.0-or-later
// design_bench: the default design search for the medium-wave band (530 to
// 1700 kHz, a 12–500 pF capacitor, every other setting at its default: ten
// designs, four wires, two loops figured at a time). Each run is timed by
// the wall clock and by the CPU time of the whole process (both threads);
// beside them the time to the end of the closed-form screen, to the first
// design found (the opening loop, figured beside the screen), the
// refined-model loops built and how many a second of wall clock figured
// after the screen. Median of the runs, with the fastest and slowest beside it.
//
//   design_bench [runs]      (default 5)
// Prints one line: "mw <wall median> <min> <max> cpu <median> screen <median>
// first <median> evals <n> per_s <median>", times in ms.
#include "design/search.h"

#include "benchclock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace quadrix::design;
using namespace quadrix::bench;

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Request r;
    r.bandLoKHz = 530;
    r.bandHiKHz = 1700;
    r.cmaxPF = 500;
    r.cminPF = 12;
    std::vector<double> wall, cpu, screen, first, perSecond;
    int evaluations = 0;
    size_t designs = 0;
    for (int i = 0; i < runs; ++i) {
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        const double cpuStart = ProcessCpuMs();
        const Clock::time_point start = Clock::now();
        Clock::time_point screened{}, found{};
        bool haveScreen = false, haveFound = false;
        Observer observer;
        int done = 0, doneAtScreen = 0;
        observer.progress = [&](int d, int) { done = d; };
        observer.screened = [&](int) {
            doneAtScreen = done; // the opening loop, figured beside the screen
            if (!haveScreen) {
                screened = Clock::now();
                haveScreen = true;
            }
        };
        observer.found = [&](const Design &) {
            if (!haveFound) {
                found = Clock::now();
                haveFound = true;
            }
        };
        const Outcome o = Search(r, observer);
        const Clock::time_point end = Clock::now();
        wall.push_back(ms(start, end));
        cpu.push_back(ProcessCpuMs() - cpuStart);
        screen.push_back(haveScreen ? ms(start, screened) : -1);
        first.push_back(haveFound ? ms(start, found) : -1);
        perSecond.push_back((o.evaluations - doneAtScreen) / (ms(screened, end) / 1000));
        evaluations = o.evaluations;
        designs = o.designs.size();
    }
    std::sort(wall.begin(), wall.end());
    std::printf("mw %.0f %.0f %.0f cpu %.0f screen %.0f first %.0f evals %d per_s %.1f designs %zu\n",
                wall[wall.size() / 2], wall.front(), wall.back(), Median(cpu), Median(screen), Median(first),
                evaluations, Median(perSecond), designs);
    return designs > 0 ? 0 : 1;
}
