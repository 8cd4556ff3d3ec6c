// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/search.h"

#include "design/designtext.h"
#include "design/screen.h"

#include "calc/fields.h"
#include "calc/loopcalc.h"
#include "calc/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>

namespace quadrix::design
{

namespace
{

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;
// Spacings tried, in wire diameters.
constexpr double kSpacingRatios[] = {1.5, 2, 3, 5, 8};
// Where the inductance is aimed between the least and the most the band
// allows, on a log scale: near the top (a larger loop, more signal) with room
// for the closed forms' error and the edge's rounding.
constexpr double kAim = 0.8;
// The opening loop is aimed at the middle instead: the closed forms may then
// be off by about half the range either way and it still covers.
constexpr double kOpeningAim = 0.5;
// Its spacing, in wire diameters: the turns far enough apart for a good Q,
// close enough that the loop stays small and quick to figure.
constexpr double kOpeningRatio = 3;
// And its self-resonance by the closed forms this much above the least.
constexpr double kOpeningSelfMargin = 1.1;
constexpr double kEdgeStepCm = 0.5;
constexpr double kMinEdgeCm = 2;
// Covering designs of one wire and spacing kept at most: the table then
// shows different wires and spacings rather than one loop with a turn more
// or less.
constexpr int kPerFamily = 2;
// The search ends once `top` designs cover and the next loop's signal by the
// closed forms is under this share of the last one kept (the closed forms'
// error, once corrected, is a few per cent).
constexpr double kStopShare = 0.9;
// Loops figured side by side: a fixed number, so that the designs found do
// not depend on how many threads figure them.
constexpr size_t kBatch = 2;
// With nothing covering, the nearest loops figured to say why.
constexpr int kNearest = 4;

bool Finite(double x)
{
    return std::isfinite(x);
}

// The inductance range (H) the band allows with `parallelPF` in parallel.
std::pair<double, double> InductanceRange(const Request &r, double parallelPF)
{
    const double wLo = 2 * kPi * TargetLoKHz(r) * 1e3, wHi = 2 * kPi * TargetHiKHz(r) * 1e3;
    return {1 / (wLo * wLo * (r.cmaxPF + parallelPF) * 1e-12), 1 / (wHi * wHi * (r.cminPF + parallelPF) * 1e-12)};
}

// The closed forms' corrections learnt from the refined model, per wire and
// spacing.
struct Calibration {
    double inductance = 1;
    double capacitance = 1;
};

struct Candidate {
    Geometry geometry;
    double score = 0; // the ranking's figure by the closed forms
    double miss = 0;  // how far the band is missed when the closed forms say it cannot be covered (0: it can)
};

double Score(const Geometry &g, double inductanceH, const Request &r)
{
    const auto signal = [&](double kHz) {
        const double f = kHz * 1e3;
        const double q = 2 * kPi * f * inductanceH / (ScreenLossOhm(g, f) + RadiationOhm(g, f));
        return SignalM(g, q, f);
    };
    switch (r.ranking) {
    case Ranking::SignalMid:
        return signal(MidBandKHz(r));
    case Ranking::SignalLeast:
        return std::min({signal(r.bandLoKHz), signal(MidBandKHz(r)), signal(r.bandHiKHz)});
    case Ranking::ShortestWire:
        return -WireLengthM(g);
    case Ranking::SmallestEdge:
        return -g.edgeCm;
    }
    return 0;
}

double Score(const Design &d, Ranking ranking)
{
    switch (ranking) {
    case Ranking::SignalMid:
        return d.signalMidM;
    case Ranking::SignalLeast:
        return d.signalLeastM;
    case Ranking::ShortestWire:
        return -d.refined.wireLengthM;
    case Ranking::SmallestEdge:
        return -d.geometry.edgeCm;
    }
    return 0;
}

// Sizes the edge of a loop of given turns, wire and spacing: the closed-form
// inductance (times the calibration) aimed kAim of the way up the range the
// band allows with the loop's own capacitance (times its calibration) and
// the stray in parallel.
enum class Sized { Fits, TooLittle, TooMuch };
Sized SizeEdgeFor(Geometry &g, const Request &r, const Calibration &cal, double *miss, double aimShare = kAim)
{
    const double minEdge = std::max(kMinEdgeCm, physics::kMinEdgeInDiameters * g.wireMm / 10);
    if (minEdge > r.maxEdgeCm)
        return Sized::TooMuch;
    // h(a) = ln L(a) − ln L_aim(a): L grows with the edge, L_aim falls (more
    // capacitance of its own), so h rises and has one root.
    const auto aim = [&](double edge, double *missOut) {
        Geometry t = g;
        t.edgeCm = edge;
        const auto [lo, hi] = InductanceRange(r, r.strayPF + cal.capacitance * ScreenSelfCapacitancePF(t));
        if (missOut)
            *missOut = lo > hi ? std::log(lo / hi) : 0;
        const double target = lo > hi ? std::sqrt(lo * hi) : std::exp(std::log(lo) + aimShare * std::log(hi / lo));
        return std::log(cal.inductance * ScreenInductanceH(t)) - std::log(target);
    };
    // h is smooth in ln a: regula falsi (the Illinois variant) settles it in
    // a few steps, well within the edge's rounding.
    double a = std::log(minEdge), b = std::log(r.maxEdgeCm);
    double ha = aim(std::exp(a), nullptr), hb = aim(std::exp(b), nullptr);
    if (ha > 0)
        return Sized::TooMuch; // the least edge already has too much inductance
    if (hb < 0)
        return Sized::TooLittle;
    double root = a;
    int side = 0;
    for (int i = 0; i < 30 && b - a > 1e-4; ++i) {
        root = (a * hb - b * ha) / (hb - ha);
        const double h = aim(std::exp(root), nullptr);
        if (h == 0)
            break;
        if (h < 0) {
            a = root;
            ha = h;
            if (side == -1)
                hb /= 2;
            side = -1;
        } else {
            b = root;
            hb = h;
            if (side == 1)
                ha /= 2;
            side = 1;
        }
    }
    double edge = std::round(std::exp(root) / kEdgeStepCm) * kEdgeStepCm;
    edge = std::clamp(edge, std::ceil(minEdge / kEdgeStepCm) * kEdgeStepCm, r.maxEdgeCm);
    g.edgeCm = edge;
    aim(edge, miss);
    return ModelTakes(g) ? Sized::Fits : Sized::TooLittle;
}

// The same; false when no edge within the limits comes near.
bool SizeEdge(Geometry &g, const Request &r, const Calibration &cal, double *miss)
{
    return SizeEdgeFor(g, r, cal, miss) == Sized::Fits;
}

// The loops of one wire and spacing by the closed forms, each number of
// turns with its edge sized (aimed `aimShare` of the way up the range).
void ScreenFamily(const Request &r, double d, double ratio, double aimShare, std::vector<Candidate> &out)
{
    const double fHiHz = r.bandHiKHz * 1e3;
    const double s = std::ceil(d * ratio * 10 - 1e-9) / 10; // tenths of a millimetre
    for (int n = 1; n <= physics::kMaxTurns; ++n) {
        Candidate c;
        c.geometry = {n, 0, s, d};
        const Sized sized = SizeEdgeFor(c.geometry, r, Calibration(), &c.miss, aimShare);
        if (sized == Sized::TooMuch)
            break; // more turns only bring more
        if (sized != Sized::Fits)
            continue;
        const Geometry &g = c.geometry;
        if (WireLengthM(g) > r.maxWireM)
            continue;
        const double l = ScreenInductanceH(g);
        const double self = 1 / (2 * kPi * std::sqrt(l * ScreenSelfCapacitancePF(g) * 1e-12));
        if (self < r.selfResonanceRatio * fHiHz)
            c.miss += std::log(r.selfResonanceRatio * fHiHz / self);
        c.score = Score(g, l, r);
        out.push_back(c);
    }
}

// Best first; those the closed forms say cannot cover the band come last,
// nearest first.
void Rank(std::vector<Candidate> &candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if ((a.miss > 0) != (b.miss > 0))
            return a.miss <= 0;
        return a.miss > 0 ? a.miss < b.miss : a.score > b.score;
    });
}

