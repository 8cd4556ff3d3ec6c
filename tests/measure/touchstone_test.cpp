// SPDX-License-Identifier: GPL-3.0-or-later
// The one-port Touchstone reader: every unit, parameter and format of both
// versions gives the same impedances; bad files name the line and the fault.
#include "measure/touchstone.h"
#include "tankfiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quadrix::measure {
namespace {

using test::FileFormat;
using test::Tank;
using test::TankFile;

// 4 units × 3 parameters × 3 formats × 2 versions make 72 files of one tank. Each is read back to
// the impedance the tank gives at the frequency read.
TEST(Touchstone, EveryFormatGivesTheSameImpedances)
{
    const Tank tank;
    const double f0 = tank.ResonanceHz();
    for (const char *unit : {"HZ", "KHZ", "MHZ", "GHZ"}) {
        for (char parameter : {'S', 'Y', 'Z'}) {
            for (const char *format : {"MA", "DB", "RI"}) {
                for (int version : {1, 2}) {
                    // A 75 Ω reference rather than the 50 Ω default, so reading it from the option
                    // line or [Reference] is checked too, along with the version 1 normalisation
                    // against it.
                    const FileFormat ff{unit, parameter, format, version, 75};
                    SCOPED_TRACE(std::string(unit) + " " + parameter + " " + format + " v" + std::to_string(version));
                    const TouchstoneResult r = ReadTouchstone(TankFile(tank, ff, 0.9 * f0, 1.1 * f0, 21));
                    ASSERT_TRUE(r.ok) << r.line << ": " << r.problem;
                    ASSERT_EQ(r.points.size(), 21u);
                    EXPECT_EQ(r.referenceOhm, 75);
                    for (const ImpedancePoint &p : r.points) {
                        const std::complex<double> z = tank.Impedance(p.frequencyHz);
                        // The tolerance is relative to |Z|, so each part is held to the size of
                        // the whole impedance.
                        EXPECT_NEAR(p.resistanceOhm, z.real(), 1e-7 * std::abs(z));
                        EXPECT_NEAR(p.reactanceOhm, z.imag(), 1e-7 * std::abs(z));
                    }
                    // The frequency has passed through the unit's scaling and back.
                    EXPECT_NEAR(r.points.front().frequencyHz, 0.9 * f0, 1e-9 * f0);
                }
            }
        }
    }
}

TEST(Touchstone, OptionLineDefaultsAndCase)
{
    // No unit, parameter or format: GHz, S, MA, 50 Ω; case does not matter.
    TouchstoneResult r = ReadTouchstone("#\n0.001 0 0\n");
    // With the default GHz, 0.001 is 1 MHz. S = 0 in magnitude-angle form means Z equals the 50 Ω
    // reference.
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_EQ(r.points[0].frequencyHz, 1e6);
    EXPECT_NEAR(r.points[0].resistanceOhm, 50, 1e-12);
    // Z in real-imaginary form, version 1, reference 2 Ω: values are multiplied by 2, so 1 −1
    // becomes 2 Ω and −2 Ω, and 3 4 gives reactance 8. The kHz unit stays, so 200 is 200 kHz. CRLF
    // line ends and a last line without a newline are both read.
    r = ReadTouchstone("# khz z ri r 2 ! lower case\r\n100 1 -1\r\n# MHZ ! a second option line is ignored\r\n200 3 4");
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[1].frequencyHz, 200e3);
    EXPECT_EQ(r.points[0].resistanceOhm, 2);
    EXPECT_EQ(r.points[0].reactanceOhm, -2);
    EXPECT_EQ(r.points[1].reactanceOhm, 8);
}

TEST(Touchstone, VersionTwoReferenceOnTheNextLineAndValuesOverLines)
{
    // [Reference] alone, with 75 on the next line, overrides the option line's 50. The first
    // point's values run over two lines around a comment, and the Information and Noise Data
    // blocks are skipped.
    const TouchstoneResult r = ReadTouchstone("[Version] 2.0\n# Hz Z RI R 50\n[Number of Ports] 1\n"
                                              "[Number of Frequencies] 2\n[Reference]\n75\n"
                                              "[Begin Information]\nanything 1 2 x\n[End Information]\n"
                                              "[Network Data]\n1 10 ! comment\n20\n2 30 40\n"
                                              "[Noise Data]\n1 2 3 4 5\n[End]\n");
    ASSERT_TRUE(r.ok) << r.line << ": " << r.problem;
    EXPECT_EQ(r.referenceOhm, 75);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].resistanceOhm, 10); // not normalised in version 2
    EXPECT_EQ(r.points[0].reactanceOhm, 20);
    EXPECT_EQ(r.points[1].frequencyHz, 2);
}

