// SPDX-License-Identifier: GPL-3.0-or-later
// Resonances of tanks of known L, C and R, from files in every format: the
// frequency within 0.1 % and the Q within 3 % of the tank's.
#include "measure/resonance.h"
#include "tankfiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quadrix::measure {
namespace {

using test::FileFormat;
using test::Tank;
using test::TankFile;

std::vector<Resonance> FromFile(const Tank &tank, const FileFormat &ff, double from, double to, int count)
{
    const TouchstoneResult r = ReadTouchstone(TankFile(tank, ff, from, to, count));
    EXPECT_TRUE(r.ok) << r.line << ": " << r.problem;
    return FindResonances(r.points);
}

TEST(Resonance, TanksInEveryFormat)
{
    const struct {
        Tank tank;
        ResonanceKind kind;
    } tanks[] = {
        {{true, 10e-6, 100e-12, 1}, ResonanceKind::Parallel},     // a loop at 5 MHz, Q 314
        {{true, 200e-6, 400e-12, 20}, ResonanceKind::Parallel},   // a loop at 560 kHz, Q 35
        {{false, 2e-6, 50e-12, 5}, ResonanceKind::Series},        // Q 40
        {{false, 100e-6, 1e-9, 0.5}, ResonanceKind::Series},      // Q 632
    };
    for (const auto &c : tanks) {
        const double f0 = c.tank.ResonanceHz();
        const double span = 8 / c.tank.Q();  // ±4 bandwidths
        for (const char *unit : {"HZ", "MHZ"}) {
            for (char parameter : {'S', 'Y', 'Z'}) {
                for (const char *format : {"MA", "DB", "RI"}) {
                    for (int version : {1, 2}) {
                        SCOPED_TRACE(std::string(unit) + " " + parameter + " " + format + " v" +
                                     std::to_string(version) + " Q " + std::to_string(c.tank.Q()));
                        const auto found = FromFile(c.tank, {unit, parameter, format, version, 50},
                                                    f0 * (1 - span), f0 * (1 + span), 201);
                        ASSERT_EQ(found.size(), 1u);
                        const Resonance &r = found[0];
                        EXPECT_EQ(r.kind, c.kind);
                        EXPECT_NEAR(r.frequencyHz, f0, 1e-3 * f0);
                        EXPECT_EQ(r.qFrom, QSource::Bandwidth);
                        EXPECT_NEAR(r.q, c.tank.Q(), 0.03 * c.tank.Q());
                        EXPECT_NEAR(r.qSlope, c.tank.Q(), 0.03 * c.tank.Q());
                        // A series tank shows its R, a parallel one R·Q².
                        const double q = c.tank.Q();
                        const double resistance = c.kind == ResonanceKind::Series ? c.tank.resistanceOhm
                                                                                  : c.tank.resistanceOhm * q * q;
                        EXPECT_NEAR(r.resistanceOhm, resistance, 0.03 * resistance);
                    }
                }
            }
        }
    }
}

TEST(Resonance, ANarrowSweepFallsBackOnTheSlope)
{
    const Tank tank{true, 10e-6, 100e-12, 1};
    const double f0 = tank.ResonanceHz();
    const auto found = FromFile(tank, {}, f0 * 0.999, f0 * 1.001, 11);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].qFrom, QSource::Slope);
    EXPECT_TRUE(std::isnan(found[0].qBandwidth));
    EXPECT_NEAR(found[0].q, tank.Q(), 0.03 * tank.Q());
    EXPECT_STREQ(QSourceName(found[0].qFrom), "slope");
    EXPECT_STREQ(KindName(found[0].kind), "parallel");
}