// The candidates by the closed forms, ranked; empty when cancelled.
std::vector<Candidate> Screen(const Request &r, const std::atomic<bool> *cancel)
{
    std::vector<Candidate> out;
    for (double d : r.wiresMm)
        for (double ratio : kSpacingRatios) {
            if (cancel && cancel->load())
                return {};
            ScreenFamily(r, d, ratio, kAim, out);
        }
    Rank(out);
    return out;
}

// The opening loop, figured while the screen runs so that a first design
// shows at once: the thickest wire (the least loss), turns kOpeningRatio
// diameters apart, the edge aimed at the middle of the range; of those the
// best by the closed forms. None when no such loop fits.
std::optional<Geometry> Opening(const Request &r)
{
    if (r.wiresMm.empty())
        return std::nullopt;
    std::vector<Candidate> family;
    ScreenFamily(r, *std::max_element(r.wiresMm.begin(), r.wiresMm.end()), kOpeningRatio, kOpeningAim, family);
    // Self-resonance is what most often decides near the band's top; the
    // closed forms put it a few per cent high.
    const double least = kOpeningSelfMargin * r.selfResonanceRatio * r.bandHiKHz * 1e3;
    const auto far = [&](const Candidate &c) {
        const Geometry &g = c.geometry;
        return c.miss <= 0 &&
               1 / (2 * kPi * std::sqrt(ScreenInductanceH(g) * ScreenSelfCapacitancePF(g) * 1e-12)) >= least;
    };
    family.erase(std::remove_if(family.begin(), family.end(), [&](const Candidate &c) { return !far(c); }),
                 family.end());
    if (family.empty())
        return std::nullopt;
    Rank(family);
    return family.front().geometry;
}