TEST(Touchstone, BadFilesNameTheLine)
{
    // One character beyond the line limit.
    const std::string longLine(kTouchstoneLineLimit + 1, '1');
    const struct {
        std::string text;
        // 0 where the fault shows only at the end of input: no option line, no data, or a count
        // that does not match.
        int line;
        const char *problem;
    } cases[] = {
        {"! only a comment\n1 2 3\n", 2, "data before the option line"},
        {"1 2 3\n", 1, "data before the option line"},
        {"", 0, "no option line"},
        {"# MHz S RI\n", 0, "no data"},
        {"# MHz S RI\n1 0 0\n1 0 0\n", 3, "the frequency does not rise"},
        {"# MHz S RI\n2 0 0\n1 0 0\n", 3, "the frequency does not rise"},
        {"# MHz S RI\n1 0 0\n2 0,5 0\n", 3, "'0,5' is not a number"},
        {"# MHz S RI\n1 0 nan\n", 2, "'nan' is not a number"},
        {"# MHz S RI\n1 0 0 4\n", 2, "a one-port line holds a frequency and two numbers, this one 4"},
        {"# MHz S RI\n1 0 0 0 0 0 0 0 0\n", 2, "(a two-port file?)"},
        {"# MHz S RI\n-1 0 0\n", 2, "not below 0"},
        {"# MHz S RI\n1 1 0\n", 2, "not finite"},
        {"# MHz S RI\n1 1e999 0\n", 2, "too large"},
        {"# MHz S RI R -5\n", 1, "positive"},
        {"# MHz S RI R\n", 1, "not followed by a number"},
        {"# MHz H RI\n", 1, "H parameters describe two ports"},
        {"# MHz S XY\n", 1, "'XY', which is not"},
        {"# MHz S RI\n" + longLine + "\n", 2, "longer than 1 MiB"},
        {"# MHz S RI\n1 0 0\n" + longLine, 3, "longer than 1 MiB"},
        {"# MHz S RI\n[Number of Ports] 1\n", 2, "a keyword in a version 1 file"},
        {"# MHz S RI\n[Version] 2.0\n", 2, "[Version] must come first"},
        {"[Version] 3.0\n", 1, "version '3.0'"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n", 3, "describes 2 ports"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Network Data]\n", 4, "before [Number of Frequencies]"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n1 0 0\n", 5,
         "data before [Network Data]"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n[Network Data]\n1 0 0\n[End]\n",
         0, "[Number of Frequencies] says 2 but the data give 1"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 1\n[Network Data]\n1 0\n[End]\n",
         6, "not complete"},
        {"[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 1.5\n", 4, "whole number"},
    };
    // Every bad file fails with no points at all, the line where the fault was found, and a
    // message containing the expected words.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const TouchstoneResult r = ReadTouchstone(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.points.empty());
        EXPECT_EQ(r.line, c.line) << r.problem;
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
    }
}

TEST(Touchstone, PiecesOfAnySizeReadAlike)
{
    const Tank tank;
    // A version 2 file in dB with 30 points from 1 to 2 MHz, also read whole as the reference.
    const std::string text = TankFile(tank, {"MHZ", 'S', "DB", 2, 50}, 1e6, 2e6, 30);
    const TouchstoneResult whole = ReadTouchstone(text);
    ASSERT_TRUE(whole.ok);
    // A 1-byte piece splits every number and keyword, while 7 and 64 cut lines at varied places.
    // substr shortens the last piece to what remains.
    for (std::size_t piece : {1u, 7u, 64u}) {
        TouchstoneReader reader;
        for (std::size_t at = 0; at < text.size(); at += piece)
            reader.Feed(std::string_view(text).substr(at, piece));
        const TouchstoneResult r = reader.Finish();
        ASSERT_TRUE(r.ok) << piece;
        ASSERT_EQ(r.points.size(), whole.points.size());
        EXPECT_EQ(r.points.back().reactanceOhm, whole.points.back().reactanceOhm);
    }
}

// Each test gets its own fresh directory under /tmp, so the fixed file names inside it cannot
// collide between runs.
class TouchstoneFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six Xs in place with a unique name and creates the directory, or
        // returns null.
        char name[] = "/tmp/quadrix-touchstone-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_dir = name;
    }
    void TearDown() override
    {
        // Only the two names the tests create are removed. rmdir then fails if anything else was
        // left in the directory.
        std::remove((m_dir + "/tank.s1p").c_str());
        std::remove((m_dir + "/pipe.s1p").c_str());
        rmdir(m_dir.c_str());
    }
    std::string m_dir;
};

