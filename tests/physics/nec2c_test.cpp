// SPDX-License-Identifier: GPL-3.0-or-later
// The exported NEC-2 deck run through a real field solver, nec2c: its first
// parallel resonance (where the input susceptance, and so the reactance,
// changes sign) against the model's self-resonance, 1/(2π√(L·C_self)).
//
// NEC-2 is unreliable for such electrically small loops at low frequency
// (very short segments against λ), so the comparison is made near the
// self-resonance, with the deck's own segmentation: segments at most 4 turn
// spacings long (40 per side for the example, 20 for the other loop), the
// closing wire in segments about as long (an odd count). NEC-2 settles only
// with such segments: for the example its resonance moves from 3.83 to 3.68
// and 3.65 MHz with 20, 40 and 80 segments per side.
#include "physics/necdeck.h"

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
    double frequencyHz, susceptance;
};

// Frequencies and input susceptances from nec2c's output.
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
            samples.push_back({frequency, Number(f[9])});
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

TEST_P(Nec2cTest, SelfResonanceAgreesWithTheFieldSolver)
{
    const std::string nec2c = FindNec2c();
    if (nec2c.empty())
        GTEST_SKIP() << "nec2c is not installed (Debian package nec2c): the field-solver comparison is skipped";

    const Case c = GetParam();
    const LoopModel model(c.loop);
    const double predicted = model.SelfResonanceHz();
    ASSERT_TRUE(std::isfinite(predicted));

    char pattern[] = "/tmp/quadrix-nec2c-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    RefinedInputs in;
    in.loop = c.loop;
    NecDeckOptions o;
    o.startHz = 0.9 * predicted;
    o.stopHz = 1.1 * predicted;
    o.steps = 9;
    {
        std::ofstream deck(dir / "loop.nec");
        deck << NecDeck(in, o);
    }
    const std::string command = "'" + nec2c + "' -i'" + (dir / "loop.nec").string() + "' -o'" +
                                (dir / "loop.out").string() + "' >'" + (dir / "log").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<Sample> sweep = ReadSweep(dir / "loop.out");
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << command;
    ASSERT_EQ(sweep.size(), 9u);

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
    std::cout << c.name << ": model " << predicted / 1e3 << " kHz, nec2c " << resonance / 1e3 << " kHz ("
              << seg.perSide << " segments per side, " << seg.closing << " on the closing wire), ratio "
              << resonance / predicted << "\n";
    EXPECT_NEAR(resonance / predicted, 1, 0.10);
}

INSTANTIATE_TEST_SUITE_P(Loops, Nec2cTest,
                         ::testing::Values(Case{"example", {7, 0.76, 0.005, 0.0005}},
                                           Case{"4 turns, 50 cm, 10 mm, 1.5 mm", {4, 0.5, 0.01, 0.0015}}),
                         [](const auto &info) { return std::string(info.index == 0 ? "Example" : "FourTurns"); });

} // namespace
} // namespace quadrix::physics
