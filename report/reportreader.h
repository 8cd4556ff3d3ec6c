// SPDX-License-Identifier: GPL-3.0-or-later
// The report reader: takes the six input values back from a stored report.
//
// It works on the file's bytes: lines end with "\n" or "\r\n", only the first
// 25 lines are read, and of a line only its first kLineKeep bytes are kept,
// however long it is, so neither a huge file nor a huge line is held in
// memory. The value lines are split by column: ":" in column 33 (the Italian
// labels) or, where column 33 holds something else, ":" in column 39 with no
// ":" before it and a blank on either side (the English labels).
#pragma once

#include "calc/loopform.h"
#include "fileerror.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quadrix {

// What is kept of one line, in bytes: enough for any label and number, small
// enough to show in a message.
inline constexpr std::size_t kLineKeep = 4096;

// The lines the reader looks at.
inline constexpr int kReaderLines = 25;

// Bytes of a file, piece by piece.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills up to `size` bytes; the count read, 0 at the end, -1 on an error
    // (errno then tells which).
    virtual long Read(char *buffer, std::size_t size) = 0;
};

// Splits a byte source into lines without holding more than one chunk and
// the kept part of the current line.
class LineReader {
public:
    enum class Status { Line, End, Error };

    explicit LineReader(ByteSource &source, std::size_t keep = kLineKeep, std::size_t chunk = 65536);
    // Reads through `size` bytes of the caller's (not cleared, not owned), so
    // that a caller reading many sources reuses one buffer.
    LineReader(ByteSource &source, char *buffer, std::size_t size, std::size_t keep = kLineKeep);

    // The next line without its "\n" (and without a "\r" before it), cut to
    // `keep` bytes. End when the source has no more bytes; a last line
    // without "\n" is a line. Error when the source failed (see Errno()).
    Status Next(std::string &line);
    int Errno() const { return m_errno; }

private:
    bool Fill();

    ByteSource &m_source;
    std::size_t m_keep;
    std::vector<char> m_own; // the buffer when the caller gives none
    char *m_data;
    std::size_t m_size;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
    int m_errno = 0;
};

// How a reading ended.
struct ReadResult {
    enum class Outcome {
        Loaded,      // all six values were stored
        OpenFailed,  // the file could not be opened (cause)
        FileEnded,   // "Line %d. File error."
        BadLabel,    // "Line %d error 1.\n\n>%s<"
        BadValue,    // "Line %d error 2.\n\n>%s<"
        ReadFailed,  // reading failed midway (cause): the command is abandoned
    };
    Outcome outcome = Outcome::Loaded;
    int line = 0;         // the line of the message
    std::string text;     // the text of the message's >%s< (UTF-8)
    FileErrorCause cause = FileErrorCause::None;
};

// Empties the six input fields, then runs the coil model and both ends of the
// tuning range, which empties every computed field. (The dialog then brings
// its graph up to date.)
void ResetForm(LoopForm &form);

// Reads lines 1 to 25 and stores the values of lines 3, 4, 5, 6, 14 and 25,
// stopping at the first fault. Nothing is recalculated.
ReadResult ReadReport(ByteSource &source, LoopForm &form);

// Opens the file at `path` (a name in the system's encoding) for reading with
// exclusive access, reads it as ReadReport does and closes it. Only a regular
// file is read: a folder, a device, a named pipe or a socket is refused at
// once (access denied), so an endless or silent source never holds it up.
ReadResult ReadReportFile(const std::string &path, LoopForm &form);

// The message that tells the user about a result, with `path` as shown to
// the user (UTF-8); empty for Loaded.
std::string ReaderMessage(const ReadResult &result, const std::string &path);

} // namespace quadrix
