// SPDX-License-Identifier: GPL-3.0-or-later
// Design from a band: the loops that cover a band of frequencies with a given
// tuning capacitor, best first.
//
// How: the coverage condition (Cmax + Cp)/(Cmin + Cp) ≥ (f_hi/f_lo)², margins
// included, bounds all the capacitance in parallel (Cp: stray plus the loop's
// own) before any loop is tried. For each wire, each spacing (1.5 to 8 wire
// diameters) and each number of turns, the edge is found by bisection so
// that the closed-form inductance (screen.h) sits near the top of the range
// the band allows; loops outside the limits, too close to self-resonance or
// with too much capacitance of their own are dropped. The rest are ranked by
// the closed forms, and the refined model (model.h) then figures them best
// first: it alone decides whether a loop covers the band and what is shown.
// Each refined figure corrects the closed forms for the later loops of the
// same wire and spacing. So that a first design shows at once, one opening
// loop (the thickest wire, aimed at the middle of the range) is figured
// while the screen runs.
#pragma once

#include "design/gauges.h"
#include "design/model.h"
#include "physics/refined.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quadrix::design
{

enum class Ranking {
    SignalMid,    // the signal at mid-band, highest first (default)
    SignalLeast,  // the least signal over the band's ends and middle, highest first
    ShortestWire, // the wire length, shortest first
    SmallestEdge, // the edge, smallest first
};
inline constexpr Ranking kRankings[] = {Ranking::SignalMid, Ranking::SignalLeast, Ranking::ShortestWire,
                                        Ranking::SmallestEdge};

struct Request {
    double bandLoKHz = 0;
    double bandHiKHz = 0;
    double cmaxPF = 0;
    double cminPF = 0;
    double strayPF = 10; // wiring and receiver input, in parallel with the capacitor
    double maxEdgeCm = 100;
    std::vector<double> wiresMm = DefaultWiresMm();
    double maxWireM = 200;
    double marginPct = 3;          // at each band edge
    double selfResonanceRatio = 2; // least self-resonance over the band's top
    int top = 10;
    Ranking ranking = Ranking::SignalMid;
    int maxEvaluations = 80; // refined-model loops at most
    int threads = 2;         // 1: figure the loops one by one; 2: two at a time (the screen beside the first)
};

inline constexpr int kMaxTop = 100;

// A request that cannot be searched (a band or capacitor that is not a
// positive range, a limit out of bounds): the reason in English; empty when
// it can.
std::string CheckRequest(const Request &request);

// The band's edges with the margins: f_lo·(1 − m), f_hi·(1 + m), in kHz.
double TargetLoKHz(const Request &request);
double TargetHiKHz(const Request &request);
// Mid-band: the geometric mean of the band's edges, kHz.
double MidBandKHz(const Request &request);

// The most capacitance (pF) that may be in parallel with the capacitor, the
// stray capacitance and the loop's own together, for the capacitor to reach
// both margins; not positive when its range alone is too narrow.
double MaxParallelPF(const Request &request);

struct Design {
    Geometry geometry;
    std::string gauge;                 // "AWG 20", or empty
    physics::RefinedFigures refined;   // with the stray capacitance in parallel
    double qLo = 0, qMid = 0, qHi = 0; // at the band's lowest, middle and highest frequency
    double bandwidthMidKHz = 0;        // −3 dB at mid-band
    double signalMidM = 0;             // Q·2πNA/λ at mid-band
    double signalLeastM = 0;           // its least over the band's ends and middle
    bool covers = false;               // the band with the margins, self-resonance far enough
    // The loop calculations' "real" range for the same six inputs (kHz;
    // NaN when they give none).
    double calcLoKHz = 0, calcHiKHz = 0;

    double CoveredLoKHz() const { return refined.lowest.frequencyKHz; }
    double CoveredHiKHz() const { return refined.highest.frequencyKHz; }
};

// Figures one loop with the refined model and the loop calculations as the
// search does.
Design Evaluate(const Geometry &geometry, const Request &request);
// The same over a loop already built.
Design Evaluate(const Geometry &geometry, const RefinedLoop &loop, const Request &request);

// Whether `a` goes before `b` in the ranking.
bool RanksBefore(const Design &a, const Design &b, Ranking ranking);

enum class Shortfall {
    None,            // designs were found
    Invalid,         // the request cannot be searched (CheckRequest)
    CapacitorRatio,  // the capacitor's range alone is too narrow
    Stray,           // the stray capacitance alone uses up what may be in parallel
    LoopCapacitance, // every loop within the limits brings too much capacitance of its own
    SelfResonance,   // loops cover, but too close to their self-resonance
    Limits,          // no loop within the limits has the inductance needed
    Cancelled,
};

struct Outcome {
    std::vector<Design> designs; // covering designs, ranked, at most `top`
    std::vector<Design> nearest; // when none covers: the nearest, best first
    Shortfall shortfall = Shortfall::None;
    std::string invalid; // the reason of Shortfall::Invalid
    int candidates = 0;  // loops the closed forms kept
    int evaluations = 0; // refined-model loops built
};

struct Observer {
    std::function<void(const Design &)> found;         // each covering design as it is found
    std::function<void(int done, int total)> progress; // refined evaluations done of at most total
    std::function<void(int candidates)> screened;      // the closed-form screen is done
    const std::atomic<bool> *cancel = nullptr;
};

// Runs the search on the calling thread; bounded by request.maxEvaluations.
Outcome Search(const Request &request, const Observer &observer = {});

} // namespace quadrix::design
