// SPDX-License-Identifier: GPL-3.0-or-later
// Report files on disk: the bytes of a stored report and the atomic save.
//
// A stored report is Windows-1252 with carriage return plus line feed after
// every line. Saving writes a temporary file beside the target and renames it
// into place only once the whole report is written and flushed, so a failed
// save never damages the file that was there before. Only a regular file (or
// a new name) is ever replaced: a device or a named pipe is written into as
// it stands, and a file that a new one could not stand in for (other hard
// links, an owner or attributes that cannot be given to a new file, a folder
// where no file may be created) is rewritten in place, its old bytes kept
// aside and put back if the writing fails.
#pragma once

#include "fileerror.h"

#include <string>
#include <string_view>

namespace quadrix {

// The bytes of a report in memory (UTF-8, "\n" line ends) as stored:
// Windows-1252, each "\n" written as "\r\n", nothing else changed.
std::string ToFileBytes(std::string_view report);

// The report as it comes back from a stored file (UTF-8): every character
// that Windows-1252 cannot hold is "?", as in the file.
std::string AsStored(std::string_view report);

// What became of a save.
struct SaveResult {
    enum class Stage {
        Done,   // the file holds the new report
        Open,   // the target could not be opened for writing
        Write,  // writing, flushing or putting the file in place failed
    };
    Stage stage = Stage::Done;
    FileErrorCause cause = FileErrorCause::None;
    bool ok() const { return stage == Stage::Done; }
};

// Writes `bytes` to the file at `path` (a name in the system's encoding).
// An existing file keeps its owner, permissions, access list and extended
// attributes and is changed only on success; on failure it is left as it
// was and no temporary file stays behind. A symbolic link is followed (a
// dangling one creates the file it names). A target that is a folder, a
// file that may not be written, a pipe with no reader or a name in a
// missing folder fails at Open, as does a file another Quadrix holds open.
SaveResult SaveReportFile(const std::string &path, std::string_view bytes);

// Whether an open file or folder lies on a file system of the kernel's own
// (/proc, /sys and their kin): its files are not stored bytes, reading one
// may never end or take something away, and writing a report into one
// changes the system instead. Such files are neither opened nor saved.
bool OnPseudoFileSystem(int fd);

// The name and extension of a path, without its folder.
std::string FileNameOf(const std::string &path);

} // namespace quadrix
