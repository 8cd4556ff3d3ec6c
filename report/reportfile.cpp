// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfile.h"

#include "codepage.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace quadrix {

namespace {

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

bool Exists(const std::string &path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Follows the symbolic links of the last component of `path` to the name
// they finally lead to, existing or not. 0, or ELOOP for a cycle.
int FollowLinks(const std::string &path, std::string &target)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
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

// Rewrites an open regular file where it is, for a file that cannot be
// replaced by another one without losing something (its other hard links,
// its owner, attributes that may not be copied) or in a folder where no file
// may be created. The old bytes are kept in memory and put back on failure.
SaveResult RewriteInPlace(int fd, bool readable, std::string_view bytes)
{
    if (!readable)
        return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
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

    // What the name leads to, links followed.
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return Failure(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
        if (!S_ISREG(info.st_mode))
            return WriteInPlace(path, bytes);
    } else if (errno != ENOENT) {
        return Failure(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
    }

    // The name that is replaced or created: through symbolic links, the
    // file they lead to (a dangling link creates its target).
    std::string file;
    if (const int error = FollowLinks(path, file); error != 0)
        return Failure(SaveResult::Stage::Open, CauseOfOpenError(error, path));

    // Opening: the target must be a file we may write, not held by another
    // Quadrix. It is kept open and locked until the new file is in place.
    Descriptor target;
    bool readable = true;
    mode_t mode = NewFileMode();
    bool replacing = false;
    struct stat old {};
    if (Exists(file)) {
        const int openFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        target.Reset(open(file.c_str(), O_RDWR | openFlags));
        if (target.Get() < 0 && errno == EACCES) {
            readable = false;
            target.Reset(open(file.c_str(), O_WRONLY | openFlags));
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
    } else if (!IsFolder(FolderOf(file))) {
        return Failure(SaveResult::Stage::Open, FileErrorCause::BadPath);
    }

    std::string temporary = FolderOf(file) + "/.quadrix-XXXXXX";
    Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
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
    if (keepsAll && error == 0 && rename(temporary.c_str(), file.c_str()) != 0) {
        error = errno;
        if (replacing && RenameRefused(error)) {
            keepsAll = false;
            error = 0;
        }
    }
    if (!keepsAll || error != 0) {
        unlink(temporary.c_str());
        if (error != 0)
            return Failure(SaveResult::Stage::Write, CauseOfIoError(error));
        return RewriteInPlace(target.Get(), readable, bytes);
    }

    // Make the rename itself durable; a failure here loses nothing written.
    Descriptor folder(open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        fsync(folder.Get());
    return {};
}

} // namespace quadrix
