// SPDX-License-Identifier: GPL-3.0-or-later
// The stored report: Windows-1252 bytes, CRLF, and a save that never loses
// the file that was there before.
#include "exampleform.h"
#include "calc/loopcalc.h"
#include "report/codepage.h"
#include "report/reportfile.h"
#include "report/reportwriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

namespace quadrix {
namespace {

using test::Golden;
using test::Listing;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

using test::ExampleForm;

TEST(CodePage, ConvertsAtTheFilesEdge)
{
    struct Case {
        const char *utf8;
        const char *bytes;
    } cases[] = {
        {"Capacit\xC3\xA0", "Capacit\xE0"},
        {"[\xC2\xB5H]", "[\xB5H]"},
        {"\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC5\xB8", "\x80 \x93q\x94 \x9F"}, // euro, quotes, Y diaeresis
        {"\xC3\xBF\xC2\xA0", "\xFF\xA0"},
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80x", "??x"},   // CJK and an emoji have no byte
        {"a\xC3" "b", "a?b"},                          // cut sequence
        {"\xC0\xAF\xED\xA0\x80", "?????"},            // overlong form, surrogate
    };
    for (const Case &c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

// All 256 byte values survive a trip to UTF-8 and back. Cp1252ToUtf8 therefore gives each byte a
// form that Utf8ToCp1252 maps back to that same byte.
TEST(CodePage, EveryByteComesBackUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
    EXPECT_EQ(Cp1252ToUtf8("\x80\xE0\xB5"), "\xE2\x82\xAC\xC3\xA0\xC2\xB5");
}

TEST(FileBytes, EmptyReportsByteForByte)
{
    MemoryLoopForm form;
    // An empty form with an empty name, compared in both languages to the stored expected files
    // byte for byte.
    EXPECT_EQ(ToFileBytes(BuildReport(form, Language::Italian, "")), Golden("empty_it.txt"));
    EXPECT_EQ(ToFileBytes(BuildReport(form, Language::English, "")), Golden("empty_en.txt"));
}

TEST(FileBytes, ExampleReportsByteForByte)
{
    const MemoryLoopForm form = ExampleForm();
    EXPECT_EQ(ToFileBytes(BuildReport(form, Language::Italian, "Quadrix.txt")), Golden("example_it.txt"));
    EXPECT_EQ(ToFileBytes(BuildReport(form, Language::English, "Quadrix.txt")), Golden("example_en.txt"));
}

TEST(FileBytes, FieldTextsAndNameAreConvertedCrlfAfterEveryLine)
{
    MemoryLoopForm form;
    // A character that has a byte is followed by one that has none. The field's line must end ": "
    // followed by that byte and '?'.
    form.SetText(IDC_FMIN, "\xE2\x82\xAC\xE4\xB8\xAD");
    const std::string bytes = ToFileBytes(BuildReport(form, Language::Italian, "citt\xC3\xA0.txt"));
    EXPECT_EQ(bytes.rfind("Trevalis Quadrix - Calcolo Antenne a Telaio - citt\xE0.txt\r\n\r\n", 0), 0u);
    EXPECT_NE(bytes.find(": \x80?\r\n"), std::string::npos);
    std::size_t lf = 0;
    // Each LF must come right after a CR; a bare LF anywhere fails. The report holds 34 lines and
    // ends with CRLF.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++lf;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(bytes[i - 1], '\r');
        }
    }
    EXPECT_EQ(lf, 34u);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

// The path is put in exactly as given, even with "%1", markup or entities. An empty path reads "an
// unnamed file". The BadSeek text has no closing period.
TEST(FileErrors, TextsNameThePathAsItStands)
{
    EXPECT_EQ(FileErrorText(FileErrorCause::DiskFull, "/a/b.txt"), "Disk full while accessing /a/b.txt.");
    EXPECT_EQ(FileErrorText(FileErrorCause::FileNotFound, "/x/%1<b>&amp;.txt"), "/x/%1<b>&amp;.txt was not found.");
    EXPECT_EQ(FileErrorText(FileErrorCause::AccessDenied, ""), "Access to an unnamed file was denied.");
    EXPECT_EQ(FileErrorText(FileErrorCause::BadSeek, "f"), "Seek failed on f");
    EXPECT_EQ(FileErrorText(FileErrorCause::None, "f"), "No error occurred.");
    EXPECT_EQ(FileErrorText(FileErrorCause::Generic, "f"), "An unknown error occurred while accessing f.");
}

// ENOENT alone does not decide the cause: a missing file in an existing folder is FileNotFound,
// while one in a missing folder is BadPath. The other errors map the same whatever the path, so
// "x" stands in for any path.
TEST(FileErrors, SystemErrorsMapToCauses)
{
    TempDir dir;
    struct Case {
        int error;
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {ENOENT, dir.File("missing.txt"), FileErrorCause::FileNotFound},
        {ENOENT, dir.File("nofolder/missing.txt"), FileErrorCause::BadPath},
        {ENOTDIR, "x", FileErrorCause::BadPath},
        {ENAMETOOLONG, "x", FileErrorCause::BadPath},
        {EMFILE, "x", FileErrorCause::TooManyOpenFiles},
        {ENFILE, "x", FileErrorCause::TooManyOpenFiles},
        {EACCES, "x", FileErrorCause::AccessDenied},
        {EROFS, "x", FileErrorCause::AccessDenied},
        {EISDIR, "x", FileErrorCause::AccessDenied},
        {ETXTBSY, "x", FileErrorCause::SharingViolation},
        {EWOULDBLOCK, "x", FileErrorCause::SharingViolation},
        {ENOSPC, "x", FileErrorCause::DiskFull},
        {EDQUOT, "x", FileErrorCause::DiskFull},
        {EIO, "x", FileErrorCause::HardIO},
        {EINVAL, "x", FileErrorCause::Generic},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CauseOfOpenError(c.error, c.path), c.cause) << c.error << " " << c.path;
}

class Save : public ::testing::Test {
protected:
    TempDir dir;
    // Each test saves the same Italian example report, built once per test object.
    const std::string report = ToFileBytes(BuildReport(ExampleForm(), Language::Italian, "loop.txt"));
};

TEST_F(Save, WritesANewFileWithTheUsualPermissions)
{
    const std::string path = dir.File("loop.txt");
    const SaveResult result = SaveReportFile(path, report);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"loop.txt"});
    // umask(0) returns the current mask and the next call puts it back. The new file must then
    // have mode 0666 less that mask, and no other file may be left in the folder.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(Save, ReplacesAnExistingFileKeepingItsPermissions)
{
    const std::string path = dir.File("loop.txt");
    // The old file is larger than the report, so a leftover tail would show in the comparison. Its
    // 0640 mode must survive, not fall back to the new-file mode.
    WriteBytes(path, std::string(5000, 'o'));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveReportFile(path, report).ok());
    EXPECT_EQ(ReadBytes(path), report);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"loop.txt"});
}

