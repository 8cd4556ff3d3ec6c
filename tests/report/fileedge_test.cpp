// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening at the edges of the file system: devices, named pipes,
// sockets, links of every kind, files that cannot be replaced by a new one,
// and what a replaced file keeps. Devices, other owners and attributes need
// root; those cases are skipped with the reason when not root.
#include "exampleform.h"
#include "report/reportfile.h"
#include "report/reportreader.h"
#include "report/reportwriter.h"
#include "testfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>

namespace quadrix {
namespace {

using test::Listing;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr uid_t kNobody = 65534;

// Uses lstat, so a symbolic link reports S_IFLNK rather than its target's type; a path that cannot
// be examined yields 0, which matches no type constant.
mode_t TypeOf(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// Follows links, unlike TypeOf; if stat fails, the zero-initialised struct comes back, so an
// inode, owner or link count read from it is 0.
struct stat StatOf(const std::string &path)
{
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

// readlink puts no terminator in the buffer, so the string is built from the returned length; a
// path that is not a link gives an empty string.
std::string LinkText(const std::string &path)
{
    char buffer[4096];
    const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

std::string Attribute(const std::string &path, const char *name)
{
    char buffer[4096];
    const ssize_t length = getxattr(path.c_str(), name, buffer, sizeof buffer);
    return length < 0 ? std::string("<none>") : std::string(buffer, static_cast<std::size_t>(length));
}

// Runs `work` in a child process under another user (root only); true when
// it returned true there.
bool RunAs(uid_t user, const std::function<bool()> &work)
{
    // The child ends with _exit, so the test framework's exit handlers and buffered output never
    // run twice; the parent reads only the exit code.
    const pid_t child = fork();
    if (child == 0) {
        // setgid comes first because once setuid drops root, the process may no longer change its
        // group; any failing step gives exit code 1.
        const bool ok = setgid(user) == 0 && setuid(user) == 0 && work();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // A fork failure (child < 0), a failed wait or a death by signal all count as false.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class SaveEdge : public ::testing::Test {
protected:
    TempDir dir;
    // Built once per test: the example form rendered in Italian under the name loop.txt, the bytes
    // every save below writes.
    const std::string report = ToFileBytes(BuildReport(test::ExampleForm(), Language::Italian, "loop.txt"));
    // Uses the effective id, the one the kernel checks for mknod, chown, mount and permission
    // overrides.
    static bool Root() { return geteuid() == 0; }
};

TEST_F(SaveEdge, ANamedPipeWithoutReaderFailsAtOnceAndStaysAPipe)
{
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("pipe.txt", dir.File("link.txt").c_str()), 0);
    // The link is a relative link to the pipe, so each pass must reach the same FIFO; opening a
    // FIFO for writing with no reader would block forever, and the five-second bound shows the
    // save did not wait.
    for (const std::string &path : {fifo, dir.File("link.txt")}) {
        const auto start = std::chrono::steady_clock::now();
        const SaveResult result = SaveReportFile(path, report);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
        EXPECT_EQ(result.stage, SaveResult::Stage::Open) << path;
        EXPECT_EQ(FileErrorText(result.cause, path), "Access to " + path + " was denied.");
    }
    EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(TypeOf(dir.File("link.txt")), static_cast<mode_t>(S_IFLNK));
    // Only the two original names remain, so no temporary file was left in the folder.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"link.txt", "pipe.txt"}));
}

TEST_F(SaveEdge, ANamedPipeWithAReaderGetsTheReport)
{
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // O_NONBLOCK lets this read end open without a writer; keeping it open is what lets the save's
    // open for writing succeed.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(SaveReportFile(fifo, report).ok());
    // Room for ten extra bytes, so a save that wrote more than the report shows up as a mismatch
    // after the resize.
    std::string got(report.size() + 10, '\0');
    const ssize_t count = read(reader, got.data(), got.size());
    close(reader);
    ASSERT_GT(count, 0);
    got.resize(static_cast<std::size_t>(count));
    EXPECT_EQ(got, report);
    EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
}

TEST_F(SaveEdge, APipeWhoseReaderLeftIsAFailureNotASignal)
{
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A reader that takes nothing and goes while the writer waits for room.
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // After 100 ms the last read end goes away, so the writer blocked on a full pipe gets a
    // broken-pipe error; if SIGPIPE were left to its default, it would end the whole test process
    // instead of returning a Write-stage result.
    std::thread reader([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(fd);
    });
    const std::string big(1 << 20, 'x'); // more than a pipe holds
    const SaveResult result = SaveReportFile(fifo, big);
    reader.join();
    EXPECT_EQ(result.stage, SaveResult::Stage::Write);
    EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
}

TEST_F(SaveEdge, DevicesAreWrittenIntoNeverReplaced)
{
    if (!Root())
        GTEST_SKIP() << "making device nodes needs root";
    struct Case {
        const char *name;
        unsigned minor; // of the memory devices: 3 null, 7 full
        bool ok;
        FileErrorCause cause;
    } cases[] = {
        {"null.txt", 3, true, FileErrorCause::None},
        {"full.txt", 7, false, FileErrorCause::DiskFull},
    };
    for (const Case &c : cases) {
        const std::string device = dir.File(c.name);
        // Major 1 with the minor from the case; mode 0666 so the save can open it for writing.
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, c.minor)), 0);
        const std::string link = device + ".link";
        ASSERT_EQ(symlink(device.c_str(), link.c_str()), 0);
        // Each device is saved to by its own name and through an absolute link; the null device
        // takes the bytes and the full one reports DiskFull.
        for (const std::string &path : {device, link}) {
            const SaveResult result = SaveReportFile(path, report);
            EXPECT_EQ(result.ok(), c.ok) << path;
            EXPECT_EQ(result.cause, c.cause) << path;
        }
        EXPECT_EQ(TypeOf(device), static_cast<mode_t>(S_IFCHR)) << c.name;
        // The device number is unchanged, so the node was written into and not recreated.
        EXPECT_EQ(StatOf(device).st_rdev, makedev(1, c.minor)) << c.name;
        EXPECT_EQ(TypeOf(link), static_cast<mode_t>(S_IFLNK)) << c.name;
    }
    // Two device nodes and their two links make four entries.
    EXPECT_EQ(Listing(dir.Path()).size(), 4u); // no file was made beside them
}

TEST_F(SaveEdge, ASocketIsRefusedAndStaysASocket)
{
    const std::string path = dir.File("socket.txt");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminating byte after the copied path only while the path is
    // shorter than sun_path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // bind creates the socket's entry in the file system; it stays after close, which is why the
    // type is checked after close(fd).
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    const SaveResult result = SaveReportFile(path, report);
    close(fd);
    EXPECT_EQ(result.stage, SaveResult::Stage::Open);
    EXPECT_EQ(result.cause, FileErrorCause::AccessDenied);
    EXPECT_EQ(TypeOf(path), static_cast<mode_t>(S_IFSOCK));
}

TEST_F(SaveEdge, ADanglingLinkCreatesItsTarget)
{
    ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
    ASSERT_EQ(symlink("real/new.txt", dir.File("link.txt").c_str()), 0);
    // A chain of links ends at the same new file.
    ASSERT_EQ(symlink(dir.File("link.txt").c_str(), dir.File("chain.txt").c_str()), 0);
    ASSERT_TRUE(SaveReportFile(dir.File("chain.txt"), report).ok());
    EXPECT_EQ(ReadBytes(dir.File("real/new.txt")), report);
    // Both links still hold their old text, so the save created the target rather than replacing
    // either link with a file.
    EXPECT_EQ(LinkText(dir.File("link.txt")), "real/new.txt");
    EXPECT_EQ(LinkText(dir.File("chain.txt")), dir.File("link.txt"));
    EXPECT_EQ(Listing(dir.File("real")), std::set<std::string>{"new.txt"});
}

TEST_F(SaveEdge, ALinkIntoAMissingFolderIsABadPath)
{
    ASSERT_EQ(symlink("nofolder/new.txt", dir.File("link.txt").c_str()), 0);
    ASSERT_EQ(symlink("loop.txt", dir.File("loop.txt").c_str()), 0); // a link to itself
    struct Case {
        std::string path;
        FileErrorCause cause;
    } cases[] = {
        {dir.File("link.txt"), FileErrorCause::BadPath},
        {dir.File("loop.txt"), FileErrorCause::BadPath},
    };
    // The missing folder and the self-loop both map to BadPath at the open stage, and in each case
    // the link itself is left in place.
    for (const Case &c : cases) {
        const SaveResult result = SaveReportFile(c.path, report);
        EXPECT_EQ(result.stage, SaveResult::Stage::Open) << c.path;
        EXPECT_EQ(result.cause, c.cause) << c.path;
        EXPECT_EQ(TypeOf(c.path), static_cast<mode_t>(S_IFLNK)) << c.path;
    }
    EXPECT_EQ(LinkText(dir.File("link.txt")), "nofolder/new.txt");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"link.txt", "loop.txt"}));
}

