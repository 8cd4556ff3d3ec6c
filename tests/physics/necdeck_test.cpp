// SPDX-License-Identifier: GPL-3.0-or-later
// The NEC-2 deck of the helix: its cards and their geometry. (That nec2c
// reads it and agrees with the model is nec2c_test.cpp.)
#include "physics/necdeck.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace quadrix::physics {
namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> f;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ')
            ++j;
        if (j > i)
            f.push_back(line.substr(i, j - i));
        i = j;
    }
    return f;
}

double Number(const std::string &s)
{
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    EXPECT_EQ(r.ec, std::errc()) << s;
    return v;
}

RefinedInputs Example()
{
    RefinedInputs in;
    in.loop = {7, 0.76, 0.005, 0.0005};
    in.cmaxPF = 360;
    in.cminPF = 10;
    return in;
}

TEST(NecDeck, CardsOfTheExample)
{
    const std::string deck = NecDeck(Example());
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(deck.back(), '\n');
    EXPECT_EQ(deck.find('\r'), std::string::npos);
    const std::vector<std::string> lines = Lines(deck);
    std::vector<std::vector<std::string>> gw;
    std::vector<std::string> order;
    for (const std::string &l : lines) {
        const std::vector<std::string> f = Fields(l);
        ASSERT_FALSE(f.empty());
        if (order.empty() || order.back() != f[0])
            order.push_back(f[0]);
        if (f[0] == "GW")
            gw.push_back(f);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"CM", "CE", "GW", "GE", "LD", "EX", "FR", "XQ", "EN"}));
    ASSERT_EQ(gw.size(), 31u);
    // Tags in order; each wire starts where the last ended; the lead in
    // ends where the first began; one radius throughout.
    for (size_t i = 0; i < gw.size(); ++i) {
        ASSERT_EQ(gw[i].size(), 10u);
        EXPECT_EQ(gw[i][1], std::to_string(i + 1));
        EXPECT_NEAR(Number(gw[i][9]), 0.00025, 1e-12);
        const std::vector<std::string> &next = gw[(i + 1) % gw.size()];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(gw[i][6 + k], next[3 + k]) << "wire " << i + 1;
    }
    EXPECT_EQ(gw[0][2], "40");
    EXPECT_NEAR(Number(gw[27][8]), 0.035, 1e-9);  // the helix ends N·s up
    // The feed wire: parallel to the axis, 3.8 cm out along the diagonal.
    EXPECT_EQ(gw[29][3], gw[29][6]);
    EXPECT_EQ(gw[29][4], gw[29][7]);
    EXPECT_NEAR(Number(gw[29][3]), -0.38 - 0.038 / std::sqrt(2.0), 1e-7);
    const std::vector<std::string> ld = Fields(lines[lines.size() - 5]);
    EXPECT_EQ(ld[1], "5");
    EXPECT_NEAR(Number(ld[5]), 1 / 1.7241e-8, 1e2);
    const std::vector<std::string> ex = Fields(lines[lines.size() - 4]);
    const NecSegmentation seg = NecSegmentsFor(Example().loop);
    EXPECT_EQ(ex[2], "30");
    EXPECT_EQ(ex[3], std::to_string(seg.feed / 2 + 1));
    EXPECT_EQ(seg.feed % 2, 1);
    EXPECT_EQ(deck.find("\nEK"), std::string::npos);
}

TEST(NecDeck, SweepCoversTheTuningRange)
{
    const RefinedInputs in = Example();
    const std::vector<std::string> lines = Lines(NecDeck(in));
    const std::vector<std::string> fr = Fields(lines[lines.size() - 3]);
    ASSERT_EQ(fr[0], "FR");
    ASSERT_EQ(fr[1], "1");  // multiplicative steps
    const int steps = std::stoi(fr[2]);
    const double start = Number(fr[5]) * 1e6, ratio = Number(fr[6]);
    const double stop = start * std::pow(ratio, steps - 1);
    const LoopModel m(in.loop);
    EXPECT_LT(start, m.Tune(360).frequencyKHz * 1e3);
    EXPECT_GT(stop, m.Tune(10).frequencyKHz * 1e3);
    EXPECT_LT(stop, 1.2 * m.Tune(10).frequencyKHz * 1e3);

    NecDeckOptions o;
    o.startHz = 3e6;
    o.stopHz = 4e6;
    o.steps = 5;
    o.segmentsPerSide = 8;
    const std::string custom = NecDeck(in, o);
    EXPECT_NE(custom.find("FR 1 5 0 0 3.000000 "), std::string::npos);
    EXPECT_NE(custom.find("GW 1 8 "), std::string::npos);
}

