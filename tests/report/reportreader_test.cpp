// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of the six input values: lines, columns, messages, big files.
#include "exampleform.h"
#include "calc/loopcalc.h"
#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <vector>

namespace quadrix {
namespace {

using test::TempDir;
using test::WriteBytes;

// Bytes from memory, handed out in pieces of a chosen size.
class MemorySource final : public ByteSource {
public:
    // Each Read hands out min(size, piece, bytes left): with 10 bytes left, a 512-byte piece and a
    // 4096-byte buffer, it returns 10. At the end it returns 0, and Consumed() counts what was
    // handed out so far.
    explicit MemorySource(std::string bytes, std::size_t piece = 1 << 20) : m_bytes(std::move(bytes)), m_piece(piece) {}
    long Read(char *buffer, std::size_t size) override
    {
        const std::size_t count = std::min({size, m_piece, m_bytes.size() - m_at});
        m_bytes.copy(buffer, count, m_at);
        m_at += count;
        return static_cast<long>(count);
    }
    std::size_t Consumed() const { return m_at; }

private:
    std::string m_bytes;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

// A source that fails after giving some bytes.
class FailingSource final : public ByteSource {
public:
    explicit FailingSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    // The first Read copies up to size bytes; anything beyond size is never handed out. Every
    // later Read sets errno to EIO and returns -1.
    long Read(char *buffer, std::size_t size) override
    {
        if (m_done) {
            errno = EIO;
            return -1;
        }
        m_done = true;
        const std::size_t count = std::min(size, m_bytes.size());
        m_bytes.copy(buffer, count);
        return static_cast<long>(count);
    }

private:
    std::string m_bytes;
    bool m_done = false;
};

// The six input ids in report order. The Inputs() vectors compared below follow this order.
const int kInputs[] = {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN};

using test::ExampleForm;

// The end is appended after every line, the last one included, so joined bytes always end with a
// line end.
std::string Join(const std::vector<std::string> &lines, const char *end = "\r\n")
{
    std::string bytes;
    for (const std::string &line : lines)
        bytes += line + end;
    return bytes;
}

// The stored lines of a report (without their CRLF).
std::vector<std::string> StoredLines(const LoopForm &form, Language language)
{
    const std::string bytes = ToFileBytes(BuildReport(form, language, "loop.txt"));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits on CRLF. Bytes after the last CRLF would be dropped, which is harmless because a
    // report ends with CRLF.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

// A report whose six value lines carry the given texts (Italian layout).
std::vector<std::string> ReportWith(const std::string &turns, const std::string &edge, const std::string &cmax,
                                    const std::string &cmin)
{
    // Spacing and wire diameter keep the example form's texts, which read back as 5.000 and 0.500
    // in the tests below.
    MemoryLoopForm form = ExampleForm(false);
    form.SetText(IDC_TURNS, turns);
    form.SetText(IDC_EDGE, edge);
    form.SetText(IDC_CMAX, cmax);
    form.SetText(IDC_CMIN, cmin);
    return StoredLines(form, Language::Italian);
}

struct Loaded {
    ReadResult result;
    MemoryLoopForm form;
    std::string message;
};

// The form is reset before reading, as the dialog does. The message is built with a fixed path,
// which appears only in file-error texts.
Loaded Load(const std::string &bytes, std::size_t piece = 1 << 20)
{
    Loaded loaded;
    ResetForm(loaded.form);
    MemorySource source(bytes, piece);
    loaded.result = ReadReport(source, loaded.form);
    loaded.message = ReaderMessage(loaded.result, "/tmp/loop.txt");
    return loaded;
}

std::vector<std::string> Inputs(const LoopForm &form)
{
    std::vector<std::string> texts;
    for (int id : kInputs)
        texts.push_back(form.GetText(id));
    return texts;
}

using Texts = std::vector<std::string>;

TEST(Reader, RoundTripsBothLanguagesAndLineEnds)
{
    for (Language language : {Language::Italian, Language::English}) {
        for (const char *end : {"\r\n", "\n"}) {
            // Both languages and both line ends load the same six inputs. Every other report row
            // stays empty, so the reader fills only the inputs.
            const Loaded loaded = Load(Join(StoredLines(ExampleForm(true), language), end));
            EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::Loaded) << loaded.message;
            EXPECT_EQ(loaded.message, "");
            EXPECT_EQ(Inputs(loaded.form), (Texts{"7", "76.000", "5.000", "0.500", "360", "10"}));
            for (const ReportRow &row : kReportRows) {
                if (std::find(std::begin(kInputs), std::end(kInputs), row.id) == std::end(kInputs)) {
                    EXPECT_EQ(loaded.form.GetText(row.id), "") << row.id;
                }
            }
        }
    }
}

// Turns and capacitances are cut to integers (10.7 gives 10, 0.999 gives 0), and the edge gets
// three decimals (52 gives 52.000). Text after a number is ignored: "12 turns" gives 12 and "1e2x"
// gives 100.000. A value like 0.0004 or 0.5 passes even though it shows as 0.000 or 0, while "0"
// and "-360" are refused in EveryMessageWithItsLineAndText.
TEST(Reader, ValuesComeBackReformatted)
{
    struct Case {
        Texts written; // turns, edge, cmax, cmin
        Texts read;    // the six inputs after loading
    } cases[] = {
        {{"10.7", "52", "365.5", "10"}, {"10", "52.000", "5.000", "0.500", "365", "10"}},
        {{"0.5", "0.0004", "0.2", "0.999"}, {"0", "0.000", "5.000", "0.500", "0", "0"}},
        {{"12 turns", "1e2x", "2147483647.9", "+3"}, {"12", "100.000", "5.000", "0.500", "2147483647", "3"}},
    };
    for (const Case &c : cases) {
        const Loaded loaded = Load(Join(ReportWith(c.written[0], c.written[1], c.written[2], c.written[3])));
        EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::Loaded) << loaded.message;
        EXPECT_EQ(Inputs(loaded.form), c.read);
    }
}

TEST(Reader, LabelsAreNotComparedOnlyTheColon)
{
    std::vector<std::string> lines(25, "");
    lines[2] = std::string(32, '#') + ":7";
    lines[3] = std::string(32, ' ') + ": 52";
    lines[4] = std::string(32, '\xE0') + ":5";
    lines[5] = std::string(32, 'x') + ":  0.5 mm";
    lines[13] = "Capacit\xE0 massima           [pF] : 360";
    lines[24] = std::string(32, '-') + ": 10";
    lines[0] = "anything at all";
    lines[9] = std::string(100000, 'z');
    const Loaded loaded = Load(Join(lines));
    EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::Loaded) << loaded.message;
    EXPECT_EQ(Inputs(loaded.form), (Texts{"7", "52.000", "5.000", "0.500", "360", "10"}));
}

TEST(Reader, ItalianColumnWinsOverEnglish)
{
    // With a colon in column 33, the line is read in the Italian layout. The value is "40  : 99",
    // whose leading number 40 gives the edge.
    std::vector<std::string> lines = ReportWith("7", "76", "360", "10");
    // ":" in both columns: the value starts after column 33.
    lines[3] = std::string(32, ' ') + ": 40  : 99";
    const Loaded loaded = Load(Join(lines));
    EXPECT_EQ(loaded.form.GetText(IDC_EDGE), "40.000");
}

TEST(Reader, OnlyALineWithItsFirstColonInColumn39IsEnglish)
{
    struct Case {
        std::string line4;
        bool loaded;
    } cases[] = {
        {"Edge length                      [cm] : 52", true},
        // Damaged Italian lines: ";" in column 33, a ":" in column 39.
        {"Lato telaio                [cm] ; 5   :52", false},
        {"Lato telaio                [cm] ; 5  5: 52", false},
        {"Lato: telaio                     [cm] : 52", false},
        {std::string(38, ' ') + ": 52", true},
    };
    // A refused line gives error 1 with the whole line quoted, and the edge stays empty.
    for (const Case &c : cases) {
        std::vector<std::string> lines = ReportWith("7", "76", "360", "10");
        lines[3] = c.line4;
        const Loaded loaded = Load(Join(lines));
        if (c.loaded) {
            EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::Loaded) << c.line4;
            EXPECT_EQ(loaded.form.GetText(IDC_EDGE), "52.000") << c.line4;
        } else {
            EXPECT_EQ(loaded.message, "Line 4 error 1.\n\n>" + c.line4 + "<");
            EXPECT_EQ(loaded.form.GetText(IDC_EDGE), "");
        }
    }
}