TEST_F(SaveEdge, AFileWithSeveralHardLinksKeepsThemAll)
{
    // A second hard name makes this file one that must be rewritten through its existing inode; a
    // replacement file would detach other.txt.
    const std::string path = dir.File("loop.txt");
    WriteBytes(path, "old");
    ASSERT_EQ(link(path.c_str(), dir.File("other.txt").c_str()), 0);
    const ino_t inode = StatOf(path).st_ino;
    ASSERT_TRUE(SaveReportFile(path, report).ok());
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(ReadBytes(dir.File("other.txt")), report);
    // The same inode and a link count of 2 show the rewrite happened in place.
    EXPECT_EQ(StatOf(path).st_ino, inode);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"loop.txt", "other.txt"}));
    // A shorter report leaves nothing of the longer old one behind.
    const std::string shorter = ToFileBytes(BuildReport(MemoryLoopForm(), Language::Italian, ""));
    ASSERT_TRUE(SaveReportFile(path, shorter).ok());
    EXPECT_EQ(ReadBytes(dir.File("other.txt")), shorter);
}

TEST_F(SaveEdge, InPlaceOnAFullDiskPutsTheOldBytesBack)
{
    const std::string folder = dir.File("small");
    test::TmpfsMount mount(folder, "size=64k");
    if (!mount.Mounted())
        GTEST_SKIP() << "a small tmpfs needs root and mount rights";
    const std::string path = folder + "/loop.txt";
    // The old file fills its page of the file system to the last byte.
    const std::string old = std::string(4094, 'o') + "\r\n";
    WriteBytes(path, old);
    // The second name forces an in-place rewrite, and Fill then takes the rest of the 64 KiB, so
    // the 5000 extra bytes cannot fit.
    ASSERT_EQ(link(path.c_str(), (folder + "/other.txt").c_str()), 0);
    mount.Fill();
    const SaveResult result = SaveReportFile(path, report + std::string(5000, ' '));
    EXPECT_EQ(result.stage, SaveResult::Stage::Write);
    EXPECT_EQ(result.cause, FileErrorCause::DiskFull);
    // After the failed write, the original 4096 bytes are back, and both names still share the
    // inode.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(StatOf(path).st_nlink, 2u);
    // filler is the file Fill created; nothing else was left by the save.
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"filler", "loop.txt", "other.txt"}));
}

