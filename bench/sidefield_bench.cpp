// SPDX-License-Identifier: GPL-3.0-or-later
// sidefield_bench: what the other sides' field costs the refined model. For
// loops of 100 cm, 1 mm wire, 7 to 100 turns at 1.1, 1.5 and 3 diameters: the
// model's build, the loss at the two ends of a tuning range (300 kHz and
// 2 MHz) with the rest of the loop's field (the side's field set up when the
// loss is first asked for, its solution at each end), the side's field alone,
// and the same ends with the isolated row alone as before. CPU time of the
// thread, median of the runs.
//
//   sidefield_bench [runs]      (default 5)
// Prints one line per case: "<turns> <spacing in diameters> build <ms>
// field <ms> ends <ms> isolated <ms> ratio <(build + ends)/(build +
// isolated)>".
#include "physics/refined.h"
#include "physics/sidefield.h"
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
    const double wire = 0.001, rho = 1.7241e-8;
    double sink = 0;
    for (int turns : {7, 30, 60, 100})
        for (double diameters : {1.1, 1.5, 3.0}) {
            const LoopGeometry loop{turns, 1.0, diameters * wire, wire};
            std::vector<double> build, field, ends, isolated;
            for (int i = 0; i < runs; ++i) {
                double t = ThreadCpuMs();
                // One thread: its clock counts the whole build.
                const LoopModel model(loop, LoopModel::PiecesPerSideFor(loop.turns), 1);
                build.push_back(ThreadCpuMs() - t);
                t = ThreadCpuMs();
                sink += SideField(turns, loop.edgeM, loop.spacingM).size();
                field.push_back(ThreadCpuMs() - t);
                t = ThreadCpuMs();
                for (double f : {300e3, 2e6})
                    sink += model.ProximityFactor(f);
                ends.push_back(ThreadCpuMs() - t);
                WireRow row{{}, wire / 2};
                for (int k = 0; k < turns; ++k)
                    row.positions.push_back(k * loop.spacingM);
                const RowModel alone(row);
                t = ThreadCpuMs();
                for (double f : {300e3, 2e6})
                    sink += alone.ProximityFactors(std::vector<double>(static_cast<size_t>(turns), 1.0), f, rho)[0];
                isolated.push_back(ThreadCpuMs() - t);
            }
            const double b = Median(build), fl = Median(field), e = Median(ends), is = Median(isolated);
            std::printf("%3d %4.1f build %8.1f field %6.1f ends %7.1f isolated %6.1f ratio %5.2f\n", turns, diameters,
                        b, fl, e, is, (b + e) / (b + is));
            std::fflush(stdout);
        }
    return sink == 12345.678 ? 1 : 0;
}