TEST(Reader, EveryMessageWithItsLineAndText)
{
    const Texts full = ReportWith("7", "76", "360", "10");
    std::vector<std::string> shortLabel = full;
    shortLabel[4] = "Spaziatura spire [mm] : 5";
    std::vector<std::string> colonMoved = full;
    colonMoved[13] = "Capacit\xE0 massima           [pF]  : 360";
    std::vector<std::string> english = StoredLines(ExampleForm(false), Language::English);
    english[24] = "Lowest capacitance               [pF]  ; 10";
    std::vector<std::string> noCmin = ReportWith("7", "76", "360", "");
    std::vector<std::string> tooBig = ReportWith("2147483648", "76", "360", "10");
    std::vector<std::string> infinite = ReportWith("7", "1e400", "360", "10");

    struct Case {
        std::string name;
        std::string bytes;
        ReadResult::Outcome outcome;
        std::string message;
        Texts inputs;
    } cases[] = {
        {"empty file", "", ReadResult::Outcome::FileEnded, "Line 1. File error.", {"", "", "", "", "", ""}},
        {"ten lines", Join(Texts(full.begin(), full.begin() + 10)), ReadResult::Outcome::FileEnded,
         "Line 11. File error.", {"7", "76.000", "5.000", "0.500", "", ""}},
        {"24 lines", Join(Texts(full.begin(), full.begin() + 24)), ReadResult::Outcome::FileEnded,
         "Line 25. File error.", {"7", "76.000", "5.000", "0.500", "360", ""}},
        {"short label", Join(shortLabel), ReadResult::Outcome::BadLabel,
         "Line 5 error 1.\n\n>Spaziatura spire [mm] : 5<", {"7", "76.000", "", "", "", ""}},
        {"colon moved", Join(colonMoved), ReadResult::Outcome::BadLabel,
         "Line 14 error 1.\n\n>Capacit\xC3\xA0 massima           [pF]  : 360<",
         {"7", "76.000", "5.000", "0.500", "", ""}},
        {"english without colon", Join(english), ReadResult::Outcome::BadLabel,
         "Line 25 error 1.\n\n>Lowest capacitance               [pF]  ; 10<",
         {"7", "76.000", "5.000", "0.500", "360", ""}},
        {"empty cmin", Join(noCmin), ReadResult::Outcome::BadValue, "Line 25 error 2.\n\n> <",
         {"7", "76.000", "5.000", "0.500", "360", ""}},
        {"empty turns", Join(ReportWith("", "76", "360", "10")), ReadResult::Outcome::BadValue,
         "Line 3 error 2.\n\n> <", {"", "", "", "", "", ""}},
        {"zero", Join(ReportWith("7", "0", "360", "10")), ReadResult::Outcome::BadValue, "Line 4 error 2.\n\n> 0<",
         {"7", "", "", "", "", ""}},
        {"negative", Join(ReportWith("7", "76", "-360", "10")), ReadResult::Outcome::BadValue,
         "Line 14 error 2.\n\n> -360<", {"7", "76.000", "5.000", "0.500", "", ""}},
        {"word", Join(ReportWith("seven", "76", "360", "10")), ReadResult::Outcome::BadValue,
         "Line 3 error 2.\n\n> seven<", {"", "", "", "", "", ""}},
        {"comma", Join(ReportWith("7", "0,5", "360", "10")), ReadResult::Outcome::BadValue,
         "Line 4 error 2.\n\n> 0,5<", {"7", "", "", "", "", ""}},
        {"beyond 32 bits", Join(tooBig), ReadResult::Outcome::BadValue, "Line 3 error 2.\n\n> 2147483648<",
         {"", "", "", "", "", ""}},
        {"infinite length", Join(infinite), ReadResult::Outcome::BadValue, "Line 4 error 2.\n\n> 1e400<",
         {"7", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        const Loaded loaded = Load(c.bytes);
        EXPECT_EQ(loaded.result.outcome, c.outcome) << c.name;
        EXPECT_EQ(loaded.message, c.message) << c.name;
        EXPECT_EQ(Inputs(loaded.form), c.inputs) << c.name;
    }
}

TEST(Reader, ExactlyTwentyFiveLinesWithOrWithoutTheLastLineEnd)
{
    const Texts lines = ReportWith("7", "76", "360", "10");
    const std::string exact = Join(Texts(lines.begin(), lines.begin() + 25));
    // The 25th line loads whether or not a CRLF follows it.
    for (const std::string &bytes : {exact, exact.substr(0, exact.size() - 2)}) {
        const Loaded loaded = Load(bytes);
        EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::Loaded) << loaded.message;
        EXPECT_EQ(Inputs(loaded.form), (Texts{"7", "76.000", "5.000", "0.500", "360", "10"}));
    }
}

TEST(Reader, NothingAfterLineTwentyFiveIsLookedAt)
{
    const Texts lines = ReportWith("7", "76", "360", "10");
    std::string bytes = Join(Texts(lines.begin(), lines.begin() + 25)) + "garbage\r\n\x01\x02" + std::string(3 << 20, 'g');
    // Read in small pieces, the reader stops taking bytes at line 25.
    MemoryLoopForm form;
    MemorySource source(bytes, 512);
    const ReadResult result = ReadReport(source, form);
    EXPECT_EQ(result.outcome, ReadResult::Outcome::Loaded);
    EXPECT_LE(source.Consumed(), 65536u);
}

TEST(Reader, AFailingReadIsReportedAsAFileError)
{
    const Texts lines = ReportWith("7", "76", "360", "10");
    FailingSource source(Join(Texts(lines.begin(), lines.begin() + 8)));
    MemoryLoopForm form;
    const ReadResult result = ReadReport(source, form);
    EXPECT_EQ(result.outcome, ReadResult::Outcome::ReadFailed);
    EXPECT_EQ(ReaderMessage(result, "/r/loop.txt"), "An unknown error occurred while accessing /r/loop.txt.");
    EXPECT_EQ(form.GetText(IDC_WIRE_DIAMETER), "0.500");
}

TEST(Reader, ResetEmptiesTheWholeForm)
{
    MemoryLoopForm form = ExampleForm(true);
    // Reset clears every report row, not just the six inputs.
    ResetForm(form);
    for (const ReportRow &row : kReportRows)
        EXPECT_EQ(form.GetText(row.id), "") << row.id;
}

TEST(LineReader, SplitsLinesWhateverThePieces)
{
    const std::string bytes = "ab\r\n\r\ncd\ne\rf\r\n\n" + std::string(10, 'x') + "\r\nlast";
    for (std::size_t piece : {1u, 2u, 3u, 7u, 4096u}) {
        for (std::size_t chunk : {1u, 5u, 65536u}) {
            MemorySource source(bytes, piece);
            // A cap of 8 bytes per line with various chunk sizes. Lines end at LF, and a CR is
            // dropped only just before an LF, so "e\rf" stays whole. Ten x's are cut to eight, and
            // a last line without an end is still returned. Every pairing of piece and chunk gives
            // the same lines.
            LineReader reader(source, 8, chunk);
            Texts lines;
            std::string line;
            while (reader.Next(line) == LineReader::Status::Line)
                lines.push_back(line);
            EXPECT_EQ(lines, (Texts{"ab", "", "cd", "e\rf", "", "xxxxxxxx", "last"})) << piece << " " << chunk;
        }
    }
}

TEST(LineReader, KeepsAtMostTheCapAndDropsOnlyTheCrBeforeLf)
{
    struct Case {
        std::string bytes;
        std::string line;
    } cases[] = {
        {"abc\r\n", "abc"}, {"abcd\r\n", "abcd"}, {"abcde\r\n", "abcd"}, {"abcd\r", "abcd"},
        {"ab\r", "ab\r"},   {"\r\n", ""},         {"a\r\r\n", "a\r"},
    };
    for (const Case &c : cases) {
        MemorySource source(c.bytes, 1);
        // With a cap of 4: "abcde\r\n" keeps "abcd". "abcd\r" also gives "abcd", since the CR is
        // past the cap. "ab\r" keeps its CR because no LF follows. "a\r\r\n" loses only the CR
        // before the LF. Each case then ends.
        LineReader reader(source, 4, 2);
        std::string line;
        ASSERT_EQ(reader.Next(line), LineReader::Status::Line) << c.bytes;
        EXPECT_EQ(line, c.line) << c.bytes;
        EXPECT_EQ(reader.Next(line), LineReader::Status::End) << c.bytes;
    }
}

TEST(LineReader, ALongLineIsCutForItsMessage)
{
    std::vector<std::string> lines(3, "");
    // Over 20000 characters with no colon in either column. The result keeps and quotes only the
    // first kLineKeep bytes of the line.
    lines[2] = "Numero Spire" + std::string(20000, ' ') + ": 7";
    const Loaded loaded = Load(Join(lines));
    EXPECT_EQ(loaded.result.outcome, ReadResult::Outcome::BadLabel);
    EXPECT_EQ(loaded.result.text.size(), kLineKeep);
    EXPECT_EQ(loaded.message, "Line 3 error 1.\n\n>" + lines[2].substr(0, kLineKeep) + "<");
}

class ReaderFile : public ::testing::Test {
protected:
    TempDir dir;
    // The form starts filled with the example. LoadFile resets it first, so the failure tests can
    // check that nothing was written into it.
    MemoryLoopForm form = ExampleForm(true);

    ReadResult LoadFile(const std::string &path)
    {
        ResetForm(form);
        return ReadReportFile(path, form);
    }
};

TEST_F(ReaderFile, ReadsAStoredReport)
{
    const std::string path = dir.File("loop.txt");
    // Written with the real save, then read back from disk.
    ASSERT_TRUE(SaveReportFile(path, ToFileBytes(BuildReport(ExampleForm(true), Language::English, "loop.txt"))).ok());
    const ReadResult result = LoadFile(path);
    EXPECT_EQ(result.outcome, ReadResult::Outcome::Loaded) << ReaderMessage(result, path);
    EXPECT_EQ(Inputs(form), (Texts{"7", "76.000", "5.000", "0.500", "360", "10"}));
}

TEST_F(ReaderFile, FilesThatCannotBeOpened)
{
    ASSERT_EQ(mkdir(dir.File("folder.txt").c_str(), 0755), 0);
    const std::string held = dir.File("held.txt");
    WriteBytes(held, "x\r\n");
    const int holder = open(held.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // An exclusive flock on the file is reported as a sharing violation. The other cases are a
    // missing file, a missing folder, a folder, and an empty path shown as "an unnamed file".
    // After each, the form is still reset.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.File("missing.txt"), dir.File("missing.txt") + " was not found."},
        {dir.File("nofolder/loop.txt"), dir.File("nofolder/loop.txt") + " contains an incorrect path."},
        {dir.File("folder.txt"), "Access to " + dir.File("folder.txt") + " was denied."},
        {held, "Encountered a sharing violation while accessing " + held + "."},
        {"", "an unnamed file contains an incorrect path."},
    };
    for (const Case &c : cases) {
        const ReadResult result = LoadFile(c.path);
        EXPECT_EQ(result.outcome, ReadResult::Outcome::OpenFailed) << c.path;
        EXPECT_EQ(ReaderMessage(result, c.path), c.message);
        for (const ReportRow &row : kReportRows)
            EXPECT_EQ(form.GetText(row.id), "") << "the form stays reset";
    }
    close(holder);
}

TEST_F(ReaderFile, AFileWithoutReadPermission)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads any file whatever its mode";
    const std::string path = dir.File("secret.txt");
    WriteBytes(path, "x");
    // Mode 0 removes every permission. As non-root the open is refused as access denied.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    EXPECT_EQ(ReaderMessage(LoadFile(path), path), "Access to " + path + " was denied.");
}

