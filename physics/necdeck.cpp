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

namespace {

// Segments for a straight wire of the given length: about `target` long,
// none shorter than `shortest` where that is possible; odd when asked.
int SegmentsFor(double length, double target, double shortest, bool odd)
{
    const double wanted = std::clamp(std::round(length / target), 1.0, 1000.0);
    int n = static_cast<int>(wanted);
    while (n > 1 && length / n < shortest)
        --n;
    if (odd && n % 2 == 0)
        n = n > 1 ? n - 1 : 1;
    return n;
}

// The shortest distance between the segments p0–p1 and q0–q1 (D. Eberly's
// clamped closest-point parameters; C. Ericson, "Real-Time Collision
// Detection", 2005, § 5.1.9).
double SegmentDistance(const Point3 &p0, const Point3 &p1, const Point3 &q0, const Point3 &q1)
{
    const Point3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= 0 && e <= 0)
        return Norm(r);
    if (a <= 0) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = Dot(d1, r);
        if (e <= 0) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = Dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return Norm((p0 + s * d1) - (q0 + t * d2));
}

double PointToSegment(const Point3 &x, const Point3 &a, const Point3 &b) { return SegmentDistance(x, x, a, b); }

} // namespace

NecSegmentation NecSegmentsFor(const LoopGeometry &loop, int segmentsPerSide)
{
    NecSegmentation s;
    const double r = loop.wireDiameterM / 2;
    const double pitch = ModelPitchM(loop);
    const double side = std::hypot(loop.edgeM, pitch / 4);
    const double shortest = 8 * r;  // NEC-2's thin-wire guideline
    // NEC-2 needs segments not much longer than the distance of the turns
    // for its resonance to settle: the example's moves from 3.83 to 3.68
    // and 3.65 MHz with 20, 40 and 80 segments per side (19 mm segments
    // against 5 mm spacing at 40), a loop of 6 turns with 2 mm spacing
    // (model 4.92 MHz) from 5.88 to 5.20 MHz with 20 and 40. So: segments
    // at most 4 spacings long, in steps of 10 per side, at least 20, at
    // most 80 and at most about 1200 segments in all (minutes of nec2c;
    // down to 10 per side for many turns), never shorter than 8 radii.
    // (Counts are worked out in floating point and cut to their range
    // before they become integers.)
    if (segmentsPerSide > 0) {
        s.perSide = segmentsPerSide;
    } else {
        const double wanted = std::max(20.0, 10 * std::ceil(std::min(side / (4 * pitch) / 10, 8.0)));
        const double affordable = std::max(10.0, std::floor(1200.0 / (4 * std::max(loop.turns, 1))));
        const double longEnough = std::max(1.0, std::floor(std::min(side / shortest, 80.0)));
        s.perSide = static_cast<int>(std::min({wanted, affordable, 80.0, longEnough}));
    }
    // The closure: segments about as long as the sides', none shorter than
    // 8 radii where the wire is long enough; the feed wire an odd count so
    // that the source has a middle segment.
    const double target = side / s.perSide;
    s.lead = SegmentsFor(LeadOutM(loop), target, shortest, false);
    const double feed = loop.turns * pitch;
    s.feed = SegmentsFor(feed, target, shortest, true);
    s.extendedKernel = feed / s.feed < shortest || LeadOutM(loop) / s.lead < shortest || side / s.perSide < shortest;
    return s;
}

