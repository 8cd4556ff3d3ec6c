// SPDX-License-Identifier: GPL-3.0-or-later
// Why a report file could not be opened, read or written, and the text the
// user is shown for it.
#pragma once

#include <string>

namespace quadrix {

enum class FileErrorCause {
    None,
    Generic,
    FileNotFound,
    BadPath,
    TooManyOpenFiles,
    AccessDenied,
    InvalidFile,
    RemoveCurrentDir,
    DirectoryFull,
    BadSeek,
    HardIO,
    SharingViolation,
    LockViolation,
    DiskFull,
    EndOfFile,
    // a file that had to be rewritten where it is but is far larger than
    // any report: it is left as it was
    TooLargeToRewrite,
};

// The text for a cause with the path put in place of %1 (UTF-8). An empty
// path is named "an unnamed file". The path is inserted as it stands.
std::string FileErrorText(FileErrorCause cause, const std::string &path);

// The cause of a failed open of `path` from the system's error number. A
// missing file is "not found" when its folder exists and a "bad path" when
// the folder does not.
FileErrorCause CauseOfOpenError(int error, const std::string &path);

// The cause of a failed read, write, flush or rename.
FileErrorCause CauseOfIoError(int error);

// The folder part of a path ("." when it has none, "/" for the root).
std::string FolderOf(const std::string &path);

} // namespace quadrix
