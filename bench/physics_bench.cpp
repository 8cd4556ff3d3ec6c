// SPDX-License-Identifier: GPL-3.0-or-later
// physics_bench: the time of the refined estimates (ComputeRefined: the model
// of the helix and both ends of the tuning range) for the example and for
// loops of 30 turns, on one thread. Median of the runs, with the fastest and
// slowest beside it; the cases take turns so that a change in the machine's
// load falls on all of them. Each run is timed twice: the wall clock, and the
// CPU time of the thread (what the run costs one core, whatever else the
// machine is doing).
//
//   physics_bench [runs]      (default 21)
// Prints one line per case: "<key> <median ms> <min ms> <max ms> cpu <median
// ms> <min ms> <max ms>  <what>".
#include "physics/refined.h"

#include "benchclock.h"

#include <algorithm>
#include <utility>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace quadrix::physics;
using namespace quadrix::bench;

namespace {

struct Case {
    const char *key;
    const char *what;
    RefinedInputs inputs;
};

// Wall and CPU milliseconds of one ComputeRefined.
std::pair<double, double> Milliseconds(const RefinedInputs &in, double *sink)
{
    const double cpu = ThreadCpuMs();
    const auto start = std::chrono::steady_clock::now();
    // One thread: the thread's CPU clock then counts the whole run.
    const RefinedFigures r =
        ComputeRefined(LoopModel(in.loop, LoopModel::PiecesPerSideFor(in.loop.turns), 1), in.cmaxPF, in.cminPF);
    const auto end = std::chrono::steady_clock::now();
    *sink += r.selfCapacitancePF + r.lowest.q + r.highest.q;
    return {std::chrono::duration<double, std::milli>(end - start).count(), ThreadCpuMs() - cpu};
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::vector<Case> cases = {
        {"example", "7 turns, 76 cm, 5 mm, 0.5 mm; 360 and 10 pF", {{7, 0.76, 0.005, 0.0005}, 360, 10}},
        {"turns30", "30 turns, 100 cm, 10 mm, 1 mm; 360 and 10 pF", {{30, 1.0, 0.01, 0.001}, 360, 10}},
        {"turns30close", "30 turns, 100 cm, 1.5 mm, 1 mm (s/d = 1.5); 360 and 10 pF",
         {{30, 1.0, 0.0015, 0.001}, 360, 10}},
    };
    std::vector<std::vector<double>> times(cases.size()), cpu(cases.size());
    double sink = 0;
    for (const Case &c : cases)  // warm-up
        Milliseconds(c.inputs, &sink);
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < cases.size(); ++k) {
            const auto [wall, thread] = Milliseconds(cases[k].inputs, &sink);
            times[k].push_back(wall);
            cpu[k].push_back(thread);
        }
    for (size_t k = 0; k < cases.size(); ++k) {
        std::vector<double> &t = times[k], &c = cpu[k];
        std::sort(t.begin(), t.end());
        std::sort(c.begin(), c.end());
        std::printf("%s %.1f %.1f %.1f cpu %.1f %.1f %.1f  %s\n", cases[k].key, t[t.size() / 2], t.front(), t.back(),
                    c[c.size() / 2], c.front(), c.back(), cases[k].what);
    }
    return std::isfinite(sink) ? 0 : 1;
}
