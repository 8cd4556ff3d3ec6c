// SPDX-License-Identifier: GPL-3.0-or-later
// The resonances of a measured one-port: where the reactance changes sign.
//
// Going up in frequency, a reactance that turns from inductive to capacitive
// is a parallel resonance (|Z| at a peak), one that turns from capacitive to
// inductive a series resonance (|Z| at a dip); Foster's reactance theorem
// (R. M. Foster, "A reactance theorem", Bell System Technical Journal 3,
// 1924) allows no other way for a passive port. The frequency is where the
// quantity that runs straight through the resonance is zero: the susceptance
// B = ωC − 1/(ωL) of a parallel one, the reactance X = ωL − 1/(ωC) of a
// series one, taken linearly between the two samples around it.
//
// Q comes from the −3 dB width: the frequencies on either side where |Z|
// has fallen (parallel) or risen (series) by a factor √2 from its value at
// the resonance, Q = f0 / (f2 − f1). It is cross-checked against the slope
// of the reactance (series: Q = f0/(2R)·dX/df, parallel: Q = f0/(2G)·dB/df,
// both exact for an RLC tank of constant R); the slope is used when the
// sweep does not reach both −3 dB points. A resonance whose resistance comes
// out not positive (a near-lossless reflection measured with |S11| at or just
// over 1) keeps its frequency and kind; its resistance and Q are NaN.
#pragma once

#include "measure/touchstone.h"

#include <vector>

namespace quadrix::measure {

enum class ResonanceKind { Parallel, Series };

// Where the Q came from.
enum class QSource { Bandwidth, Slope };

struct Resonance {
    ResonanceKind kind = ResonanceKind::Parallel;
    double frequencyHz = 0;
    double resistanceOhm = 0;   // R at a series resonance, 1/G at a parallel one; NaN when not > 0
    double q = 0;               // the one used: qBandwidth, or qSlope when that is NaN
    QSource qFrom = QSource::Slope;
    double qBandwidth = 0;      // NaN when the sweep misses a −3 dB point
    double qSlope = 0;
};

// The resonances in rising frequency; points as the reader gives them.
std::vector<Resonance> FindResonances(const std::vector<ImpedancePoint> &points);

// "parallel" or "series"; "bandwidth" or "slope".
const char *KindName(ResonanceKind kind);
const char *QSourceName(QSource source);

} // namespace quadrix::measure