TEST(NecDeck, SegmentsNeverShorterThanTheWireAllows)
{
    // A thick wire on a small square: fewer segments per side, each at
    // least 8 radii long (20 diameters of edge: 5 segments).
    const LoopGeometry thick{2, 0.06, 0.004, 0.003};
    const NecSegmentation s = NecSegmentsFor(thick);
    EXPECT_EQ(s.perSide, 5);
    EXPECT_EQ(s.feed, 1);
    EXPECT_EQ(s.lead, 2);  // 3 cm leads: 2 segments of 15 mm
    // Its 8 mm feed wire cannot have a segment of 12 mm: the extended kernel.
    EXPECT_TRUE(s.extendedKernel);
    RefinedInputs in = Example();
    in.loop = thick;
    EXPECT_NE(NecDeck(in).find("\nGE 0\nEK 0\nLD 5"), std::string::npos);
    // Segments at most 4 spacings long, in tens: 2 mm spacing on 60 cm.
    EXPECT_EQ(NecSegmentsFor(LoopGeometry{3, 0.6, 0.002, 0.0003}).perSide, 80);
    EXPECT_EQ(NecSegmentsFor(LoopGeometry{6, 0.6, 0.002, 0.0003}).perSide, 50);  // 1200 segments in all
    EXPECT_EQ(NecSegmentsFor(LoopGeometry{4, 0.5, 0.01, 0.0015}).perSide, 20);
    EXPECT_FALSE(NecSegmentsFor(LoopGeometry{4, 0.5, 0.01, 0.0015}).extendedKernel);
    // Many turns: fewer per side, so that the deck stays solvable.
    const LoopGeometry many{30, 1.0, 0.01, 0.001};
    EXPECT_EQ(NecSegmentsFor(many).perSide, 10);
    EXPECT_EQ(NecSegmentsFor(many).feed % 2, 1);
    EXPECT_EQ(NecSegmentsFor(many, 25).perSide, 25);
}

// The closing wire straight along the corner, as a deck of an earlier
// layout had it: it runs through the corner of every turn between.
TEST(WireLayout, FindsWiresThatMeetOtherThanAtTheirEnds)
{
    const LoopGeometry loop{3, 0.5, 0.01, 0.001};
    std::vector<StraightWire> wires = LoopWires(loop);
    ASSERT_EQ(wires.size(), 4u * 3 + kClosureWires);
    EXPECT_EQ(WireLayoutFault(wires, 0.0005), "");
    wires.resize(12);
    wires.push_back({wires.back().b, wires.front().a});
    EXPECT_EQ(WireLayoutFault(wires, 0.0005), "wire 4 and wire 13 meet other than at their ends");
    // Two wires crossing in the middle; a wire folding back along the last.
    EXPECT_EQ(WireLayoutFault({{{0, 0, 0}, {1, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}}, 0.001),
              "wire 1 and wire 2 meet other than at their ends");
    EXPECT_EQ(WireLayoutFault({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {0.5, 0.0001, 0}}}, 0.001),
              "wire 1 and wire 2 fold onto each other");
    EXPECT_EQ(WireLayoutFault({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {1, 1, 0}}}, 0.001), "");
    // Turns closer than a diameter (which the model refuses) touch.
    EXPECT_NE(WireLayoutFault(LoopWires(LoopGeometry{3, 0.5, 0.01, 0.001}), 0.006), "");
}

// Across the designs the model takes, no deck has wires that meet but at
// their ends: the closure stays clear of every turn.
TEST(WireLayout, NoDeckOfAGridOfDesignsHasWiresMeeting)
{
    int designs = 0;
    for (int turns : {1, 2, 3, 5, 9, 16, 30, 60, 100})
        for (double edge : {0.02, 0.15, 0.76, 3.0})
            for (double wire : {0.0001, 0.0005, 0.002})
                for (double spacingInDiameters : {1.1, 1.5, 4.0, 20.0}) {
                    const LoopGeometry loop{turns, edge, spacingInDiameters * wire, wire};
                    if (!ModelTakes(loop))
                        continue;
                    ++designs;
                    EXPECT_EQ(WireLayoutFault(LoopWires(loop), wire / 2), "")
                        << turns << " turns, " << edge << " m, " << loop.spacingM << " m, " << wire << " m";
                }
    EXPECT_GT(designs, 300);
}

TEST(NecDeck, WarnsWhenSegmentsAreLongAgainstTheSpacing)
{
    RefinedInputs in = Example();
    EXPECT_EQ(NecDeck(in).find("too high"), std::string::npos);
    in.loop = {30, 1.0, 0.01, 0.001};  // 10 cm segments, 1 cm spacing
    EXPECT_NE(NecDeck(in).find("10.0 spacings long"), std::string::npos);
}

TEST(NecDeck, NoDeckOutsideTheModel)
{
    RefinedInputs in = Example();
    in.loop.spacingM = in.loop.wireDiameterM;
    EXPECT_TRUE(NecDeck(in).empty());
    in.loop.spacingM = 1e10;  // far from a flat winding
    EXPECT_TRUE(NecDeck(in).empty());
}

// Loops of absurd size: no deck (and no overflow on the way), with the
// reason; before, their segment counts overflowed and the sweep's fields
// came out empty or 0.
TEST(NecDeck, NoDeckWhereItsNumbersCannotBeWritten)
{
    struct Case {
        LoopGeometry loop;
        const char *reason;
    };
    const Case cases[] = {
        {{7, 1e306, 0.005, 0.0005}, "does not take"},
        {{1, 1e298, 0.005, 0.0005}, "does not take"},
        {{3, 1e8, 0.005, 0.0005}, "does not take"},
        {{1, 1e8, 0.005, 0.0005}, "does not take"},
        {{7, 0.76, 1e-303, 1e-304}, "does not take"},
    };
    for (const Case &c : cases) {
        RefinedInputs in = Example();
        in.loop = c.loop;
        const NecSegmentation seg = NecSegmentsFor(c.loop);
        EXPECT_GE(seg.perSide, 1);
        EXPECT_GE(seg.feed, 1);
        std::string why;
        EXPECT_TRUE(NecDeck(in, NecDeckOptions(), &why).empty()) << c.loop.edgeM;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(NecDeck(Example(), NecDeckOptions(), &why).empty());
    EXPECT_TRUE(why.empty());
}

} // namespace
} // namespace quadrix::physics