TEST_F(SaveEdge, AFolderThatRefusesNewFilesGetsTheFileRewrittenInPlace)
{
    // Read-only folder, file writable: no temporary file can be made.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    const std::string folder = dir.File("ro");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/loop.txt";
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    // With the folder at 0555, no entry can be created or renamed there, while the file's 0666
    // still allows writing it.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    // Captures by reference; under RunAs it runs in the forked child after the user switch.
    const auto save = [&] { return SaveReportFile(path, report).ok(); };
    if (Root())
        EXPECT_TRUE(RunAs(kNobody, save)); // root would write into any folder
    else
        EXPECT_TRUE(save());
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(Listing(folder), std::set<std::string>{"loop.txt"});
}

TEST_F(SaveEdge, AnotherUsersFileInASharedStickyFolderKeepsItsOwner)
{
    if (!Root())
        GTEST_SKIP() << "files of another user need root";
    // As in /tmp: anyone may make files, only the owner replace them.
    ASSERT_EQ(chmod(dir.Path().c_str(), 01777), 0);
    const std::string path = dir.File("loop.txt");
    WriteBytes(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    EXPECT_TRUE(RunAs(kNobody, [&] { return SaveReportFile(path, report).ok(); }));
    EXPECT_EQ(ReadBytes(path), report);
    // The owner is still root (uid 0), which only an in-place rewrite keeps when the writer is not
    // root.
    EXPECT_EQ(StatOf(path).st_uid, 0u);
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"loop.txt"});
}

TEST_F(SaveEdge, AReplacedFileKeepsOwnerModeAccessListAndAttributes)
{
    if (!Root())
        GTEST_SKIP() << "giving a file to another user needs root";
    const std::string path = dir.File("loop.txt");
    WriteBytes(path, "old");
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The value length 7 is the length of the seven-character text, without a terminator.
    if (setxattr(path.c_str(), "user.origin", "bench 3", 7, 0) != 0)
        GTEST_SKIP() << "this file system keeps no user attributes";
    const std::string command = "setfacl -m u:daemon:rw '" + path + "'";
    // A failure here only turns off the ACL check below; the test goes on.
    const bool acl = std::system(command.c_str()) == 0;
    // The raw ACL attribute is kept so it can be compared byte for byte after the replacement.
    const std::string aclBefore = Attribute(path, "system.posix_acl_access");
    const struct stat before = StatOf(path);

    ASSERT_TRUE(SaveReportFile(path, report).ok());
    const struct stat after = StatOf(path);
    EXPECT_EQ(ReadBytes(path), report);
    // A new inode proves the replace path was taken, so the owner, group, mode, attribute and ACL
    // had to be copied onto it.
    EXPECT_NE(after.st_ino, before.st_ino); // replaced, not rewritten
    EXPECT_EQ(after.st_uid, kNobody);
    EXPECT_EQ(after.st_gid, kNobody);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Attribute(path, "user.origin"), "bench 3");
    if (acl)
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), aclBefore);
    else
        std::printf("setfacl is missing (package acl): the access list was not checked\n");
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"loop.txt"});
}

