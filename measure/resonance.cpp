// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/resonance.h"

#include <cmath>
#include <limits>

namespace quadrix::measure {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Conductance and susceptance of a point.
double Conductance(const ImpedancePoint &p)
{
    return p.resistanceOhm / (p.resistanceOhm * p.resistanceOhm + p.reactanceOhm * p.reactanceOhm);
}
double Susceptance(const ImpedancePoint &p)
{
    return -p.reactanceOhm / (p.resistanceOhm * p.resistanceOhm + p.reactanceOhm * p.reactanceOhm);
}

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// The frequency on one side of the resonance (step −1 or +1 from index
// `from`) where value(point) first reaches `limit`, taken linearly between
// samples; NaN when the sweep ends first.
template <typename Value>
double Crossing(const std::vector<ImpedancePoint> &points, std::size_t from, int step, double f0, double atF0,
                double limit, Value value)
{
    double fPrev = f0;
    double vPrev = atF0;
    for (std::size_t i = from; i < points.size(); i += static_cast<std::size_t>(step)) {
        const double v = value(points[i]);
        if (v >= limit) {
            const double t = v == vPrev ? 0 : (limit - vPrev) / (v - vPrev);
            return Lerp(fPrev, points[i].frequencyHz, t);
        }
        fPrev = points[i].frequencyHz;
        vPrev = v;
        if (i == 0 && step < 0)
            break;
    }
    return kNaN;
}

} // namespace

std::vector<Resonance> FindResonances(const std::vector<ImpedancePoint> &points)
{
    std::vector<Resonance> found;
    // Samples with a reactance of exactly zero take no side: the sign
    // change is looked for between the nearest samples that have one.
    std::size_t previous = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].reactanceOhm;
        if (x == 0 || !std::isfinite(x))
            continue;
        if (previous == points.size() || (points[previous].reactanceOhm > 0) == (x > 0)) {
            previous = i;
            continue;
        }
        const ImpedancePoint &lo = points[previous];
        const ImpedancePoint &hi = points[i];
        const std::size_t below = previous;
        const std::size_t above = i;
        previous = i;
        const double df = hi.frequencyHz - lo.frequencyHz;

        Resonance r;
        r.kind = lo.reactanceOhm > 0 ? ResonanceKind::Parallel : ResonanceKind::Series;
        double t = 0;
        if (r.kind == ResonanceKind::Parallel) {
            const double b0 = Susceptance(lo), b1 = Susceptance(hi);
            t = -b0 / (b1 - b0);
            r.frequencyHz = Lerp(lo.frequencyHz, hi.frequencyHz, t);
            const double g = Lerp(Conductance(lo), Conductance(hi), t);
            r.resistanceOhm = 1 / g;
            r.qSlope = r.frequencyHz / (2 * g) * (b1 - b0) / df;
            // |Z| falls by √2: |Y|² rises to twice G².
            const auto y2 = [](const ImpedancePoint &p) {
                const double gg = Conductance(p), bb = Susceptance(p);
                return gg * gg + bb * bb;
            };
            const double limit = 2 * g * g;
            const double f1 = Crossing(points, below, -1, r.frequencyHz, g * g, limit, y2);
            const double f2 = Crossing(points, above, +1, r.frequencyHz, g * g, limit, y2);
            r.qBandwidth = r.frequencyHz / (f2 - f1);
        } else {
            t = -lo.reactanceOhm / (hi.reactanceOhm - lo.reactanceOhm);
            r.frequencyHz = Lerp(lo.frequencyHz, hi.frequencyHz, t);
            const double resistance = Lerp(lo.resistanceOhm, hi.resistanceOhm, t);
            r.resistanceOhm = resistance;
            r.qSlope = r.frequencyHz / (2 * resistance) * (hi.reactanceOhm - lo.reactanceOhm) / df;
            // |Z| rises by √2: |Z|² to twice R².
            const auto z2 = [](const ImpedancePoint &p) {
                return p.resistanceOhm * p.resistanceOhm + p.reactanceOhm * p.reactanceOhm;
            };
            const double limit = 2 * resistance * resistance;
            const double r2 = resistance * resistance;
            const double f1 = Crossing(points, below, -1, r.frequencyHz, r2, limit, z2);
            const double f2 = Crossing(points, above, +1, r.frequencyHz, r2, limit, z2);
            r.qBandwidth = r.frequencyHz / (f2 - f1);
        }
        if (!std::isfinite(r.resistanceOhm) || !(r.resistanceOhm > 0)) {
            // A loss below what the measurement resolves: a near-lossless
            // reflection read as |S11| at or just over 1. Neither its
            // resistance nor its Q is known, only where it resonates.
            r.resistanceOhm = kNaN;
            r.qBandwidth = kNaN;
            r.qSlope = kNaN;
        }
        if (!std::isfinite(r.qBandwidth) || !(r.qBandwidth > 0))
            r.qBandwidth = kNaN;
        if (!std::isfinite(r.qSlope) || !(r.qSlope > 0))
            r.qSlope = kNaN;
        r.qFrom = std::isnan(r.qBandwidth) ? QSource::Slope : QSource::Bandwidth;
        r.q = r.qFrom == QSource::Bandwidth ? r.qBandwidth : r.qSlope;
        found.push_back(r);
    }
    return found;
}

const char *KindName(ResonanceKind kind) { return kind == ResonanceKind::Parallel ? "parallel" : "series"; }

const char *QSourceName(QSource source) { return source == QSource::Bandwidth ? "bandwidth" : "slope"; }

} // namespace quadrix::measure