// How far a refined design is from covering (0 when it covers): the log
// shortfalls at both ends and of the self-resonance, summed.
double Miss(const Design &d, const Request &r)
{
    if (!Finite(d.CoveredLoKHz()) || !Finite(d.CoveredHiKHz()))
        return std::numeric_limits<double>::infinity();
    double miss = 0;
    miss += std::max(0.0, std::log(d.CoveredLoKHz() / TargetLoKHz(r)));
    miss += std::max(0.0, std::log(TargetHiKHz(r) / d.CoveredHiKHz()));
    const double self = d.refined.selfResonanceKHz;
    miss += Finite(self) ? std::max(0.0, std::log(r.selfResonanceRatio * r.bandHiKHz / self)) : 1;
    return miss;
}

std::pair<double, double> CalcRange(const Geometry &g, double cmaxPF, double cminPF)
{
    MemoryLoopForm form;
    const std::vector<std::string> texts = InputTexts(g, cmaxPF, cminPF);
    for (size_t i = 0; i < texts.size(); ++i)
        form.SetText(kInputFields[i], texts[i]);
    CalcInductance(form);
    const double lo = CalcFrequency(form, true), hi = CalcFrequency(form, false);
    return {lo > 0 && Finite(lo) ? lo / 1000 : kNaN, hi > 0 && Finite(hi) ? hi / 1000 : kNaN};
}

} // namespace