TEST_F(SaveEdge, ANewFileInAFolderWithADefaultAccessListGetsIt)
{
    // Only what the old file had is given to its replacement: an inherited
    // list is dropped when the old file had none.
    const std::string command = "setfacl -d -m u:daemon:rw '" + dir.Path() + "' 2>/dev/null";
    // The command's stderr is discarded, so a missing tool or an unsupported file system just
    // skips the test.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "setfacl is missing (package acl) or access lists are not supported here";
    const std::string path = dir.File("loop.txt");
    // The file did not exist before, so it is created under the folder's default list and gets an
    // access list.
    ASSERT_TRUE(SaveReportFile(path, report).ok());
    EXPECT_NE(Attribute(path, "system.posix_acl_access"), "<none>");
    const std::string plain = dir.File("plain.txt");
    WriteBytes(plain, "old");
    // WriteBytes also inherits the default list, so it is removed here; ENODATA means there was
    // none to remove, which is fine too.
    ASSERT_EQ(removexattr(plain.c_str(), "system.posix_acl_access") == 0 || errno == ENODATA, true);
    ASSERT_TRUE(SaveReportFile(plain, report).ok());
    // The replacement was created in the same folder yet carries no list, since the old file had
    // none.
    EXPECT_EQ(Attribute(plain, "system.posix_acl_access"), "<none>");
}

// ---- names of open descriptors are written through them ----

// The names that lead to a descriptor of this process, for fd.
std::vector<std::string> NamesOfDescriptor(int fd, const TempDir &dir)
{
    // Five paths that all resolve to descriptor fd of the process that opens them: the /dev/fd and
    // /proc forms, plus a link in dir to /proc/self/fd/N, which the caller must unlink.
    const std::string number = std::to_string(fd);
    const std::string link = dir.File("fd-link-" + number);
    // An EXPECT rather than an ASSERT, because an ASSERT cannot return from a function that
    // returns a value.
    EXPECT_EQ(symlink(("/proc/self/fd/" + number).c_str(), link.c_str()), 0);
    return {"/dev/fd/" + number, "/proc/self/fd/" + number, "/proc/thread-self/fd/" + number,
            "/proc/" + std::to_string(getpid()) + "/fd/" + number, link};
}

TEST_F(SaveEdge, ADescriptorsNameIsWrittenThroughItAtItsOffsetNeverReplaced)
{
    const std::string log = dir.File("build.log");
    for (const bool append : {true, false}) {
        WriteBytes(log, "first line\n");
        // Written once in append mode and once without, to compare where the writes land.
        const int fd = open(log.c_str(), O_WRONLY | (append ? O_APPEND : 0));
        ASSERT_GE(fd, 0);
        // Without O_APPEND, writes start at byte 6: "first " stays and the first name,
        // "</dev/fd/N>" (at least 11 bytes), covers the old 5-byte tail "line\n", so nothing of it
        // survives.
        ASSERT_EQ(lseek(fd, 6, SEEK_SET), 6); // an appending one writes at the end all the same
        const ino_t inode = StatOf(log).st_ino;
        // Each save writes at the descriptor's current offset and moves it, so the five names
        // appear one after another with nothing truncated between them.
        std::string expected = append ? "first line\n" : "first ";
        for (const std::string &name : NamesOfDescriptor(fd, dir)) {
            ASSERT_TRUE(SaveReportFile(name, "<" + name + ">").ok()) << name;
            expected += "<" + name + ">";
            // Each name is still a link, so the save wrote through it and did not put a regular
            // file in its place.
            EXPECT_EQ(TypeOf(name), static_cast<mode_t>(S_IFLNK)) << name;
        }
        close(fd);
        EXPECT_EQ(ReadBytes(log), expected);
        // The inode stays the same, so build.log was never replaced.
        EXPECT_EQ(StatOf(log).st_ino, inode);
        // The fd-link entry must go before the listing check; the next pass may get the same
        // number and would fail to create its link.
        unlink(dir.File("fd-link-" + std::to_string(fd)).c_str());
        EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"build.log"}));
    }
}

