// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportreader.h"

#include "calc/loopcalc.h"
#include "calc/numbers.h"
#include "codepage.h"
#include "reportfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quadrix {

namespace {

struct ValueLine {
    int line;
    int id;
    bool whole; // stored as a 32-bit integer, else with three decimals
};

constexpr ValueLine kValueLines[] = {
    {3, IDC_TURNS, true},          {4, IDC_EDGE, false}, {5, IDC_SPACING, false},
    {6, IDC_WIRE_DIAMETER, false}, {14, IDC_CMAX, true}, {25, IDC_CMIN, true},
};

const ValueLine *FindValueLine(int line)
{
    for (const ValueLine &value : kValueLines) {
        if (value.line == line)
            return &value;
    }
    return nullptr;
}

// Column of ":" in an Italian label and in an English one, counted from 1.
constexpr std::size_t kItalianColon = 33;
constexpr std::size_t kEnglishColon = 39;

// The English layout: ":" in column 39 and none before it (no English label
// holds one), with the blanks every English label has on either side of it
// (the line may end at the ":"), so that a damaged Italian line such as
// "Numero Spire ...; 7   :5" is not taken for an English one.
bool IsEnglishLine(const std::string &line)
{
    return line.size() >= kEnglishColon && line[kEnglishColon - 1] == ':' &&
           line.find(':') == kEnglishColon - 1 && line[kEnglishColon - 2] == ' ' &&
           (line.size() == kEnglishColon || line[kEnglishColon] == ' ');
}

// Stores a value read from a report; false when the field cannot hold it.
bool StoreValue(LoopForm &form, const ValueLine &target, double value)
{
    if (target.whole) {
        // The integer part, truncated toward zero, as a 32-bit signed value.
        if (!(value < 2147483648.0))
            return false;
        form.SetText(target.id, std::to_string(static_cast<int>(value)));
        return true;
    }
    if (!std::isfinite(value))
        return false;
    form.SetNumber(target.id, value);
    return true;
}

// The bytes of a file opened for reading, at most kMaxReadBytes of them:
// the lines a report needs are far shorter, and a file that has not given
// them by then (an endless sparse file, a line without end) is not one.
class FileSource final : public ByteSource {
public:
    explicit FileSource(int fd) : m_fd(fd) {}
    long Read(char *buffer, std::size_t size) override
    {
        if (m_read >= kMaxReadBytes) {
            errno = EFBIG;
            return -1;
        }
        size = std::min(size, kMaxReadBytes - m_read);
        for (;;) {
            const ssize_t count = read(m_fd, buffer, size);
            if (count > 0)
                m_read += static_cast<std::size_t>(count);
            if (count >= 0 || errno != EINTR)
                return static_cast<long>(count);
        }
    }

private:
    static constexpr std::size_t kMaxReadBytes = std::size_t{1} << 20;
    int m_fd;
    std::size_t m_read = 0;
};

} // namespace

LineReader::LineReader(ByteSource &source, std::size_t keep, std::size_t chunk)
    : m_source(source), m_keep(keep), m_own(chunk == 0 ? 1 : chunk), m_data(m_own.data()), m_size(m_own.size())
{
}

LineReader::LineReader(ByteSource &source, char *buffer, std::size_t size, std::size_t keep)
    : m_source(source), m_keep(keep), m_data(buffer), m_size(size)
{
    if (!m_data || m_size == 0) {
        m_own.resize(1);
        m_data = m_own.data();
        m_size = 1;
    }
}

bool LineReader::Fill()
{
    if (m_atEnd)
        return false;
    const long count = m_source.Read(m_data, m_size);
    if (count <= 0) {
        m_atEnd = true;
        if (count < 0)
            m_errno = errno != 0 ? errno : EIO;
        return false;
    }
    m_begin = 0;
    m_end = static_cast<std::size_t>(count) < m_size ? static_cast<std::size_t>(count) : m_size;
    return true;
}