TEST_F(TouchstoneFile, ReadsAFileAndNamesItInTheMessage)
{
    const std::string path = m_dir + "/tank.s1p";
    {
        std::ofstream out(path, std::ios::binary);
        out << TankFile(Tank(), {"KHZ", 'Z', "MA", 1, 50}, 1e6, 2e6, 500) << "1 x 0\n";
    }
    const TouchstoneResult r = ReadTouchstoneFile(path);
    EXPECT_FALSE(r.ok);
    // With a line number the message reads "path, line N: problem".
    EXPECT_EQ(TouchstoneMessage(r, path), path + ", line 504: 'x' is not a number");

    const TouchstoneResult missing = ReadTouchstoneFile(m_dir + "/none.s1p");
    // Without a line number the message reads "name: problem", using the name passed in rather
    // than the path read.
    EXPECT_EQ(TouchstoneMessage(missing, "none.s1p"), "none.s1p: the file does not exist");
    const TouchstoneResult folder = ReadTouchstoneFile(m_dir);
    EXPECT_EQ(TouchstoneMessage(folder, "d"), "d: not a regular file or a named pipe");
    // A character device is refused like a directory; only regular files and named pipes are read.
    const TouchstoneResult device = ReadTouchstoneFile("/dev/null");
    EXPECT_EQ(device.problem, "not a regular file or a named pipe");
}

// A named pipe is read as its writer sends, in pieces with pauses between
// them, to the writer's end: the same impedances as the whole text.
TEST_F(TouchstoneFile, ReadsANamedPipeAsItsWriterSends)
{
    const std::string path = m_dir + "/pipe.s1p";
    // A FIFO that only this user can read and write.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const std::string text = TankFile(Tank(), {"MHZ", 'S', "RI", 1, 50}, 1e6, 2e6, 2000);
    // Opening a FIFO for reading blocks until a writer opens it, so the read must start on another
    // thread.
    std::future<TouchstoneResult> read = std::async(std::launch::async, [path] { return ReadTouchstoneFile(path); });
    // The reader waits for the writer before anything is written.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    {
        std::ofstream out(path, std::ios::binary);
        // 2000 points are sent in 7000-character pieces with 20 ms between them, so the reader
        // sees partial lines and waits for more. Closing the stream at the end of the block ends
        // the input.
        for (std::size_t at = 0; at < text.size(); at += 7000) {
            out << text.substr(at, 7000) << std::flush;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const TouchstoneResult r = read.get();
    // The same text read whole gives the expected points.
    const TouchstoneResult whole = ReadTouchstone(text);
    ASSERT_TRUE(r.ok) << r.problem;
    ASSERT_EQ(r.points.size(), whole.points.size());
    EXPECT_EQ(r.points.back().reactanceOhm, whole.points.back().reactanceOhm);
}

// A pipe nobody writes into is waited for until the caller cancels; a bad
// text sent through a pipe names its line as a file's does.
TEST_F(TouchstoneFile, APipeNobodyWritesEndsWhenCancelled)
{
    const std::string path = m_dir + "/pipe.s1p";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Shared by reference with the reader thread, hence atomic.
    std::atomic<bool> cancel{false};
    std::future<TouchstoneResult> read =
        std::async(std::launch::async, [path, &cancel] { return ReadTouchstoneFile(path, &cancel); });
    // After 300 ms with no writer, the read is still waiting.
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Setting the flag ends that wait, and r.cancelled tells it apart from a failed read.
    cancel = true;
    ASSERT_EQ(read.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const TouchstoneResult r = read.get();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.problem, "the read was cancelled");

    // A second reader on the same FIFO. This time a writer sends a file whose third line falls in
    // frequency.
    std::future<TouchstoneResult> bad = std::async(std::launch::async, [path] { return ReadTouchstoneFile(path); });
    {
        std::ofstream out(path, std::ios::binary);
        out << "# MHz S RI R 50\n1 0 0\n0.5 0 0\n";
    }
    ASSERT_EQ(bad.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const TouchstoneResult b = bad.get();
    EXPECT_FALSE(b.cancelled);
    // A pipe's fault is named with its path and line just as a file's is.
    EXPECT_EQ(TouchstoneMessage(b, path), path + ", line 3: the frequency does not rise");
}

} // namespace
} // namespace quadrix::measure
