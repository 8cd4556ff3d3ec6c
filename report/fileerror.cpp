// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileerror.h"

#include <cerrno>
#include <sys/stat.h>

namespace quadrix {

namespace {

// Each cause has its own text with %1 for the path; Generic, and any value outside the
// enumerators, falls through to the shared unknown-error text after the switch.
const char *Template(FileErrorCause cause)
{
    switch (cause) {
    case FileErrorCause::None:
        return "No error occurred.";
    case FileErrorCause::Generic:
        break;
    case FileErrorCause::FileNotFound:
        return "%1 was not found.";
    case FileErrorCause::BadPath:
        return "%1 contains an incorrect path.";
    case FileErrorCause::TooManyOpenFiles:
        return "Could not open %1 because there are too many open files.";
    case FileErrorCause::AccessDenied:
        return "Access to %1 was denied.";
    case FileErrorCause::InvalidFile:
        return "An incorrect file handle was associated with %1.";
    case FileErrorCause::RemoveCurrentDir:
        return "Could not remove %1 because it is the current directory.";
    case FileErrorCause::DirectoryFull:
        return "Could not create %1 because the directory is full.";
    case FileErrorCause::BadSeek:
        return "Seek failed on %1";
    case FileErrorCause::HardIO:
        return "Encountered a hardware I/O error while accessing %1.";
    case FileErrorCause::SharingViolation:
        return "Encountered a sharing violation while accessing %1.";
    case FileErrorCause::LockViolation:
        return "Encountered a locking violation while accessing %1.";
    case FileErrorCause::DiskFull:
        return "Disk full while accessing %1.";
    case FileErrorCause::EndOfFile:
        return "Attempted to access %1 past its end.";
    case FileErrorCause::TooLargeToRewrite:
        return "%1 is too large to be rewritten where it is (over 1 MiB); it was left as it was.";
    }
    return "An unknown error occurred while accessing %1.";
}

} // namespace

// Only "/" separates folders, so "report.txt" gives ".", "/x" gives "/" and "a/b/c" gives "a/b"; a
// trailing slash is simply cut, so "a/b/" gives "a/b".
std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileErrorText(FileErrorCause cause, const std::string &path)
{
    const std::string name = path.empty() ? std::string("an unnamed file") : path;
    const std::string text = Template(cause);
    std::string out;
    // One pass over the template: text inside the path is never expanded.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "%1" is replaced and its "1" skipped; a "%" followed by anything else, or at the
        // very end, is copied as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '1') {
            out += name;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Errors special to opening are sorted here, and any other number goes on to CauseOfIoError, so
// for example ENOSPC while creating the file becomes DiskFull.
FileErrorCause CauseOfOpenError(int error, const std::string &path)
{
    switch (error) {
    case 0:
        return FileErrorCause::None;
    case ENOENT: {
        struct stat folder {};
        const std::string dir = FolderOf(path);
        // The folder is checked on disk at the time of the call: an empty path, a folder that
        // cannot be stat'ed or one that is not a directory all count as a bad path, while
        // "/tmp/none.txt" with /tmp present gives FileNotFound.
        if (!path.empty() && stat(dir.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode))
            return FileErrorCause::FileNotFound;
        return FileErrorCause::BadPath;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE:
        return FileErrorCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    // Opening a folder or a special file is reported as denied access, the same as a missing
    // permission.
    case EISDIR:
    case ENXIO: // a named pipe with no reader, a socket, a missing device
        return FileErrorCause::AccessDenied;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
        return FileErrorCause::SharingViolation;
    default:
        return CauseOfIoError(error);
    }
}

// EACCES, EPERM and EROFS repeat those of CauseOfOpenError, so a refused write gives the same
// cause as a refused open; any number not listed gives Generic and its unknown-error text.
FileErrorCause CauseOfIoError(int error)
{
    switch (error) {
    case 0:
        return FileErrorCause::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // over the file size limit (ulimit -f) or the file system's
        return FileErrorCause::DiskFull;
    case EIO:
        return FileErrorCause::HardIO;
    case EBADF:
        return FileErrorCause::InvalidFile;
    case ESPIPE:
        return FileErrorCause::BadSeek;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileErrorCause::AccessDenied;
    default:
        return FileErrorCause::Generic;
    }
}

} // namespace quadrix