TEST_F(SaveEdge, ADeletedFileHeldOpenIsWrittenWithoutAStrayFile)
{
    const std::string path = dir.File("del.txt");
    const int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // After unlink, the /proc name is the only way to reach the file; a save that created a file
    // from the link's text would leave it in the folder.
    unlink(path.c_str());
    ASSERT_TRUE(SaveReportFile("/proc/self/fd/" + std::to_string(fd), report).ok());
    EXPECT_TRUE(Listing(dir.Path()).empty());
    std::string back(report.size() + 1, '\0');
    // The buffer is one byte larger than the report, so a longer file would read back more than
    // report.size() bytes.
    EXPECT_EQ(pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(report.size()));
    back.resize(report.size());
    EXPECT_EQ(back, report);
    close(fd);
}

TEST_F(SaveEdge, ADescriptorThatCannotTakeTheReportFails)
{
    const std::string path = dir.File("in.txt");
    WriteBytes(path, "kept");
    const int reading = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    // The descriptor is open for reading only, so writing through its name is refused at open.
    const SaveResult readOnly = SaveReportFile("/dev/fd/" + std::to_string(reading), report);
    EXPECT_EQ(readOnly.stage, SaveResult::Stage::Open);
    EXPECT_EQ(readOnly.cause, FileErrorCause::AccessDenied);
    close(reading);
    // The number is no longer open: nothing of that name is created.
    EXPECT_EQ(SaveReportFile("/proc/self/fd/" + std::to_string(reading), report).stage, SaveResult::Stage::Open);
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"in.txt"}));
}

TEST_F(SaveEdge, AnotherProcesssDescriptorKeepsItsAppending)
{
    const std::string log = dir.File("other.log");
    WriteBytes(log, "first line\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child holds an appending descriptor to the log, reports y or n through the pipe, and
    // then waits in pause until it is killed.
    if (child == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_APPEND);
        char go = fd >= 0 ? 'y' : 'n';
        (void)!write(ready[1], &go, 1);
        pause();
        _exit(0);
    }
    char go = 0;
    ASSERT_EQ(read(ready[0], &go, 1), 1);
    ASSERT_EQ(go, 'y');
    // The child's descriptors: 0-2, the pipe's two ends, then the log.
    std::string name;
    // Searches descriptors 3 to 63 of the child for the one whose link text is the log's path.
    for (int fd = 3; fd < 64 && name.empty(); ++fd) {
        const std::string candidate = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
        if (LinkText(candidate) == log)
            name = candidate;
    }
    ASSERT_FALSE(name.empty());
    // Saving through the other process's descriptor name must append after "first line\n", not
    // overwrite from byte 0.
    EXPECT_TRUE(SaveReportFile(name, "appended").ok());
    // pause never returns by itself, so the child is ended by SIGKILL and reaped.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(ReadBytes(log), "first line\nappended");
}

// ---- the kernel's own files, long paths, large files, limits, signals ----

TEST_F(SaveEdge, FilesOfTheKernelsOwnAreNotWritten)
{
    // Its content before the attempts, to show the write to comm changed nothing.
    const std::string comm = ReadBytes("/proc/self/comm");
    for (const std::string &path : {std::string("/proc/self/comm"), std::string("/proc/self/new.txt"),
                                    std::string("/sys/kernel/new.txt")}) {
        const SaveResult result = SaveReportFile(path, report);
        EXPECT_EQ(result.stage, SaveResult::Stage::Open) << path;
        EXPECT_EQ(result.cause, FileErrorCause::AccessDenied) << path;
    }
    EXPECT_EQ(ReadBytes("/proc/self/comm"), comm);
    // A link into /sys is no way round.
    ASSERT_EQ(symlink("/sys/kernel/mm/transparent_hugepage/enabled", dir.File("thp.txt").c_str()), 0);
    // The link itself resolves, but the target under /sys is still refused with AccessDenied.
    EXPECT_EQ(SaveReportFile(dir.File("thp.txt"), report).cause, FileErrorCause::AccessDenied);
}

TEST_F(SaveEdge, TheLongestPathsSave)
{
    // 4,090 bytes in all: the system takes 4,095.
    std::string folder = dir.Path();
    // Adds 251-byte steps ("/" plus 250) while under 3834 bytes; e.g. a 20-byte base reaches 3785
    // after 15 steps and 4036 after 16, leaving 4090 - 4036 - 1 = 53 bytes for the file name.
    while (folder.size() < 4090 - 256) { // leaves the last component 255 bytes at most
        folder += "/" + std::string(250, 'd');
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    }
    const std::string path = folder + "/" + std::string(4090 - folder.size() - 1, 'f');
    ASSERT_EQ(path.size(), 4090u);
    // The first save creates the file, and the second replaces an existing one at the same length.
    ASSERT_TRUE(SaveReportFile(path, "old").ok());
    ASSERT_TRUE(SaveReportFile(path, report).ok()); // replacing, as well
    EXPECT_EQ(ReadBytes(path), report);
    EXPECT_EQ(Listing(folder), (std::set<std::string>{std::string(4090 - folder.size() - 1, 'f')}));
}