std::string CheckRequest(const Request &r)
{
    const auto positive = [](double x) { return Finite(x) && x > 0; };
    if (!positive(r.bandLoKHz) || !positive(r.bandHiKHz) || !(r.bandHiKHz > r.bandLoKHz))
        return "The band must be two positive frequencies, the lowest first.";
    if (!positive(r.cminPF) || !positive(r.cmaxPF) || !(r.cmaxPF > r.cminPF))
        return "The capacitor must be two positive capacitances, the lowest first.";
    if (!Finite(r.strayPF) || r.strayPF < 0)
        return "The stray capacitance must be zero or positive.";
    if (!positive(r.maxEdgeCm) || r.maxEdgeCm > 1000)
        return "The largest edge must be above 0 and at most 1000 cm.";
    if (r.wiresMm.empty())
        return "At least one wire must be chosen.";
    for (double d : r.wiresMm)
        if (!positive(d) || d > 20)
            return "A wire diameter must be above 0 and at most 20 mm.";
    if (!positive(r.maxWireM))
        return "The longest wire must be a positive length.";
    if (!Finite(r.marginPct) || r.marginPct < 0 || r.marginPct >= 50)
        return "The margin must be from 0 to under 50 %.";
    if (!Finite(r.selfResonanceRatio) || r.selfResonanceRatio < 1)
        return "The self-resonance ratio must be at least 1.";
    if (r.top < 1 || r.top > kMaxTop)
        return "The number of designs must be from 1 to " + std::to_string(kMaxTop) + ".";
    if (r.maxEvaluations < 1)
        return "At least one loop must be figured.";
    return std::string();
}

double TargetLoKHz(const Request &r)
{
    return r.bandLoKHz * (1 - r.marginPct / 100);
}
double TargetHiKHz(const Request &r)
{
    return r.bandHiKHz * (1 + r.marginPct / 100);
}
double MidBandKHz(const Request &r)
{
    return std::sqrt(r.bandLoKHz * r.bandHiKHz);
}

double MaxParallelPF(const Request &r)
{
    const double ratio = TargetHiKHz(r) / TargetLoKHz(r);
    const double k = ratio * ratio;
    return (r.cmaxPF - k * r.cminPF) / (k - 1);
}

Design Evaluate(const Geometry &geometry, const Request &request)
{
    const RefinedLoop loop(geometry);
    return Evaluate(geometry, loop, request);
}

Design Evaluate(const Geometry &g, const RefinedLoop &loop, const Request &r)
{
    Design d;
    d.geometry = g;
    d.gauge = GaugeName(g.wireMm);
    d.refined = loop.Figures(r.cmaxPF, r.cminPF, r.strayPF);
    const double lo = r.bandLoKHz * 1e3, mid = MidBandKHz(r) * 1e3, hi = r.bandHiKHz * 1e3;
    d.qLo = loop.QAt(lo);
    d.qMid = loop.QAt(mid);
    d.qHi = loop.QAt(hi);
    d.bandwidthMidKHz = mid / 1e3 / d.qMid;
    d.signalMidM = SignalM(g, d.qMid, mid);
    d.signalLeastM = std::min({SignalM(g, d.qLo, lo), d.signalMidM, SignalM(g, d.qHi, hi)});
    d.covers = Miss(d, r) == 0;
    std::tie(d.calcLoKHz, d.calcHiKHz) = CalcRange(g, r.cmaxPF, r.cminPF);
    return d;
}

bool RanksBefore(const Design &a, const Design &b, Ranking ranking)
{
    const double x = Score(a, ranking), y = Score(b, ranking);
    if (x != y)
        return x > y;
    // Ties (same length or edge): more signal first.
    return a.signalMidM > b.signalMidM;
}