TEST(Resonance, AWideSweepOfALoopFindsBothResonances)
{
    // A coil with its own winding capacitance across it, seen through a
    // series capacitor: a series resonance below the coil's self-resonance
    // (parallel) above.
    const double l = 20e-6, cSelf = 10e-12, cSeries = 200e-12, r = 2;
    std::vector<ImpedancePoint> points;
    for (int i = 1; i <= 4000; ++i) {
        const double f = i * 5e3;
        const double w = 2 * M_PI * f;
        const std::complex<double> coil(r, w * l), self(0, -1 / (w * cSelf)), series(0, -1 / (w * cSeries));
        const std::complex<double> z = coil * self / (coil + self) + series;
        points.push_back({f, z.real(), z.imag()});
    }
    const auto found = FindResonances(points);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].kind, ResonanceKind::Series);
    EXPECT_NEAR(found[0].frequencyHz, 1 / (2 * M_PI * std::sqrt(l * (cSelf + cSeries))), 2e-3 * 2.5e6);
    EXPECT_EQ(found[1].kind, ResonanceKind::Parallel);
    EXPECT_NEAR(found[1].frequencyHz, 1 / (2 * M_PI * std::sqrt(l * cSelf)), 1e-3 * 11.25e6);
}

TEST(Resonance, NoSignChangeNoResonance)
{
    EXPECT_TRUE(FindResonances({}).empty());
    EXPECT_TRUE(FindResonances({{1, 1, 1}, {2, 1, 0}, {3, 1, 2}}).empty());
    // A reactance of exactly zero takes no side.
    const auto found = FindResonances({{1, 1, -1}, {2, 1, 0}, {3, 1, 1}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].frequencyHz, 2);
}

// Files from a different open tool of the field (see fixtures/README.md):
// the reader takes each, and the finder gives what the data shows.
TEST(Resonance, PublishedFiles)
{
    const double nan = std::nan("");
    const struct {
        const char *file;
        std::size_t points;
        double firstGHz, lastGHz;
        std::size_t resonances;
        // The first resonance: parallel, between lowGHz and highGHz, its
        // resistance between lowOhm and highOhm (NaN: not known).
        double lowGHz, highGHz, lowOhm, highOhm;
    } cases[] = {
        // A ring-slot antenna, matched near 85.85 GHz (|S11| 0.07): a
        // parallel resonance of about 61 Ω just below, then three more where
        // the reactance wanders about zero near 103 GHz.
        {"ring_slot_measured.s1p", 101, 75, 110, 4, 84.8, 85.15, 55, 70},
        // A radiating open: capacitive over the whole band.
        {"ro_1.s1p", 201, 500, 750, 0, nan, nan, nan, nan},
        // An ideal delayed short, |S11| = 1: it resonates where S11 = +1,
        // with no loss to measure.
        {"delay_short.s1p", 201, 75, 110, 1, 92.49, 92.51, nan, nan},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const TouchstoneResult read = ReadTouchstoneFile(std::string(QUADRIX_MEASURE_FIXTURES) + "/" + c.file);
        ASSERT_TRUE(read.ok) << read.line << ": " << read.problem;
        ASSERT_EQ(read.points.size(), c.points);
        EXPECT_DOUBLE_EQ(read.points.front().frequencyHz, c.firstGHz * 1e9);
        EXPECT_NEAR(read.points.back().frequencyHz, c.lastGHz * 1e9, 1e3); // "109.999999992" in one
        const std::vector<Resonance> found = FindResonances(read.points);
        ASSERT_EQ(found.size(), c.resonances);
        if (found.empty())
            continue;
        const Resonance &r = found.front();
        EXPECT_EQ(r.kind, ResonanceKind::Parallel);
        EXPECT_GT(r.frequencyHz, c.lowGHz * 1e9);
        EXPECT_LT(r.frequencyHz, c.highGHz * 1e9);
        if (std::isnan(c.lowOhm)) {
            EXPECT_TRUE(std::isnan(r.resistanceOhm)) << r.resistanceOhm;
            EXPECT_TRUE(std::isnan(r.q)) << r.q;
        } else {
            EXPECT_GT(r.resistanceOhm, c.lowOhm);
            EXPECT_LT(r.resistanceOhm, c.highOhm);
            // The sweep's steps are too coarse for a −3 dB width.
            EXPECT_EQ(r.qFrom, QSource::Slope);
            EXPECT_GT(r.q, 1);
            EXPECT_LT(r.q, 20);
        }
    }
}

} // namespace
} // namespace quadrix::measure