TEST_F(SaveEdge, OnlyFilesUpTo1MiBAreRewrittenInPlace)
{
    const std::string path = dir.File("big.txt");
    // 1,048,576 bytes and one more: the limit itself and the first size over it.
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
        const std::string old(size, 'o');
        WriteBytes(path, old);
        // The hard link forces the in-place path, the only one the size limit applies to.
        ASSERT_EQ(link(path.c_str(), dir.File("other.txt").c_str()), 0);
        const SaveResult result = SaveReportFile(path, report);
        if (size <= (std::size_t{1} << 20)) {
            EXPECT_TRUE(result.ok());
            EXPECT_EQ(ReadBytes(dir.File("other.txt")), report);
        } else {
            EXPECT_EQ(result.stage, SaveResult::Stage::Open);
            EXPECT_EQ(result.cause, FileErrorCause::TooLargeToRewrite);
            EXPECT_EQ(FileErrorText(result.cause, "big.txt"),
                      "big.txt is too large to be rewritten where it is (over 1 MiB); it was left as it was.");
            EXPECT_TRUE(ReadBytes(path) == old && ReadBytes(dir.File("other.txt")) == old);
        }
        // The second name is removed each pass, so link() in the next pass does not fail with the
        // name already taken.
        unlink(dir.File("other.txt").c_str());
        EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"big.txt"}));
    }
}

// Runs work in a child process; its wait status.
int InChild(const std::function<int()> &work)
{
    // Raw wait status, so the caller can tell an exit code from a death by signal; the child's int
    // result becomes its exit code through _exit.
    const pid_t child = fork();
    if (child == 0)
        _exit(work());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(SaveEdge, OverTheFileSizeLimitIsADiskFullErrorNotASignal)
{
    const std::string path = dir.File("limit.txt");
    WriteBytes(path, "old");
    const int status = InChild([&] {
        // The default action of SIGXFSZ ends the process, so a save that let the signal through
        // would show as a signal in the status.
        signal(SIGXFSZ, SIG_DFL);
        // An 8192-byte limit against a 65,536-byte report, so the write must go past it.
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        const SaveResult result = SaveReportFile(path, std::string(65536, 'n'));
        // The limit's signal is the default's again afterwards.
        struct sigaction now {};
        sigaction(SIGXFSZ, nullptr, &now);
        // Exit code 0 only when the failure was reported as a Write-stage DiskFull and the SIGXFSZ
        // handler was back to SIG_DFL.
        return result.stage == SaveResult::Stage::Write && result.cause == FileErrorCause::DiskFull &&
                       now.sa_handler == SIG_DFL
                   ? 0
                   : 1;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The old three bytes are still there, and no partial file remains in the folder.
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"limit.txt"}));
}

// SIGTERM (and its kin) sent at any moment of a save: the process still ends
// by that signal, the file is then whole, old or new, and nothing is left
// beside it. Both ways of saving: a new file renamed into place, and the
// rewrite in place of a file with two names.
TEST_F(SaveEdge, ASignalDuringASaveWaitsForItsEnd)
{
    const std::string path = dir.File("loop.txt");
    // 600 KiB stays under the 1 MiB in-place limit, so the in-place rounds use that path too.
    const std::size_t size = 600 * 1024;
    const std::string a(size, 'a'), b(size, 'b');
    for (const bool inPlace : {false, true}) {
        for (int round = 0; round < 12; ++round) {
            WriteBytes(path, a);
            if (inPlace) {
                // A second name switches the save to the in-place rewrite.
                ASSERT_EQ(link(path.c_str(), dir.File("other.txt").c_str()), 0);
            }
            int ready[2];
            ASSERT_EQ(pipe(ready), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(ready[0]);
                close(ready[1]); // the parent's read sees the end: saving has begun
                for (;;)
                    SaveReportFile(path, ReadBytes(path) == a ? b : a);
            }
            close(ready[1]);
            char none = 0;
            // The read returns 0 only after every write end is closed, the child's included, so
            // the child is running its loop by then.
            ASSERT_EQ(read(ready[0], &none, 1), 0);
            close(ready[0]);
            // The wait grows by 1.7 ms a round, from 1 ms in round 0 to 19.7 ms in round 11, so
            // the signal lands at different moments of a save.
            std::this_thread::sleep_for(std::chrono::microseconds(1000 + 1700 * round));
            const int signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
            // The four signals take turns, so each is sent three times in each mode.
            const int sent = signals[round % 4];
            kill(child, sent);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            // The child must die by the signal it was sent, not exit by some other route.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sent) << status;
            const std::string now = ReadBytes(path);
            EXPECT_TRUE(now == a || now == b) << "in place " << inPlace << ", round " << round << ": "
                                              << now.size() << " bytes";
            if (inPlace) {
                EXPECT_EQ(ReadBytes(dir.File("other.txt")), now);
                // The second name is removed so that the next round's link() can create it again.
                unlink(dir.File("other.txt").c_str());
            }
            EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"loop.txt"})) << round;
        }
    }
}

