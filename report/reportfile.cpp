// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfile.h"

#include "codepage.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/magic.h>
#include <mutex>
#include <new>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace quadrix {

namespace {

// The largest file rewritten where it is (its old bytes are kept in memory
// meanwhile). A report is about 2 KiB, a graph picture well under 1 MiB.
constexpr off_t kMaxRewriteBytes = off_t{1} << 20;

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    // Closes now; returns the error of close, 0 when none.
    int Close()
    {
        int error = 0;
        if (m_fd >= 0 && close(m_fd) != 0)
            error = errno;
        m_fd = -1;
        return error;
    }

private:
    int m_fd;
};

// Keeps SIGPIPE from ending the program while it writes into a pipe whose
// reader has gone: the write then fails with EPIPE instead. A SIGPIPE raised
// meanwhile is taken off this thread before the old mask comes back.
class PipeSignalBlock {
public:
    PipeSignalBlock()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        m_blocked = pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old) == 0;
    }
    ~PipeSignalBlock()
    {
        if (!m_blocked)
            return;
        if (!m_wasPending) {
            const timespec none{0, 0};
            while (sigtimedwait(&m_pipe, nullptr, &none) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    PipeSignalBlock(const PipeSignalBlock &) = delete;
    PipeSignalBlock &operator=(const PipeSignalBlock &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_blocked = false;
    bool m_wasPending = false;
};

// Holds off the signals that end a program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) while a file is being replaced or rewritten, for the whole
// process: each one that arrives meanwhile is noted and raised again, with
// the handling it had before, once the file is either the old one or the
// new one and no temporary file is left. A signal that was ignored stays
// ignored. SIGXFSZ is ignored meanwhile, so that a file over the size limit
// fails with EFBIG instead of ending the program. Saves on several threads
// share one hold.
class SignalHold {
public:
    SignalHold()
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (s_depth++ > 0)
            return;
        for (std::size_t i = 0; i < kCount; ++i) {
            s_caught[i] = 0;
            struct sigaction hold {};
            hold.sa_handler = &SignalHold::Note;
            hold.sa_flags = SA_RESTART;
            sigfillset(&hold.sa_mask);
            s_installed[i] = false;
            if (sigaction(kSignals[i], nullptr, &s_old[i]) == 0 && s_old[i].sa_handler != SIG_IGN)
                s_installed[i] = sigaction(kSignals[i], &hold, nullptr) == 0;
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        s_fileSizeHeld = sigaction(SIGXFSZ, &ignore, &s_oldFileSize) == 0;
    }
    ~SignalHold()
    {
        const std::lock_guard<std::mutex> lock(Mutex());
        if (--s_depth > 0)
            return;
        if (s_fileSizeHeld)
            sigaction(SIGXFSZ, &s_oldFileSize, nullptr);
        for (std::size_t i = 0; i < kCount; ++i) {
            if (s_installed[i])
                sigaction(kSignals[i], &s_old[i], nullptr);
        }
        for (std::size_t i = 0; i < kCount; ++i) {
            if (s_installed[i] && s_caught[i] != 0)
                raise(kSignals[i]);
        }
    }
    SignalHold(const SignalHold &) = delete;
    SignalHold &operator=(const SignalHold &) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

    static void Note(int signal)
    {
        for (std::size_t i = 0; i < kCount; ++i) {
            if (kSignals[i] == signal)
                s_caught[i] = 1;
        }
    }
    static std::mutex &Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    static inline int s_depth = 0;
    static inline volatile sig_atomic_t s_caught[kCount] = {};
    static inline bool s_installed[kCount] = {};
    static inline struct sigaction s_old[kCount] = {};
    static inline struct sigaction s_oldFileSize = {};
    static inline bool s_fileSizeHeld = false;
};

// Waits until fd can take more bytes (a descriptor handed to us may be
// non-blocking); false when waiting failed.
bool WaitWritable(int fd)
{
    pollfd wanted{fd, POLLOUT, 0};
    for (;;) {
        const int ready = poll(&wanted, 1, -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

// Writes all of bytes to fd: at the file's offset, or from offset 0 on
// (pwrite) when fromStart is set. 0, or the errno of the failure.
int WriteAll(int fd, std::string_view bytes, bool fromStart = false)
{
    off_t offset = 0;
    while (!bytes.empty()) {
        const ssize_t written =
            fromStart ? pwrite(fd, bytes.data(), bytes.size(), offset) : write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitWritable(fd))
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// The whole content of an open file; an error number, 0 when read.
int ReadAll(int fd, std::string &bytes)
{
    bytes.clear();
    char buffer[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t count = pread(fd, buffer, sizeof buffer, offset);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (count == 0)
            return 0;
        if (offset + count > kMaxRewriteBytes) // grew since it was measured
            return EFBIG;
        try {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } catch (const std::bad_alloc &) {
            return ENOMEM;
        }
        offset += count;
    }
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Follows the symbolic links of the last component of `path` to the name
// they finally lead to, existing or not. 0, or ELOOP for a cycle.
int FollowLinks(const std::string &path, std::string &target, std::vector<std::string> *hops = nullptr)
{
    target = path;
    for (int hop = 0; hop < 40; ++hop) {
        if (hops)
            hops->push_back(target);
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
        const ssize_t length = readlink(target.c_str(), buffer.data(), buffer.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= buffer.size())
            return ENAMETOOLONG;
        const std::string next(buffer.data(), static_cast<std::size_t>(length));
        if (next.empty())
            return ENOENT;
        target = next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
    return ELOOP;
}

// The names of the extended attributes of an open file (empty on a file
// system without them); false when they could not be listed.
bool AttributeNames(int fd, std::vector<std::string> &names)
{
    names.clear();
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP;
        std::vector<char> list(static_cast<std::size_t>(size) + 1);
        const ssize_t got = flistxattr(fd, list.data(), list.size());
        if (got < 0) {
            if (errno == ERANGE)
                continue; // grew meanwhile
            return false;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const std::string name(list.data() + at);
            at += name.size() + 1;
            if (!name.empty())
                names.push_back(name);
        }
        return true;
    }
}

// Gives `to` the extended attributes of `from` (access ACL included) and
// drops those `from` does not have; false when any could not be copied.
bool CopyAttributes(int from, int to)
{
    std::vector<std::string> names;
    std::vector<std::string> present;
    if (!AttributeNames(from, names) || !AttributeNames(to, present))
        return false;
    for (const std::string &name : present) {
        bool kept = false;
        for (const std::string &wanted : names)
            kept = kept || wanted == name;
        if (!kept && fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return false;
    }
    for (const std::string &name : names) {
        const ssize_t size = fgetxattr(from, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        std::vector<char> value(static_cast<std::size_t>(size) + 1);
        const ssize_t got = fgetxattr(from, name.c_str(), value.data(), value.size());
        if (got < 0 || fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

SaveResult Failure(SaveResult::Stage stage, FileErrorCause cause)
{
    SaveResult result;
    result.stage = stage;
    result.cause = cause;
    return result;
}

// Writes into a target that is not a regular file (a device, a named pipe)
// the way opening it for writing would; it is never replaced. A pipe with no
// reader fails at once rather than waiting for one.
SaveResult WriteInPlace(const std::string &path, std::string_view bytes)
{
    Descriptor out(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (out.Get() < 0)
        return Failure(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
    const int flags = fcntl(out.Get(), F_GETFL);
    if (flags >= 0)
        fcntl(out.Get(), F_SETFL, flags & ~O_NONBLOCK);
    int error = 0;
    {
        PipeSignalBlock guard;
        error = WriteAll(out.Get(), bytes);
    }
    if (const int closeError = out.Close(); error == 0)
        error = closeError;
    if (error != 0)
        return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
    return {};
}

// A name that stands for an open descriptor of a process: an entry of a
// /proc/PID/fd or /proc/PID/task/TID/fd folder, however it is reached
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N, a link to any of them).
struct DescriptorName {
    pid_t pid = 0;
    int fd = -1;
};

// A whole non-negative decimal number of text, or nothing.
template <typename T> std::optional<T> WholeNumber(std::string_view text)
{
    T value{};
    if (text.empty() || text.size() > 10 || text[0] == '+' || text[0] == '-')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<DescriptorName> DescriptorNamed(const std::string &path)
{
    const std::optional<int> fd = WholeNumber<int>(FileNameOf(path));
    if (!fd)
        return std::nullopt;
    Descriptor folder(open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct statfs system {};
    if (folder.Get() < 0 || fstatfs(folder.Get(), &system) != 0 || system.f_type != PROC_SUPER_MAGIC)
        return std::nullopt;
    // Where the folder really is: /proc/PID/fd or /proc/PID/task/TID/fd.
    const std::string self = "/proc/self/fd/" + std::to_string(folder.Get());
    char buffer[256];
    const ssize_t length = readlink(self.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return std::nullopt;
    std::string_view where(buffer, static_cast<std::size_t>(length));
    if (where.rfind("/proc/", 0) != 0 || where.size() < 10 || where.substr(where.size() - 3) != "/fd")
        return std::nullopt;
    where = where.substr(6, where.size() - 9);
    const std::size_t task = where.find("/task/");
    const std::optional<pid_t> pid = WholeNumber<pid_t>(where.substr(0, task));
    if (!pid || (task != std::string_view::npos && !WholeNumber<pid_t>(where.substr(task + 6))))
        return std::nullopt;
    return DescriptorName{*pid, *fd};
}

// The open flags and offset of another process's descriptor, from its
// /proc/PID/fdinfo entry.
bool DescriptorInfo(const DescriptorName &name, int &flags, off_t &offset)
{
    const std::string path = "/proc/" + std::to_string(name.pid) + "/fdinfo/" + std::to_string(name.fd);
    Descriptor info(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char buffer[512];
    const ssize_t length = info.Get() < 0 ? -1 : read(info.Get(), buffer, sizeof buffer - 1);
    if (length <= 0)
        return false;
    const std::string_view text(buffer, static_cast<std::size_t>(length));
    const auto field = [&text](std::string_view key, int base, auto &value) {
        const std::size_t at = text.find(key);
        if (at == std::string_view::npos)
            return false;
        std::size_t begin = at + key.size();
        while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t'))
            ++begin;
        return std::from_chars(text.data() + begin, text.data() + text.size(), value, base).ec == std::errc();
    };
    long long pos = 0;
    if (!field("pos:", 10, pos) || !field("flags:", 8, flags))
        return false;
    offset = static_cast<off_t>(pos);
    return true;
}

// Writes through an open descriptor named by a path, at its offset and
// with its flags (an appending one goes on appending); nothing is replaced
// or created. Our own descriptor is written as it is; another process's is
// opened anew with its append flag and placed at its offset.
SaveResult WriteThroughDescriptor(const DescriptorName &name, const std::string &path, std::string_view bytes)
{
    int fd = name.fd;
    Descriptor opened;
    if (name.pid == getpid()) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0)
            return Failure(SaveResult::Stage::Open, FileErrorCause::FileNotFound);
        if ((flags & O_ACCMODE) == O_RDONLY || (flags & O_PATH) != 0)
            return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
    } else {
        int flags = 0;
        off_t offset = 0;
        if (!DescriptorInfo(name, flags, offset))
            return Failure(SaveResult::Stage::Open, FileErrorCause::FileNotFound);
        if ((flags & O_ACCMODE) == O_RDONLY)
            return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
        opened.Reset(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (flags & O_APPEND)));
        if (opened.Get() < 0)
            return Failure(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
        fd = opened.Get();
        struct stat info {};
        if ((flags & O_APPEND) == 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            lseek(fd, offset, SEEK_SET) < 0)
            return Failure(SaveResult::Stage::Open, CauseOfIoError(errno));
    }
    int error = 0;
    {
        PipeSignalBlock guard;
        error = WriteAll(fd, bytes);
    }
    if (const int closeError = opened.Close(); error == 0)
        error = closeError;
    if (error != 0)
        return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
    return {};
}

} // namespace

bool OnPseudoFileSystem(int fd)
{
    struct statfs system {};
    if (fstatfs(fd, &system) != 0)
        return false;
    switch (static_cast<unsigned long>(system.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

namespace {

// Creates a new empty file with a short unused name (".quadrix-" and six
// letters) in an open folder; the descriptor, or -1 with errno set.
int CreateTemporary(int folder, std::string &name)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6] = {};
        if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) * 2654435761UL +
                                        static_cast<unsigned long>(attempt) + static_cast<unsigned long>(getpid());
            for (std::size_t i = 0; i < sizeof random; ++i)
                random[i] = static_cast<unsigned char>(mixed >> (8 * i));
        }
        name = ".quadrix-";
        for (const unsigned char c : random)
            name += kLetters[c % (sizeof kLetters - 1)];
        const int fd = openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Rewrites an open regular file where it is, for a file that cannot be
// replaced by another one without losing something (its other hard links,
// its owner, attributes that may not be copied) or in a folder where no file
// may be created. The old bytes are kept in memory and put back on failure.
SaveResult RewriteInPlace(int fd, bool readable, std::string_view bytes)
{
    if (!readable)
        return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
    // The old bytes are held in memory until the new ones are safely on
    // disk: only a file of a report's size (or a picture's) is taken.
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return Failure(SaveResult::Stage::Open, CauseOfIoError(errno));
    if (info.st_size > kMaxRewriteBytes)
        return Failure(SaveResult::Stage::Open, FileErrorCause::TooLargeToRewrite);
    std::string old;
    if (const int error = ReadAll(fd, old); error != 0)
        return Failure(SaveResult::Stage::Open, CauseOfIoError(error));
    // Claim the room first, so that a full disk is found before anything
    // of the old file is overwritten.
    if (bytes.size() > old.size()) {
        const int error = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            if (ftruncate(fd, static_cast<off_t>(old.size())) != 0) {
                // The size is what it was unless the claim moved it.
            }
            return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
        }
    }
    int error = WriteAll(fd, bytes, true);
    if (error == 0 && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        error = errno;
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    if (error != 0) {
        // Put the old report back as it was.
        if (WriteAll(fd, old, true) == 0 && ftruncate(fd, static_cast<off_t>(old.size())) == 0)
            fsync(fd);
        return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
    }
    return {};
}

// What makes the rename of a new file over the old one impossible although
// the old one may be written.
bool RenameRefused(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

} // namespace

std::string ToFileBytes(std::string_view report)
{
    const std::string single = Utf8ToCp1252(report);
    std::string bytes;
    bytes.reserve(single.size() + 40);
    for (char c : single) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::string AsStored(std::string_view report) { return Cp1252ToUtf8(Utf8ToCp1252(report)); }

std::string FileNameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveResult SaveReportFile(const std::string &path, std::string_view bytes)
{
    if (path.empty())
        return Failure(SaveResult::Stage::Open, FileErrorCause::BadPath);
    // Signals wait until the file is old or new and nothing is left over
    // (from the moment a regular file is opened on); declared first, so that
    // the hold ends after every descriptor is closed and every temporary file
    // removed. Writing into a pipe or a device is no such moment: a reader
    // that never reads must not make the program deaf to Ctrl+C.
    std::optional<SignalHold> hold;

    // The name that is replaced or created: through symbolic links, the
    // file they lead to (a dangling link creates its target). A name on the
    // way that stands for an open descriptor (standard output, /dev/fd/N) is
    // written through that descriptor, never replaced.
    std::string file;
    std::vector<std::string> hops;
    const int followError = FollowLinks(path, file, &hops);
    for (const std::string &hop : hops) {
        if (const std::optional<DescriptorName> named = DescriptorNamed(hop))
            return WriteThroughDescriptor(*named, hop, bytes);
    }
    if (followError != 0)
        return Failure(SaveResult::Stage::Open, CauseOfOpenError(followError, path));

    // The folder the file is in, by descriptor: the temporary file is made
    // and renamed relative to it, so that its name stays short whatever the
    // length of the path.
    Descriptor folder(open(FolderOf(file).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        const int error = errno;
        return Failure(SaveResult::Stage::Open,
                       error == ENOENT || error == ENOTDIR ? FileErrorCause::BadPath : CauseOfOpenError(error, path));
    }
    if (OnPseudoFileSystem(folder.Get()))
        return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
    const std::string name = FileNameOf(file);
    if (name.empty() || name == "." || name == "..")
        return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);

    // What the name leads to.
    struct stat info {};
    if (fstatat(folder.Get(), name.c_str(), &info, 0) == 0) {
        if (S_ISDIR(info.st_mode))
            return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
        if (!S_ISREG(info.st_mode))
            return WriteInPlace(path, bytes);
    } else if (errno != ENOENT) {
        return Failure(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
    }

    // Opening: the target must be a file we may write, not held by another
    // Quadrix. It is kept open and locked until the new file is in place.
    hold.emplace();
    Descriptor target;
    bool readable = true;
    mode_t mode = NewFileMode();
    bool replacing = false;
    struct stat old {};
    if (fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        const int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        target.Reset(openat(folder.Get(), name.c_str(), O_RDWR | openFlags));
        if (target.Get() < 0 && errno == EACCES) {
            readable = false;
            target.Reset(openat(folder.Get(), name.c_str(), O_WRONLY | openFlags));
        }
        if (target.Get() < 0)
            return Failure(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
        if (fstat(target.Get(), &old) != 0)
            return Failure(SaveResult::Stage::Open, CauseOfIoError(errno));
        if (!S_ISREG(old.st_mode)) // changed since it was looked at
            return Failure(SaveResult::Stage::Open, FileErrorCause::SharingViolation);
        if (flock(target.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return Failure(SaveResult::Stage::Open, FileErrorCause::SharingViolation);
        mode = old.st_mode & 07777;
        replacing = true;
        // A file known by several names keeps them all only when written
        // where it is.
        if (old.st_nlink > 1)
            return RewriteInPlace(target.Get(), readable, bytes);
    }

    std::string temporary;
    Descriptor out(CreateTemporary(folder.Get(), temporary));
    if (out.Get() < 0) {
        const int error = errno;
        if (replacing && RenameRefused(error))
            return RewriteInPlace(target.Get(), readable, bytes);
        // The folder's trouble is the target's: report it for the target.
        return Failure(SaveResult::Stage::Open,
                       error == ENOENT ? FileErrorCause::BadPath : CauseOfOpenError(error, path));
    }

    // The new file takes the old one's owner, mode, access list and other
    // attributes; where any of them cannot be given to it, the old file is
    // rewritten where it is instead.
    bool keepsAll = true;
    if (replacing && (fchown(out.Get(), old.st_uid, old.st_gid) != 0 || fchmod(out.Get(), mode) != 0 ||
                      !CopyAttributes(target.Get(), out.Get())))
        keepsAll = false;
    int error = 0;
    if (keepsAll) {
        error = WriteAll(out.Get(), bytes);
        if (error == 0 && !replacing && fchmod(out.Get(), mode) != 0)
            error = errno;
        if (error == 0 && fsync(out.Get()) != 0)
            error = errno;
    }
    if (const int closeError = out.Close(); error == 0)
        error = closeError;
    if (keepsAll && error == 0 && renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        error = errno;
        if (replacing && RenameRefused(error)) {
            keepsAll = false;
            error = 0;
        }
    }
    if (!keepsAll || error != 0) {
        unlinkat(folder.Get(), temporary.c_str(), 0);
        if (error != 0)
            return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
        return RewriteInPlace(target.Get(), readable, bytes);
    }

    // Make the rename itself durable; a failure here loses nothing written.
    Descriptor durable(openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (durable.Get() >= 0)
        fsync(durable.Get());
    return {};
}

} // namespace quadrix