LineReader::Status LineReader::Next(std::string &line)
{
    line.clear();
    if (m_errno != 0)
        return Status::Error;
    // One byte more than is kept, so that a "\r" before the "\n" of a line
    // just one byte too long can still be recognised and dropped.
    const std::size_t hold = m_keep + 1;
    std::size_t total = 0;
    char last = 0;
    bool any = false;
    for (;;) {
        if (m_begin == m_end && !Fill()) {
            if (m_errno != 0)
                return Status::Error;
            if (!any)
                return Status::End;
            break; // a last line without "\n"
        }
        any = true;
        const char *start = m_data + m_begin;
        const std::size_t available = m_end - m_begin;
        const void *found = std::memchr(start, '\n', available);
        const std::size_t length = found ? static_cast<std::size_t>(static_cast<const char *>(found) - start) : available;
        if (line.size() < hold)
            line.append(start, std::min(length, hold - line.size()));
        if (length > 0)
            last = start[length - 1];
        total += length;
        if (found) {
            m_begin += length + 1;
            if (last == '\r' && total <= hold)
                line.pop_back();
            break;
        }
        m_begin = m_end;
    }
    if (line.size() > m_keep)
        line.resize(m_keep);
    return Status::Line;
}

void ResetForm(LoopForm &form)
{
    for (int id : {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN})
        form.Clear(id);
    CalcInductance(form);
    CalcFrequency(form, true);
    CalcFrequency(form, false);
}

ReadResult ReadReport(ByteSource &source, LoopForm &form)
{
    ReadResult result;
    // One buffer per thread serves every read: a file is read in chunks of
    // this size, and nothing of it needs clearing.
    constexpr std::size_t kChunk = 65536;
    thread_local const std::unique_ptr<char[]> buffer(new char[kChunk]);
    LineReader reader(source, buffer.get(), kChunk);
    std::string line;
    for (int n = 1; n <= kReaderLines; ++n) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::Error) {
            result.outcome = ReadResult::Outcome::ReadFailed;
            result.line = n;
            result.cause = FileErrorCause::Generic;
            return result;
        }
        if (status == LineReader::Status::End) {
            result.outcome = ReadResult::Outcome::FileEnded;
            result.line = n;
            return result;
        }
        const ValueLine *target = FindValueLine(n);
        if (!target)
            continue;
        std::size_t valueStart = 0;
        if (line.size() >= kItalianColon && line[kItalianColon - 1] == ':')
            valueStart = kItalianColon;
        else if (IsEnglishLine(line))
            valueStart = kEnglishColon;
        if (valueStart == 0) {
            result.outcome = ReadResult::Outcome::BadLabel;
            result.line = n;
            result.text = Cp1252ToUtf8(line);
            return result;
        }
        const std::string_view rest = std::string_view(line).substr(valueStart);
        const double value = ParseNumber(rest);
        if (!(value > 0) || !StoreValue(form, *target, value)) {
            result.outcome = ReadResult::Outcome::BadValue;
            result.line = n;
            result.text = Cp1252ToUtf8(rest);
            return result;
        }
    }
    return result;
}

ReadResult ReadReportFile(const std::string &path, LoopForm &form)
{
    ReadResult result;
    const auto openFailed = [&](FileErrorCause cause) {
        result.outcome = ReadResult::Outcome::OpenFailed;
        result.cause = cause;
        return result;
    };
    if (path.empty())
        return openFailed(FileErrorCause::BadPath);
    // Only a regular file is opened at all: opening a device may do
    // something of its own, and a device or pipe may never end or never speak.
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        return openFailed(FileErrorCause::AccessDenied);
    // Not blocking on the open keeps a named pipe from hanging the program
    // before it is known what the path names.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return openFailed(CauseOfOpenError(errno, path));
    struct stat info {};
    FileErrorCause cause = FileErrorCause::None;
    if (fstat(fd, &info) != 0)
        cause = CauseOfIoError(errno);
    else if (!S_ISREG(info.st_mode) || OnPseudoFileSystem(fd)) // changed since looked at, or /proc, /sys
        cause = FileErrorCause::AccessDenied;
    else if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        cause = FileErrorCause::SharingViolation;
    if (cause == FileErrorCause::None) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0)
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        FileSource source(fd);
        result = ReadReport(source, form);
    }
    close(fd);
    if (cause != FileErrorCause::None)
        return openFailed(cause);
    return result;
}

std::string ReaderMessage(const ReadResult &result, const std::string &path)
{
    const std::string line = std::to_string(result.line);
    switch (result.outcome) {
    case ReadResult::Outcome::Loaded:
        return {};
    case ReadResult::Outcome::OpenFailed:
    case ReadResult::Outcome::ReadFailed:
        return FileErrorText(result.cause, path);
    case ReadResult::Outcome::FileEnded:
        return "Line " + line + ". File error.";
    case ReadResult::Outcome::BadLabel:
        return "Line " + line + " error 1.\n\n>" + result.text + "<";
    case ReadResult::Outcome::BadValue:
        return "Line " + line + " error 2.\n\n>" + result.text + "<";
    }
    return {};
}

} // namespace quadrix