// Writing into a pipe whose reader never reads is no moment to hold signals
// off: SIGTERM ends the program there as anywhere else.
TEST_F(SaveEdge, ASignalEndsAWriteIntoAPipeThatIsNeverRead)
{
    const std::string fifo = dir.File("pipe.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const bool named : {false, true}) {
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // For the unnamed pipe, the parent's read end stays open and unread; for the FIFO, a
        // nonblocking read end is opened so the child's open for writing does not block.
        const int reader = named ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : ends[0];
        ASSERT_GE(reader, 0);
        // The child inherits ends[1], so /dev/fd/N names the pipe's write end in the child.
        const std::string target = named ? fifo : "/dev/fd/" + std::to_string(ends[1]);
        const pid_t child = fork();
        if (child == 0) {
            SaveReportFile(target, std::string(1 << 20, 'x')); // more than the pipe holds
            _exit(0);
        }
        // Gives the child time to fill the pipe and block in its write before SIGTERM arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(child, SIGTERM);
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "named " << named << ": " << status;
        // In the unnamed case, reader is ends[0], which the next line closes.
        if (named)
            close(reader);
        close(ends[0]);
        close(ends[1]);
    }
}

// ---- opening: only regular files are read ----

TEST(OpenEdge, OnlyRegularFilesAreReadAndOthersFailAtOnce)
{
    TempDir dir;
    const std::string fifo = dir.File("silent.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // A writer that stays silent: the pipe is open at both ends.
    const int writer = open(fifo.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(symlink("/dev/zero", dir.File("zero.txt").c_str()), 0);
    // A device that never ends, a link to it, the silent FIFO and a folder: none is a regular
    // file, and each must fail at open within five seconds.
    for (const std::string &path : {std::string("/dev/zero"), dir.File("zero.txt"), fifo, dir.Path()}) {
        MemoryLoopForm form;
        const auto start = std::chrono::steady_clock::now();
        const ReadResult result = ReadReportFile(path, form);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
        EXPECT_EQ(result.outcome, ReadResult::Outcome::OpenFailed) << path;
        EXPECT_EQ(ReaderMessage(result, path), "Access to " + path + " was denied.");
    }
    close(writer);
    EXPECT_EQ(TypeOf(fifo), static_cast<mode_t>(S_IFIFO));
}

TEST(OpenEdge, EndlessAndKernelFilesEndAtOnceWithTheFileErrorText)
{
    TempDir dir;
    // A sparse file as large as the file system takes, and a line without
    // end: both are given up after 1 MiB.
    const std::string sparse = dir.File("sparse.txt");
    WriteBytes(sparse, "");
    // Makes a sparse file of the largest size truncate accepts, with 1 TiB (1 << 40) as the
    // fallback; reading it yields only zero bytes.
    ASSERT_TRUE(truncate(sparse.c_str(), std::numeric_limits<off_t>::max()) == 0 ||
                truncate(sparse.c_str(), off_t{1} << 40) == 0);
    const std::string line = dir.File("line.txt");
    // 3 << 20 is 3,145,728 bytes with no line break.
    WriteBytes(line, std::string(3 << 20, 'x'));
    for (const std::string &path : {sparse, line}) {
        MemoryLoopForm form;
        const auto start = std::chrono::steady_clock::now();
        const ReadResult result = ReadReportFile(path, form);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << path;
        EXPECT_EQ(result.outcome, ReadResult::Outcome::ReadFailed) << path;
        EXPECT_EQ(ReaderMessage(result, path), "An unknown error occurred while accessing " + path + ".");
    }
    // Kernel-made files are refused at open, with the access-denied text.
    for (const std::string path : {"/proc/self/pagemap", "/proc/self/status", "/sys/kernel/uevent_seqnum"}) {
        MemoryLoopForm form;
        const ReadResult result = ReadReportFile(path, form);
        EXPECT_EQ(result.outcome, ReadResult::Outcome::OpenFailed) << path;
        EXPECT_EQ(ReaderMessage(result, path), "Access to " + path + " was denied.");
    }
}

// ---- a report always has its 34 lines and reads back ----

int CountLf(const std::string &bytes)
{
    // Counts LF bytes only; the report's lines end in CRLF, so this equals the number of lines.
    int count = 0;
    for (char c : bytes)
        count += c == '\n';
    return count;
}

TEST(ReportLines, LineBreaksInFieldsAndNameBecomeBlanks)
{
    struct Case {
        std::string edge;
        std::string name;
        std::string edgeLine; // as stored
        std::string title;
    } cases[] = {
        {"76\n", "loop.txt", "Lato telaio                [cm] : 76 ", "loop.txt"},
        {"7\r\n6", "re\npor\rt.txt", "Lato telaio                [cm] : 7  6", "re por t.txt"},
        {"\r", "\n", "Lato telaio                [cm] :  ", " "},
    };
    for (const Case &c : cases) {
        MemoryLoopForm form = test::ExampleForm(false);
        // Only the frame-edge field changes; the rest of the example form stays as built.
        form.SetText(IDC_EDGE, c.edge);
        const std::string bytes = ToFileBytes(BuildReport(form, Language::Italian, c.name));
        // A line break in a field or in the name must not add lines to the report.
        EXPECT_EQ(CountLf(bytes), kReportLines) << c.edge;
        EXPECT_NE(bytes.find("\r\n" + c.edgeLine + "\r\n"), std::string::npos) << c.edge;
        // rfind from position 0 works as a starts-with test: the title line with the cleaned name
        // must open the file.
        EXPECT_EQ(bytes.rfind("Trevalis Quadrix - Calcolo Antenne a Telaio - " + c.title + "\r\n\r\n", 0), 0u);
        // Every CR in the bytes must be part of a CRLF pair.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                ASSERT_EQ(bytes[i + 1], '\n') << c.edge;
            }
        }
    }
}