std::string WireLayoutFault(const std::vector<StraightWire> &wires, double radius)
{
    const double touching = 2 * radius;
    auto same = [&](const Point3 &a, const Point3 &b) { return Norm(a - b) <= 1e-9 * (1 + Norm(a)); };
    auto name = [](size_t i) { return "wire " + std::to_string(i + 1); };
    for (size_t i = 0; i < wires.size(); ++i) {
        const StraightWire &u = wires[i];
        if (!(Norm(u.b - u.a) > touching))
            return name(i) + " is not longer than the wire's diameter";
        for (size_t j = i + 1; j < wires.size(); ++j) {
            const StraightWire &v = wires[j];
            // Ends they share: each wire's other end must stay clear of the
            // other wire (no folding back along it).
            const Point3 *sharedU = nullptr, *otherU = nullptr, *otherV = nullptr;
            if (same(u.a, v.a) || same(u.a, v.b))
                sharedU = &u.a, otherU = &u.b, otherV = same(u.a, v.a) ? &v.b : &v.a;
            else if (same(u.b, v.a) || same(u.b, v.b))
                sharedU = &u.b, otherU = &u.a, otherV = same(u.b, v.a) ? &v.b : &v.a;
            if (sharedU) {
                if (PointToSegment(*otherU, v.a, v.b) <= touching || PointToSegment(*otherV, u.a, u.b) <= touching)
                    return name(i) + " and " + name(j) + " fold onto each other";
                continue;
            }
            if (SegmentDistance(u.a, u.b, v.a, v.b) <= touching)
                return name(i) + " and " + name(j) + " meet other than at their ends";
        }
    }
    return std::string();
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
    if (!ModelTakes(loop)) {
        if (why)
            *why = "the refined model does not take this loop: " + InputProblemText(GeometryProblem(loop));
        return std::string();
    }
    // Coordinates are written in metres with 7 decimals; a loop of 1000 km
    // is no antenna NEC-2 could solve, and its numbers would not fit.
    if (!(loop.edgeM <= kMaxNecCoordinateM && loop.turns * loop.spacingM <= kMaxNecCoordinateM))
        return refuse("the loop is too large for an NEC-2 deck (over 1e6 m)");
    const NecSegmentation seg = NecSegmentsFor(loop, options.segmentsPerSide);
    const std::vector<StraightWire> wires = LoopWires(loop);
    const double r = loop.wireDiameterM / 2;
    if (!WireLayoutFault(wires, r).empty())
        return refuse("the deck's wires would meet other than at their ends");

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
         " in winding order.\n";
    d += "CM Closure, clear of every turn: tag " + std::to_string(sides + 1) +
         " leads from the helix's end straight out\n";
    d += "CM of the corner along the diagonal (" + FormatFixed(LeadOutM(loop) * 100, 2) + " cm); tag " +
         std::to_string(sides + 2) + ", the feed wire, runs\n";
    d += "CM parallel to the axis with the source on its middle segment (the tuning\n";
    d += "CM capacitor's place); tag " + std::to_string(sides + 3) +
         " leads back in to the helix's start. The model includes it.\n";
    d += "CM Bare copper (LD 5), free space, no ground.\n";
    d += "CM Segments: " + std::to_string(seg.perSide) + " per side, " + std::to_string(seg.lead) + " per lead, " +
         std::to_string(seg.feed) + " on the feed wire;\n";
    d += seg.extendedKernel ? "CM some are shorter than 8 wire radii, so the extended thin-wire kernel (EK) is used.\n"
                            : "CM none is shorter than 8 wire radii (NEC-2's thin-wire guideline).\n";
    d += "CM NEC-2's resonances settle only with segments at most about 4 turn spacings long";
    const double segmentToSpacing = std::hypot(loop.edgeM, ModelPitchM(loop) / 4) / seg.perSide / ModelPitchM(loop);
    if (loop.turns > 1 && segmentToSpacing > 4.5)
        d += "; here they are " + FormatFixed(segmentToSpacing, 1) +
             " spacings long, so\nCM the resonances come out too high: use more segments if the solver allows";
    d += ".\n";
    d += "CM NEC-2 is unreliable for such small loops at low frequency (segments below about\n";
    d += "CM 5e-5 wavelength); its LD 5 loss ignores the proximity effect of the turns.\n";
    d += "CE\n";
    for (size_t i = 0; i < wires.size(); ++i) {
        const Point3 &a = wires[i].a, &b = wires[i].b;
        const int segments = i < static_cast<size_t>(sides) ? seg.perSide
                             : i == static_cast<size_t>(sides) + 1 ? seg.feed
                                                                     : seg.lead;
        d += "GW " + std::to_string(i + 1) + " " + std::to_string(segments) + " " + Coordinate(a.x) + " " +
             Coordinate(a.y) + " " + Coordinate(a.z) + " " + Coordinate(b.x) + " " + Coordinate(b.y) + " " +
             Coordinate(b.z) + " " + Sci(r, 6) + "\n";
    }
    d += "GE 0\n";
    if (seg.extendedKernel)
        d += "EK 0\n";
    d += "LD 5 0 0 0 " + Sci(1 / kCopperResistivity, 6) + "\n";
    d += "EX 0 " + std::to_string(sides + 2) + " " + std::to_string(seg.feed / 2 + 1) + " 0 1 0\n";
    d += "FR 1 " + std::to_string(steps) + " 0 0 " + FormatFixed(start / 1e6, 6) + " " + FormatFixed(ratio, 9) + "\n";
    d += "XQ\n";
    d += "EN\n";
    return d;
}

} // namespace quadrix::physics
