// SPDX-License-Identifier: GPL-3.0-or-later
// The exported NEC-2 deck run through a real field solver, nec2c, against
// the model: the input reactance well below the self-resonance (at 1 MHz, or
// 0.3 times the self-resonance where that is lower) against the lumped
// ωL/(1 − ω²L·C_self), and the first parallel resonance (where the input
// susceptance, and so the reactance, changes sign) against the model's
// self-resonance, 1/(2π√(L·C_self)).
//
// The deck's own segmentation: segments at most 4 turn spacings long (40 per
// side for the example, 30 for 9 turns of 90 cm, 20 for 4 turns of 50 cm),
// the leads and the feed wire in segments about as long, none shorter than 8
// wire radii. NEC-2 settles only with such segments: for the example its
// resonance moves from 3.83 to 3.68 and 3.65 MHz with 20, 40 and 80 per side.
#include "physics/necdeck.h"

#include "calc/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quadrix::physics {
namespace {

namespace fs = std::filesystem;
constexpr double kPi = 3.141592653589793;

std::string FindNec2c()
{
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / "nec2c";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

double Number(const std::string &s)
{
    double v = std::nan("");
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

struct Sample {
    double frequencyHz, reactance, susceptance;
};

// Frequencies, input reactances and susceptances from nec2c's output.
std::vector<Sample> ReadSweep(const fs::path &file)
{
    std::ifstream in(file);
    std::vector<Sample> samples;
    std::string line;
    double frequency = std::nan("");
    bool inputTable = false;
    while (std::getline(in, line)) {
        const size_t colon = line.find("FREQUENCY :");
        if (colon != std::string::npos) {
            std::istringstream f(line.substr(colon + 11));
            std::string mhz;
            f >> mhz;
            frequency = Number(mhz) * 1e6;
        }
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos)
            inputTable = true;
        if (!inputTable)
            continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string x; fields >> x;)
            f.push_back(x);
        if (f.size() >= 10 && std::isdigit(static_cast<unsigned char>(f[0][0]))) {
            samples.push_back({frequency, Number(f[7]), Number(f[9])});
            inputTable = false;
        }
    }
    return samples;
}

struct Case {
    const char *name;
    LoopGeometry loop;
};

class Nec2cTest : public ::testing::TestWithParam<Case> {};

TEST_P(Nec2cTest, ReactanceAndSelfResonanceAgreeWithTheFieldSolver)
{
    const std::string nec2c = FindNec2c();
    if (nec2c.empty())
        GTEST_SKIP() << "nec2c is not installed (Debian package nec2c): the field-solver comparison is skipped";

    const Case c = GetParam();
    const LoopModel model(c.loop);
    const double predicted = model.SelfResonanceHz();
    ASSERT_TRUE(std::isfinite(predicted));
    const double low = std::min(1e6, 0.3 * predicted);

    char pattern[] = "/tmp/quadrix-nec2c-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    RefinedInputs in;
    in.loop = c.loop;
    NecDeckOptions o;
    o.startHz = 0.92 * predicted;
    o.stopHz = 1.08 * predicted;
    o.steps = 9;
    std::string deck = NecDeck(in, o);
    ASSERT_FALSE(deck.empty());
    // One frequency well below the resonance first, then the sweep.
    const size_t fr = deck.find("\nFR ");
    ASSERT_NE(fr, std::string::npos);
    deck.insert(fr + 1, "FR 0 1 0 0 " + FormatFixed(low / 1e6, 6) + " 0\nXQ\n");
    {
        std::ofstream file(dir / "loop.nec");
        file << deck;
    }
    const std::string command = "'" + nec2c + "' -i'" + (dir / "loop.nec").string() + "' -o'" +
                                (dir / "loop.out").string() + "' >'" + (dir / "log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::vector<Sample> sweep = ReadSweep(dir / "loop.out");
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << command;
    ASSERT_EQ(sweep.size(), 10u);

    // Below the resonance: the lumped reactance of L(f) with C_self across it.
    const Sample first = sweep.front();
    const double w = 2 * kPi * first.frequencyHz, l = model.InductanceH(first.frequencyHz);
    const double lumped = w * l / (1 - w * w * l * model.SelfCapacitanceF());
    EXPECT_NEAR(first.frequencyHz, low, 1e-5 * low);
    EXPECT_NEAR(first.reactance / lumped, 1, 0.10) << "nec2c " << first.reactance << " ohm, model " << lumped;
    sweep.erase(sweep.begin());

    // The susceptance runs from inductive (negative) to capacitive through
    // the parallel resonance: interpolate its zero.
    double resonance = std::nan("");
    for (size_t i = 0; i + 1 < sweep.size(); ++i)
        if (sweep[i].susceptance < 0 && sweep[i + 1].susceptance >= 0) {
            const double t = sweep[i].susceptance / (sweep[i].susceptance - sweep[i + 1].susceptance);
            resonance = sweep[i].frequencyHz + t * (sweep[i + 1].frequencyHz - sweep[i].frequencyHz);
            break;
        }
    ASSERT_TRUE(std::isfinite(resonance)) << "no resonance between " << o.startHz << " and " << o.stopHz << " Hz";
    const NecSegmentation seg = NecSegmentsFor(c.loop);
    std::cout << c.name << " (" << seg.perSide << " segments per side, " << seg.lead << " per lead, " << seg.feed
              << " on the feed wire): at " << first.frequencyHz / 1e3 << " kHz reactance model " << lumped
              << " ohm, nec2c " << first.reactance << " ohm; self-resonance model " << predicted / 1e3
              << " kHz, nec2c " << resonance / 1e3 << " kHz\n";
    EXPECT_NEAR(resonance / predicted, 1, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Loops, Nec2cTest,
                         ::testing::Values(Case{"Example", {7, 0.76, 0.005, 0.0005}},
                                           Case{"NineTurns90cm10mm1mm", {9, 0.9, 0.01, 0.001}},
                                           Case{"FourTurns50cm10mm1_5mm", {4, 0.5, 0.01, 0.0015}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace quadrix::physics