// Save then Open: whatever surrounds the numbers in the fields and whatever
// the file is called, the six inputs come back as the number rules read the
// texts: here each text holds one positive number among line breaks, blanks,
// colons and characters the code page cannot hold.
TEST(ReportLines, SaveThenOpenGivesTheSixInputsBack)
{
    TempDir dir;
    // A fixed seed, so the 200 rounds produce the same texts on every run.
    std::srand(20261217);
    // Before a number only white space may stand; after it anything that
    // does not continue it.
    const char *blank[] = {"\n", "\r\n", "\r", " ", "\t"};
    const char *noise[] = {"\n", "\r\n", "\r", " ", ":", "\xD0\x96", "\xE2\x82\xAC", "\t", "x", ": 9"};
    // Picks one of the ten noise texts.
    const auto pick = [&] { return std::string(noise[std::rand() % 10]); };
    const int ids[] = {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN};
    for (int round = 0; round < 200; ++round) {
        MemoryLoopForm form;
        std::string expected[6];
        for (int k = 0; k < 6; ++k) {
            const int whole = 1 + std::rand() % 100000;
            const int thousandths = std::rand() % 1000;
            // Turns and the two capacitance fields (k = 0, 4 and 5) are integers: they expect only
            // the whole part, even when a fraction was written after it.
            const bool integer = k == 0 || k >= 4;
            std::string number = std::to_string(whole);
            // Three digits with leading zeros: thousandths 7 gives "1007", and the substring from
            // 1 gives "007".
            std::string frac = std::to_string(1000 + thousandths).substr(1);
            if (!integer || std::rand() % 2)
                number += "." + frac;
            const std::string lead = std::rand() % 2 ? std::string(blank[std::rand() % 5]) : std::string();
            // Blank space may come before the number, and zero or two noise texts after it.
            form.SetText(ids[k], lead + number + (std::rand() % 2 ? pick() + pick() : std::string()));
            expected[k] = integer ? std::to_string(whole) : std::to_string(whole) + "." + frac;
        }
        // Noise in the file name, so line breaks and other characters in the title must not shift
        // the report's lines.
        const std::string name = pick() + "r" + pick() + pick() + ".txt";
        // Rounds alternate between the two languages the parity selects.
        const Language language = LanguageOf(round % 2);
        const std::string path = dir.File("save.txt");
        ASSERT_TRUE(SaveReportFile(path, ToFileBytes(BuildReport(form, language, name))).ok());
        const std::string bytes = ReadBytes(path);
        ASSERT_EQ(CountLf(bytes), kReportLines);
        MemoryLoopForm back;
        const ReadResult result = ReadReportFile(path, back);
        // On failure, the reader's message and the whole file are printed.
        ASSERT_EQ(result.outcome, ReadResult::Outcome::Loaded) << ReaderMessage(result, path) << "\n" << bytes;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(back.GetText(ids[k]), expected[k]) << k << " " << form.GetText(ids[k]);
    }
}

} // namespace
} // namespace quadrix