// Big files: read in bounded memory (and, as measured, in well under a
// second for the gigabyte, which is never read past line 25).
TEST_F(ReaderFile, AGigabyteFileIsReadOnlyToLineTwentyFive)
{
    const std::string path = dir.File("huge.txt");
    test::WriteBytes(path, ToFileBytes(BuildReport(ExampleForm(true), Language::Italian, "huge.txt")));
    // The file is extended to 1 GiB after the report, so its size costs no disk.
    ASSERT_EQ(truncate(path.c_str(), 1LL << 30), 0); // the rest is a hole of zeros
    const long before = test::PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    const ReadResult result = LoadFile(path);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The time is recorded, not asserted. Only the rise in peak memory, under 16 MiB, is checked.
    RecordProperty("milliseconds", static_cast<int>(ms.count()));
    EXPECT_EQ(result.outcome, ReadResult::Outcome::Loaded);
    EXPECT_LT(test::PeakKiB() - before, 16 * 1024);
}

// A line of 100 MB is no report line: reading gives up after 1 MiB with the
// file-error text rather than reading the whole file.
TEST_F(ReaderFile, AHundredMegabyteLineIsGivenUpInBoundedMemory)
{
    const std::string path = dir.File("oneline.txt");
    {
        std::FILE *file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // 100 blocks of 1 MiB of '7' with no line end, so the first line never ends.
        const std::string block(1 << 20, '7');
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(std::fwrite(block.data(), 1, block.size(), file), block.size());
        std::fclose(file);
    }
    const long before = test::PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    const ReadResult result = LoadFile(path);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    RecordProperty("milliseconds", static_cast<int>(ms.count()));
    // The reader gives up with the generic file-error text, and peak memory grows by less than 16
    // MiB.
    EXPECT_EQ(ReaderMessage(result, path), "An unknown error occurred while accessing " + path + ".");
    EXPECT_LT(test::PeakKiB() - before, 16 * 1024);
}

} // namespace
} // namespace quadrix
