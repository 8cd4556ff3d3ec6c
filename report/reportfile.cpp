// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportfile.h"

#include "codepage.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

int WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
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

std::string FileNameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveResult SaveReportFile(const std::string &path, std::string_view bytes)
{
    SaveResult result;
    const auto fail = [&result](SaveResult::Stage stage, FileErrorCause cause) {
        result.stage = stage;
        result.cause = cause;
        return result;
    };
    if (path.empty())
        return fail(SaveResult::Stage::Open, FileErrorCause::BadPath);
    // Saving through a symbolic link replaces the file it points to, not
    // the link.
    std::string file = path;
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *resolved = realpath(path.c_str(), nullptr)) {
            file = resolved;
            std::free(resolved);
        }
    }

    // Opening: the target must be a file we may write, not held by another
    // Quadrix. It is kept open and locked until the new file is in place.
    Descriptor target;
    mode_t mode = NewFileMode();
    uid_t owner = 0;
    gid_t group = 0;
    bool replacing = false;
    struct stat info {};
    if (stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return fail(SaveResult::Stage::Open, FileErrorCause::AccessDenied);
        target.Reset(open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (target.Get() < 0)
            return fail(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
        if (flock(target.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            return fail(SaveResult::Stage::Open, FileErrorCause::SharingViolation);
        mode = info.st_mode & 07777;
        owner = info.st_uid;
        group = info.st_gid;
        replacing = true;
    } else if (errno != ENOENT) {
        return fail(SaveResult::Stage::Open, CauseOfOpenError(errno, path));
    }

    std::string temporary = FolderOf(file) + "/.quadrix-XXXXXX";
    Descriptor out(mkostemp(temporary.data(), O_CLOEXEC));
    if (out.Get() < 0) {
        const int error = errno;
        // The folder's trouble is the target's: report it for the target.
        return fail(SaveResult::Stage::Open, error == ENOENT ? FileErrorCause::BadPath : CauseOfOpenError(error, path));
    }

    // Writing: any failure from here on removes the temporary file.
    int error = WriteAll(out.Get(), bytes);
    // The new file takes the old one's owner where that is allowed (root
    // saving a user's file); where not, it stays the saver's.
    if (error == 0 && replacing && fchown(out.Get(), owner, group) != 0)
        errno = 0;
    if (error == 0 && fchmod(out.Get(), mode) != 0)
        error = errno;
    if (error == 0 && fsync(out.Get()) != 0)
        error = errno;
    if (const int closeError = out.Close(); error == 0)
        error = closeError;
    if (error == 0 && rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        return fail(SaveResult::Stage::Write, CauseOfIoError(error));
    }

    // Make the rename itself durable; a failure here loses nothing written.
    Descriptor folder(open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        fsync(folder.Get());
    return result;
}

} // namespace quadrix
