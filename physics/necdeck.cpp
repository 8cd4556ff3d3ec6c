// SPDX-License-Identifier: GPL-3.0-or-later
// The NEC-2 deck writer. Card formats after G. J. Burke and A. J. Poggio,
// "Numerical Electromagnetics Code (NEC) — Method of Moments", Part III:
// User's Guide, Lawrence Livermore National Laboratory, 1981.
#include "necdeck.h"

#include "vec3.h"

#include "calc/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quadrix::physics {

namespace {

// Locale-free scientific notation with `digits` after the point.
std::string Sci(double value, int digits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

std::string Coordinate(double metres) { return FormatFixed(metres, 7); }

constexpr double kMaxNecCoordinateM = 1e6;

} // namespace

NecSegmentation NecSegmentsFor(const LoopGeometry &loop, int segmentsPerSide)
{
    NecSegmentation s;
    const double r = loop.wireDiameterM / 2;
    const double side = std::hypot(loop.edgeM, loop.spacingM / 4);
    // NEC-2 needs segments not much longer than the distance of the turns
    // for its resonance to settle: the example's moves from 3.83 to 3.68
    // and 3.65 MHz with 20, 40 and 80 segments per side (19 mm segments
    // against 5 mm spacing at 40), a loop of 6 turns with 2 mm spacing
    // (model 4.92 MHz) from 5.88 to 5.20 MHz with 20 and 40. So: segments
    // at most 4 spacings long, in steps of 10 per side, at least 20, at
    // most 80 and at most about 1200 segments in all (minutes of nec2c;
    // down to 10 per side for many turns), never shorter than 4 radii.
    // Counts are worked out in floating point and bounded before they are
    // made whole numbers, so that no geometry overflows them.
    const auto bounded = [](double value, double low, double high) {
        return static_cast<int>(std::isnan(value) ? low : std::clamp(value, low, high));
    };
    if (segmentsPerSide > 0) {
        s.perSide = segmentsPerSide;
    } else {
        const int wanted = std::max(20, 10 * bounded(std::ceil(side / (4 * loop.spacingM) / 10), 0, 8));
        const int affordable = std::max(10, 1200 / (4 * std::max(loop.turns, 1)));
        s.perSide = std::min({wanted, affordable, 80, std::max(1, bounded(std::floor(side / (4 * r)), 0, 80))});
    }
    // The closing wire: segments about as long as the sides' and not
    // shorter than 2 radii, an odd count so that one lies in the middle.
    const double closing = loop.turns * loop.spacingM;
    const double target = side / s.perSide;
    int n = std::max(1, bounded(std::round(closing / target), 1, 1000));
    while (n > 1 && closing / n < 2 * r)
        --n;
    if (n % 2 == 0)
        n = n > 1 ? n - 1 : 1;
    s.closing = n;
    return s;
}

std::string NecDeck(const RefinedInputs &inputs) { return NecDeck(inputs, NecDeckOptions()); }

std::string NecDeck(const RefinedInputs &inputs, const NecDeckOptions &options, std::string *why)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = reason;
        return std::string();
    };
    const LoopGeometry &loop = inputs.loop;
    if (!ModelTakes(loop))
        return refuse("the refined model does not take this loop");
    // Coordinates are written in metres with 7 decimals; a loop of 1000 km
    // is no antenna NEC-2 could solve, and its numbers would not fit.
    if (!(loop.edgeM <= kMaxNecCoordinateM && loop.turns * loop.spacingM <= kMaxNecCoordinateM))
        return refuse("the loop is too large for an NEC-2 deck (over 1e6 m)");
    const NecSegmentation seg = NecSegmentsFor(loop, options.segmentsPerSide);
    const std::vector<Point3> corners = HelixCorners(loop);
    const double r = loop.wireDiameterM / 2;

    double start = options.startHz, stop = options.stopHz;
    if (!(start > 0) || !(stop > start)) {
        const LoopModel model(loop);
        const double low = model.ResonanceHz(inputs.cmaxPF * 1e-12);
        const double high = model.ResonanceHz(inputs.cminPF * 1e-12);
        if (std::isfinite(low) && std::isfinite(high) && high > low) {
            start = 0.9 * low;
            stop = 1.1 * high;
        } else {
            const double sr = model.SelfResonanceHz();
            start = 0.5 * sr;
            stop = 1.5 * sr;
        }
    }
    const int steps = options.steps > 1 ? options.steps : 41;
    const double ratio = std::pow(stop / start, 1.0 / (steps - 1));
    // The sweep's fields: a start of at least 1 Hz (its MHz figure has 6
    // decimals) and a finite step above 1.
    if (!std::isfinite(start) || !std::isfinite(stop) || !(start >= 1) || !std::isfinite(ratio) || !(ratio > 1))
        return refuse("the loop's frequencies cannot be written as an NEC-2 sweep (below 1 Hz or not finite)");

    const int sides = 4 * loop.turns;
    std::string d;
    d += "CM Square multi-turn loop (Quadrix): " + std::to_string(loop.turns) + " turns, edge " +
         FormatFixed(loop.edgeM, 4) + " m, spacing " + FormatFixed(loop.spacingM * 1000, 3) + " mm, wire " +
         FormatFixed(loop.wireDiameterM * 1000, 3) + " mm\n";
    d += "CM A square helix (each side rises a quarter of the spacing), tags 1-" + std::to_string(sides) +
         " in winding order;\n";
    d += "CM tag " + std::to_string(sides + 1) +
         ": the straight closing wire between the terminals, source on its middle segment\n";
    d += "CM (put the tuning capacitor there). Bare copper (LD 5), free space, no ground.\n";
    d += "CM Segments: " + std::to_string(seg.perSide) + " per side, " + std::to_string(seg.closing) +
         " on the closing wire. NEC-2's resonances settle only with\n";
    d += "CM segments at most about 4 turn spacings long";
    const double segmentToSpacing = std::hypot(loop.edgeM, loop.spacingM / 4) / seg.perSide / loop.spacingM;
    if (segmentToSpacing > 4.5)
        d += "; here they are " + FormatFixed(segmentToSpacing, 1) +
             " spacings long, so\nCM the resonances come out too high: use more segments if the solver allows";
    d += ".\n";
    d += "CM NEC-2 is unreliable for such small loops at low frequency (segments below about\n";
    d += "CM 5e-5 wavelength); its LD 5 loss ignores the proximity effect of the turns.\n";
    d += "CE\n";
    for (int i = 0; i < sides; ++i) {
        const Point3 &a = corners[static_cast<size_t>(i)], &b = corners[static_cast<size_t>(i) + 1];
        d += "GW " + std::to_string(i + 1) + " " + std::to_string(seg.perSide) + " " + Coordinate(a.x) + " " +
             Coordinate(a.y) + " " + Coordinate(a.z) + " " + Coordinate(b.x) + " " + Coordinate(b.y) + " " +
             Coordinate(b.z) + " " + Sci(r, 6) + "\n";
    }
    const Point3 &a = corners.back(), &b = corners.front();
    d += "GW " + std::to_string(sides + 1) + " " + std::to_string(seg.closing) + " " + Coordinate(a.x) + " " +
         Coordinate(a.y) + " " + Coordinate(a.z) + " " + Coordinate(b.x) + " " + Coordinate(b.y) + " " +
         Coordinate(b.z) + " " + Sci(r, 6) + "\n";
    d += "GE 0\n";
    d += "LD 5 0 0 0 " + Sci(1 / kCopperResistivity, 6) + "\n";
    d += "EX 0 " + std::to_string(sides + 1) + " " + std::to_string(seg.closing / 2 + 1) + " 0 1 0\n";
    d += "FR 1 " + std::to_string(steps) + " 0 0 " + FormatFixed(start / 1e6, 6) + " " + FormatFixed(ratio, 9) + "\n";
    d += "XQ\n";
    d += "EN\n";
    return d;
}

} // namespace quadrix::physics