TEST_F(Save, ThroughASymbolicLinkReplacesTheFileItNames)
{
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
    const std::string real = dir.File("real/loop.txt");
    WriteBytes(real, "old");
    ASSERT_EQ(symlink("real/loop.txt", dir.File("link.txt").c_str()), 0);
    // Saving through the link replaces the file in real/. The link itself stays a link, and no
    // extra file appears next to the target.
    ASSERT_TRUE(SaveReportFile(dir.File("link.txt"), report).ok());
    EXPECT_EQ(ReadBytes(real), report);
    struct stat info {};
    ASSERT_EQ(lstat(dir.File("link.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Listing(dir.File("real")), std::set<std::string>{"loop.txt"});
}

TEST_F(Save, TargetsThatCannotBeOpened)
{
    // A folder named like a text file. Saving onto it is AccessDenied, a path in a missing folder
    // or an empty path is BadPath, and all three fail at the Open stage.
    ASSERT_EQ(mkdir(dir.File("folder.txt").c_str(), 0755), 0);
    struct Case {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {dir.File("nofolder/loop.txt"), FileErrorCause::BadPath},
        {dir.File("folder.txt"), FileErrorCause::AccessDenied},
        {"", FileErrorCause::BadPath},
    };
    for (const Case &c : cases) {
        const SaveResult result = SaveReportFile(c.path, report);
        EXPECT_EQ(result.stage, SaveResult::Stage::Open) << c.path;
        EXPECT_EQ(result.cause, c.cause) << c.path;
    }
    // Nothing was created by the failed saves, in the temporary folder or inside folder.txt.
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"folder.txt"});
    EXPECT_TRUE(Listing(dir.File("folder.txt")).empty());
}

TEST_F(Save, AFileHeldByAnotherQuadrixIsASharingViolation)
{
    const std::string path = dir.File("loop.txt");
    WriteBytes(path, "old");
    const int holder = open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // An exclusive flock held on another descriptor makes the save fail at Open as a sharing
    // violation, and the old content stays.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    const SaveResult result = SaveReportFile(path, report);
    close(holder);
    EXPECT_EQ(result.stage, SaveResult::Stage::Open);
    EXPECT_EQ(result.cause, FileErrorCause::SharingViolation);
    EXPECT_EQ(ReadBytes(path), "old");
}

TEST_F(Save, ReadOnlyFolderKeepsTheOldFile)
{
    const std::string folder = dir.File("ro");
    // Root writes into any folder whatever its mode: a read-only mount
    // refuses root too. Without root, the folder's mode is enough.
    test::TmpfsMount mount(folder, "size=1m");
    if (!mount.Mounted()) {
        if (geteuid() == 0)
            GTEST_SKIP() << "cannot mount a tmpfs here, and root ignores folder modes";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    const std::string path = folder + "/loop.txt";
    WriteBytes(path, "old report\r\n");
    // A read-only mount also refuses root. Without a mount, the folder loses its write bit
    // instead.
    if (mount.Mounted())
        ASSERT_TRUE(mount.MakeReadOnly());
    else
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    const SaveResult result = SaveReportFile(path, report);
    EXPECT_EQ(Listing(folder), std::set<std::string>{"loop.txt"});
    if (!mount.Mounted()) {
        // The file itself may be written: it is rewritten where it is.
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(ReadBytes(path), report);
        return;
    }
    // On the read-only mount the save fails at Open with AccessDenied and the old report stays.
    EXPECT_EQ(result.stage, SaveResult::Stage::Open);
    EXPECT_EQ(result.cause, FileErrorCause::AccessDenied);
    EXPECT_EQ(ReadBytes(path), "old report\r\n");
}

TEST_F(Save, FullDiskKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string folder = dir.File("small");
    test::TmpfsMount mount(folder, "size=64k");
    if (!mount.Mounted())
        GTEST_SKIP() << "a small tmpfs needs root and mount rights";
    const std::string path = folder + "/loop.txt";
    const std::string old = std::string(3000, 'o') + "\r\n";
    WriteBytes(path, old);
    mount.Fill();
    const SaveResult result = SaveReportFile(path, report);
    // The failure comes at the Write stage as DiskFull. The old content and the folder listing are
    // unchanged, so no partial or temporary file remains.
    EXPECT_EQ(result.stage, SaveResult::Stage::Write);
    EXPECT_EQ(result.cause, FileErrorCause::DiskFull);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"filler", "loop.txt"}));
    // With room again the same save succeeds.
    unlink((folder + "/filler").c_str());
    EXPECT_TRUE(SaveReportFile(path, report).ok());
    EXPECT_EQ(ReadBytes(path), report);
}

TEST(FileName, IsThePathWithoutItsFolder)
{
    // Returns the part after the last '/'. A path without '/' comes back whole.
    EXPECT_EQ(FileNameOf("/home/u/loop.txt"), "loop.txt");
    EXPECT_EQ(FileNameOf("loop.txt"), "loop.txt");
    EXPECT_EQ(FileNameOf("/loop"), "loop");
}

} // namespace
} // namespace quadrix
