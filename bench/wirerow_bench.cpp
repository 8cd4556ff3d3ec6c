// SPDX-License-Identifier: GPL-3.0-or-later
// wirerow_bench: the cost of the row of turns seen across a side (RowModel),
// the part of the refined model that grows fastest with the turns: setting
// it up, its charge correction and its proximity factors at two frequencies
// (the two ends of a tuning range), for 7 to 100 wires of 1 mm at 1.1, 1.5
// and 3 diameters. CPU time of the thread (what a run costs one core,
// whatever else the machine is doing), median of the runs with the fastest
// and slowest beside it.
//
//   wirerow_bench [runs]      (default 5)
// Prints one line per case: "<wires> <spacing in diameters> cpu <median ms>
// <min ms> <max ms> orders <orders>".
#include "physics/wirerow.h"

#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace quadrix::physics;
using namespace quadrix::bench;

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const double r = 0.0005, rho = 1.7241e-8;
    double sink = 0;
    for (int wires : {7, 30, 60, 100})
        for (double diameters : {1.1, 1.5, 3.0}) {
            WireRow row{{}, r};
            for (int k = 0; k < wires; ++k)
                row.positions.push_back(k * diameters * 2 * r);
            std::vector<double> times;
            int orders = 0;
            for (int i = 0; i < runs; ++i) {
                const double start = ThreadCpuMs();
                const RowModel model(row);
                const std::vector<double> corr = model.PotentialCorrection();
                for (double f : {50e3, 1.6e6}) {
                    const std::vector<double> p = model.ProximityFactors(std::vector<double>(wires, 1.0), f, rho);
                    sink += p[0];
                }
                times.push_back(ThreadCpuMs() - start);
                sink += corr[1];
                orders = model.Orders();
            }
            std::sort(times.begin(), times.end());
            std::printf("%3d %4.1f cpu %9.1f %9.1f %9.1f orders %d\n", wires, diameters, times[times.size() / 2],
                        times.front(), times.back(), orders);
            std::fflush(stdout);
        }
    return sink == 12345.678 ? 1 : 0;
}