Outcome Search(const Request &r, const Observer &observer)
{
    Outcome out;
    out.invalid = CheckRequest(r);
    if (!out.invalid.empty()) {
        out.shortfall = Shortfall::Invalid;
        return out;
    }
    const double parallel = MaxParallelPF(r);
    if (!(parallel > 0)) {
        out.shortfall = Shortfall::CapacitorRatio;
        return out;
    }
    const auto cancelled = [&] { return observer.cancel && observer.cancel->load(); };
    // At most: the opening loop, then twice the candidates (each may be
    // tried again with the corrections); the bound is known once the
    // screen is done.
    int budget = r.maxEvaluations;
    const bool bySignal = r.ranking == Ranking::SignalMid || r.ranking == Ranking::SignalLeast;
    std::map<std::pair<double, double>, Calibration> calibrations;
    std::map<std::pair<double, double>, int> perFamily; // covering designs of each wire and spacing
    std::vector<Design> covering, missing;
    std::vector<std::tuple<int, double, double, double>> seen; // turns, spacing, wire, edge
    std::vector<std::pair<size_t, Geometry>> retries;          // candidate, resized loop
    std::vector<Candidate> candidates;
    const auto report = [&] {
        if (observer.progress)
            observer.progress(out.evaluations, budget);
    };
    // One loop figured: what the closed forms got wrong is kept for the
    // later loops of its wire and spacing, a covering design is reported at
    // once. `index` is its candidate, or none for the opening loop.
    const auto consider = [&](std::optional<size_t> index, const Geometry &g, const RefinedLoop &loop,
                              const Design &d) {
        ++out.evaluations;
        const std::pair<double, double> key{g.wireMm, g.spacingMm};
        if (!loop.Valid()) {
            report();
            return;
        }
        Calibration cal;
        cal.inductance = loop.InductanceH(MidBandKHz(r) * 1e3) / ScreenInductanceH(g);
        cal.capacitance = loop.SelfCapacitancePF() / ScreenSelfCapacitancePF(g);
        if (Finite(cal.inductance) && Finite(cal.capacitance) && cal.capacitance > 0)
            calibrations[key] = cal;
        report();
        if (d.covers) {
            if (perFamily[key] >= kPerFamily)
                return;
            ++perFamily[key];
            covering.push_back(d);
            std::stable_sort(covering.begin(), covering.end(),
                             [&](const Design &a, const Design &b) { return RanksBefore(a, b, r.ranking); });
            if (observer.found)
                observer.found(d);
            return;
        }
        missing.push_back(d);
        if (!index)
            return;
        // Missed: once more with the corrections, when they move the edge.
        const Candidate &c = candidates[*index];
        Geometry again = c.geometry;
        double miss = 0;
        if (g.edgeCm == c.geometry.edgeCm && calibrations.count(key) &&
            SizeEdge(again, r, calibrations[key], &miss) && again.edgeCm != g.edgeCm)
            retries.emplace_back(*index, again);
    };
    const auto figure = [&](const Geometry &g, std::unique_ptr<RefinedLoop> &loop, Design &d) {
        loop = std::make_unique<RefinedLoop>(g);
        if (loop->Valid())
            d = Evaluate(g, *loop, r);
    };
    report();
    if (cancelled()) {
        out.shortfall = Shortfall::Cancelled;
        return out;
    }
    // The opening loop on this thread while the screen runs on another: the
    // first design is shown before the screen ends. The screen does not
    // depend on it, so the outcome is the same with one thread.
    if (const std::optional<Geometry> opening = Opening(r)) {
        seen.emplace_back(opening->turns, opening->spacingMm, opening->wireMm, opening->edgeCm);
        std::thread screener;
        if (r.threads >= 2)
            screener = std::thread([&] { candidates = Screen(r, observer.cancel); });
        std::unique_ptr<RefinedLoop> loop;
        Design d;
        figure(*opening, loop, d);
        consider(std::nullopt, *opening, *loop, d);
        if (screener.joinable())
            screener.join();
        else
            candidates = Screen(r, observer.cancel);
    } else {
        candidates = Screen(r, observer.cancel);
    }
    out.candidates = static_cast<int>(candidates.size());
    budget = std::min(r.maxEvaluations, out.evaluations + static_cast<int>(2 * candidates.size()));
    if (observer.screened)
        observer.screened(out.candidates);
    size_t next = 0;
    bool done = false;
    while (!done && out.evaluations < budget && !cancelled()) {
        // The next few loops, figured side by side; each uses the
        // corrections known before the batch, so the outcome does not
        // depend on which thread ends first.
        std::vector<std::pair<size_t, Geometry>> batch;
        const size_t width = kBatch;
        const auto take = [&](size_t index, const Geometry &g) {
            const auto id = std::make_tuple(g.turns, g.spacingMm, g.wireMm, g.edgeCm);
            if (std::find(seen.begin(), seen.end(), id) != seen.end())
                return;
            seen.push_back(id);
            batch.emplace_back(index, g);
        };
        while (!retries.empty() && batch.size() < width && out.evaluations + static_cast<int>(batch.size()) < budget) {
            take(retries.front().first, retries.front().second);
            retries.erase(retries.begin());
        }
        while (batch.size() < width && next < candidates.size() &&
               out.evaluations + static_cast<int>(batch.size()) < budget) {
            const Candidate &c = candidates[next];
            // Enough covering designs and the rest look worse: done.
            if (static_cast<int>(covering.size()) >= r.top) {
                const double kept = Score(covering[static_cast<size_t>(r.top) - 1], r.ranking);
                if (c.miss > 0 || (bySignal ? c.score < kStopShare * kept : c.score < kept)) {
                    done = true;
                    break;
                }
            }
            // Once some cover, loops the closed forms say miss are not
            // tried; with none covering, a few of the nearest say why.
            if (c.miss > 0 && (!covering.empty() || static_cast<int>(missing.size()) >= kNearest)) {
                done = true;
                break;
            }
            ++next;
            const std::pair<double, double> key{c.geometry.wireMm, c.geometry.spacingMm};
            if (perFamily[key] >= kPerFamily)
                continue;
            Geometry g = c.geometry;
            double miss = 0;
            const auto known = calibrations.find(key);
            if (known != calibrations.end() && !SizeEdge(g, r, known->second, &miss))
                continue;
            take(next - 1, g);
        }
        if (batch.empty()) {
            if (retries.empty() && (done || next >= candidates.size()))
                break;
            continue;
        }
        // One loop per thread; the first is taken in as soon as it is
        // figured, while the second may still be running.
        std::vector<std::unique_ptr<RefinedLoop>> loops(batch.size());
        std::vector<Design> designs(batch.size());
        std::thread helper;
        if (r.threads >= 2 && batch.size() == 2)
            helper = std::thread([&] { figure(batch[1].second, loops[1], designs[1]); });
        for (size_t i = 0; i < batch.size(); ++i) {
            if (i == 1 && helper.joinable())
                helper.join();
            else
                figure(batch[i].second, loops[i], designs[i]);
            consider(batch[i].first, batch[i].second, *loops[i], designs[i]);
        }
    }
    if (cancelled())
        out.shortfall = Shortfall::Cancelled;
    if (static_cast<int>(covering.size()) > r.top)
        covering.resize(static_cast<size_t>(r.top));
    out.designs = std::move(covering);
    if (!out.designs.empty())
        return out;
    std::stable_sort(missing.begin(), missing.end(),
                     [&](const Design &a, const Design &b) { return Miss(a, r) < Miss(b, r); });
    if (static_cast<int>(missing.size()) > r.top)
        missing.resize(static_cast<size_t>(r.top));
    out.nearest = std::move(missing);
    if (out.shortfall == Shortfall::Cancelled)
        return out;
    if (parallel <= r.strayPF)
        out.shortfall = Shortfall::Stray;
    else if (out.nearest.empty())
        out.shortfall = Shortfall::Limits;
    else {
        const Design &best = out.nearest.front();
        const bool reaches = best.CoveredLoKHz() <= TargetLoKHz(r) && best.CoveredHiKHz() >= TargetHiKHz(r);
        if (reaches)
            out.shortfall = Shortfall::SelfResonance;
        else if (best.refined.selfCapacitancePF + r.strayPF > parallel)
            out.shortfall = Shortfall::LoopCapacitance;
        else
            out.shortfall = Shortfall::Limits;
    }
    return out;
}

} // namespace quadrix::design
