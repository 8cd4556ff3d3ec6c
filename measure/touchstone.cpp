// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/touchstone.h"

#include "calc/numbers.h"

#include <cerrno>
#include <cmath>
#include <complex>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quadrix::measure {

namespace {

// Used only to turn the degree angles of MA and DB values into radians.
constexpr double kPi = 3.14159265358979323846;

// Newline is not in the set because Feed splits the text at '\n', so no line handed on ever holds
// one.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// ASCII-only and locale-free, so a keyword like "khz" matches the same way whatever locale the
// program runs in.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = Upper(c);
    return out;
}

// Splits at blanks.
std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        // The guard drops the empty run that trailing blanks would otherwise leave at the end of
        // the line.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A word shown in a message: cut short, and only printable ASCII.
std::string Shown(std::string_view word)
{
    std::string out;
    // Each byte outside 0x20 to 0x7e, including every byte of a multi-byte UTF-8 character,
    // becomes one '?'.
    for (char c : word.substr(0, 40))
        out += c >= 0x20 && c < 0x7f ? c : '?';
    // A 50-byte word shows its first 40 bytes followed by "...", so a message stays short whatever
    // the file holds.
    return word.size() > 40 ? out + "..." : out;
}

std::string_view WithoutComment(std::string_view line)
{
    // A '!' ends the content wherever it stands, even inside a word: "1 0.5 0.2!x" keeps "1 0.5
    // 0.2".
    const std::size_t bang = line.find('!');
    return bang == std::string_view::npos ? line : line.substr(0, bang);
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

TouchstoneReader::TouchstoneReader() = default;

// Only the first failure is recorded, so its problem and line survive later calls; the points are
// dropped so a failed result never carries partial data, and the false return lets callers write
// "return Fail(...)".
bool TouchstoneReader::Fail(const std::string &problem)
{
    if (!m_failed) {
        m_failed = true;
        m_result.ok = false;
        m_result.problem = problem;
        m_result.line = m_lineNumber;
        m_result.points.clear();
    }
    return false;
}

bool TouchstoneReader::Feed(std::string_view piece)
{
    while (!m_failed && !piece.empty()) {
        const std::size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        // Once a line is over the limit, its further bytes are thrown away but still consumed up
        // to the newline, so memory stays bounded and the failure is reported with that line's own
        // number.
        if (!m_pendingTooLong) {
            if (m_pending.size() + part.size() > kTouchstoneLineLimit)
                m_pendingTooLong = true;
            else
                m_pending.append(part);
        }
        if (end == std::string_view::npos)
            break;
        piece.remove_prefix(end + 1);
        // Counting at each '\n' makes m_lineNumber the 1-based number of the line about to be
        // handled, which Fail copies into the result.
        ++m_lineNumber;
        if (m_pendingTooLong)
            return Fail("the line is longer than 1 MiB");
        // After the move the source is valid but unspecified, so the clear guarantees the next
        // line starts from an empty buffer.
        const std::string line = std::move(m_pending);
        m_pending.clear();
        if (!Line(line))
            return false;
    }
    return !m_failed;
}

TouchstoneResult TouchstoneReader::Finish()
{
    // Text that does not end in a newline leaves its last line in m_pending; it is handled here as
    // one more line.
    if (!m_failed && (!m_pending.empty() || m_pendingTooLong)) {
        ++m_lineNumber;
        if (m_pendingTooLong)
            Fail("the line is longer than 1 MiB");
        else
            Line(m_pending);
        m_pending.clear();
    }
    if (m_failed)
        return m_result;
    m_lineNumber = 0;
    if (!m_seenOption)
        Fail("no option line (# HZ|KHZ|MHZ|GHZ S|Y|Z MA|DB|RI R n): not a Touchstone file");
    else if (m_version2 && !m_carry.empty()) {
        m_lineNumber = m_carryLine;
        Fail("the values of the last frequency are not complete");
    } else if (m_version2 && m_frequencies >= 0 && static_cast<std::size_t>(m_frequencies) != m_result.points.size())
        Fail("[Number of Frequencies] says " + std::to_string(m_frequencies) + " but the data give " +
             std::to_string(m_result.points.size()));
    else if (m_result.points.empty())
        Fail("no data: the file holds no frequency");
    if (m_failed)
        return m_result;
    // ok and the reference are set only on success, so a failed result keeps the default reference
    // of 50.
    m_result.ok = true;
    m_result.referenceOhm = m_reference;
    return m_result;
}

bool TouchstoneReader::OptionLine(std::string_view rest)
{
    const std::vector<std::string_view> words = Words(rest);
    // Words are taken in any order and any case, and a later word overrides an earlier one: "# MHZ
    // GHZ" leaves the unit at 1e9.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string w = UpperCase(words[i]);
        if (w == "HZ")
            m_unitHz = 1;
        else if (w == "KHZ")
            m_unitHz = 1e3;
        else if (w == "MHZ")
            m_unitHz = 1e6;
        else if (w == "GHZ")
            m_unitHz = 1e9;
        else if (w == "S" || w == "Y" || w == "Z")
            m_parameter = w[0];
        else if (w == "H" || w == "G")
            return Fail(w + " parameters describe two ports; only one-port files (S, Y or Z) can be read");
        else if (w == "MA")
            m_format = Format::MA;
        else if (w == "DB")
            m_format = Format::DB;
        else if (w == "RI")
            m_format = Format::RI;
        else if (w == "R") {
            // R takes the following word as its value; ++i consumes it so the loop does not read
            // the number as an option word.
            if (i + 1 >= words.size() || !IsNumberText(words[i + 1]))
                return Fail("the option line's R is not followed by a number");
            m_reference = ParseNumber(words[++i]);
            // The negated comparison also rejects NaN, which fails every comparison.
            if (!(m_reference > 0) || !std::isfinite(m_reference))
                return Fail("the reference resistance must be a positive number");
        } else
            return Fail("the option line has '" + Shown(words[i]) + "', which is not a unit, a parameter, a format "
                        "or R");
    }
    // Set only when every word was accepted; a rejected option line has already failed the whole
    // read.
    m_seenOption = true;
    return true;
}

bool TouchstoneReader::Keyword(std::string_view line)
{
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return Fail("a keyword without its closing ']'");
    // The key is upper-cased but the text between the brackets is not trimmed, so only the exact
    // spacing of the keyword matches.
    const std::string key = UpperCase(line.substr(1, close - 1));
    const std::string_view rest = Trimmed(line.substr(close + 1));
    // Inside an information block every keyword except END INFORMATION is skipped, so its content
    // can never fail the read.
    if (m_inInformation) {
        if (key == "END INFORMATION")
            m_inInformation = false;
        return true;
    }
    // m_seenAnyLine is set by Line only after this call, so [Version] passes only when no content
    // line came before it.
    if (key == "VERSION") {
        if (m_seenAnyLine)
            return Fail("[Version] must come first");
        if (rest != "2.0" && rest != "2.1")
            return Fail("version '" + Shown(rest) + "' is not one this reader knows (2.0, 2.1)");
        m_version2 = true;
        return true;
    }
    // Every keyword other than [Version] requires a version 2 file.
    if (!m_version2)
        return Fail("a keyword in a version 1 file (no [Version] line first)");
    // After [End] or [Noise Data], keywords are accepted and ignored.
    if (m_ended)
        return true;
    if (key == "NUMBER OF PORTS") {
        if (rest != "1")
            return Fail("the file describes " + Shown(rest) + " ports; only one-port files can be read");
        m_ports = true;
    } else if (key == "NUMBER OF FREQUENCIES") {
        const std::vector<std::string_view> words = Words(rest);
        if (words.size() != 1 || !IsNumberText(words[0]))
            return Fail("[Number of Frequencies] needs a whole number");
        const double n = ParseNumber(words[0]);
        // The range and floor checks reject NaN, 0 and values above kTouchstonePointLimit, and a
        // fractional count such as 2.5.
        if (!(n >= 1 && n <= static_cast<double>(kTouchstonePointLimit)) || n != std::floor(n))
            return Fail("[Number of Frequencies] must be a whole number from 1 to 1000000");
        m_frequencies = static_cast<long>(n);
    } else if (key == "REFERENCE") {
        const std::vector<std::string_view> words = Words(rest);
        // A bare [Reference] expects its value on the next content line, which Line consumes
        // through m_referencePending.
        if (words.empty()) {
            m_referencePending = true;
            return true;
        }
        if (words.size() != 1 || !IsNumberText(words[0]))
            return Fail("[Reference] of a one-port file takes one number");
        m_reference = ParseNumber(words[0]);
        if (!(m_reference > 0) || !std::isfinite(m_reference))
            return Fail("the reference resistance must be a positive number");
    } else if (key == "NETWORK DATA") {
        // [Network Data] may open only once the option line, the port count and the frequency
        // count are all known.
        if (!m_seenOption)
            return Fail("[Network Data] before the option line");
        if (!m_ports)
            return Fail("[Network Data] before [Number of Ports]");
        if (m_frequencies < 0)
            return Fail("[Network Data] before [Number of Frequencies]");
        m_inNetworkData = true;
    } else if (key == "NOISE DATA" || key == "END") {
        // An unfinished frequency reports the line where its numbers began, not the line of the
        // keyword.
        if (!m_carry.empty()) {
            m_lineNumber = m_carryLine;
            return Fail("the values of this frequency are not complete");
        }
        m_inNetworkData = false;
        m_ended = true;
    } else if (key == "BEGIN INFORMATION") {
        m_inInformation = true;
    }
    // Other keywords ([Two-Port Data Order], [Matrix Format], ...) say
    // nothing that a one-port file needs.
    return true;
}

bool TouchstoneReader::AddPoint(double frequency, double a, double b)
{
    // For example, 2.4 with unit GHZ gives 2.4e9 Hz.
    const double f = frequency * m_unitHz;
    if (!(f >= 0) || !std::isfinite(f))
        return Fail("the frequency must be a number not below 0");
    // Frequencies must rise strictly: a repeated frequency fails as well as a falling one.
    if (!m_result.points.empty() && !(f > m_result.points.back().frequencyHz))
        return Fail("the frequency does not rise");
    if (m_result.points.size() >= kTouchstonePointLimit)
        return Fail("more than 1000000 frequencies");

    std::complex<double> v;
    // MA and DB give magnitude and angle in degrees; DB turns its magnitude into a linear one as
    // 10^(a/20), so −6 dB becomes about 0.501.
    switch (m_format) {
    case Format::RI:
        v = {a, b};
        break;
    case Format::MA:
        v = std::polar(a, b * kPi / 180);
        break;
    case Format::DB:
        v = std::polar(std::pow(10.0, a / 20), b * kPi / 180);
        break;
    }
    std::complex<double> z;
    // Version 1 files give Z and Y normalised to the reference resistance.
    const double scale = m_version2 ? 1.0 : m_reference;
    // S values are reflection coefficients Γ, and Z = R0·(1+Γ)/(1−Γ): Γ = 0 gives exactly R0, and
    // Γ = 1 divides by zero and is caught below as not finite.
    if (m_parameter == 'S')
        z = m_reference * (1.0 + v) / (1.0 - v);
    else if (m_parameter == 'Z')
        z = v * scale;
    else
        z = 1.0 / (v / scale);
    // Catches the infinities and NaNs the conversions produce, for example S = 1 or Y = 0.
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        return Fail("the impedance at this frequency is not finite (an open port, or a value out of range)");
    m_result.points.push_back({f, z.real(), z.imag()});
    return true;
}

bool TouchstoneReader::DataNumbers(const std::vector<double> &numbers)
{
    // A version 1 line must hold exactly one frequency and its two numbers; a count of 9 is the
    // line size of a two-port file, hence the hint.
    if (!m_version2) {
        if (numbers.size() != 3)
            return Fail("a one-port line holds a frequency and two numbers, this one " +
                        std::to_string(numbers.size()) + " numbers" +
                        (numbers.size() == 9 ? " (a two-port file?)" : ""));
        return AddPoint(numbers[0], numbers[1], numbers[2]);
    }
    if (!m_inNetworkData)
        return Fail(m_ended ? "data after [End] or [Noise Data]" : "data before [Network Data]");
    // m_carryLine remembers where the unfinished frequency began, for the messages given when the
    // data stop early.
    if (m_carry.empty())
        m_carryLine = m_lineNumber;
    for (double number : numbers) {
        m_carry.push_back(number);
        // Numbers gather across lines and each third completes a point: "1 0.5" then "0.2 2 0.4
        // 0.1" gives points at 1 and at 2.
        if (m_carry.size() == 3) {
            if (!AddPoint(m_carry[0], m_carry[1], m_carry[2]))
                return false;
            m_carry.clear();
            // Any number after this one starts a new frequency on the current line.
            m_carryLine = m_lineNumber;
        }
    }
    return true;
}

bool TouchstoneReader::Line(std::string_view raw)
{
    const std::string_view line = Trimmed(WithoutComment(raw));
    if (line.empty())
        return true;
    // Inside an information block only keyword lines are examined, so that [End Information] can
    // close it.
    if (m_inInformation && line.front() != '[')
        return true;
    if (line.front() == '[') {
        const bool ok = Keyword(line);
        m_seenAnyLine = true;
        return ok;
    }
    // In version 2, lines after [End] or [Noise Data] are skipped; keyword lines were handled
    // above.
    if (m_version2 && m_ended)
        return true; // noise data and anything after [End]
    m_seenAnyLine = true;
    if (line.front() == '#') {
        if (m_seenOption)
            return true; // only the first option line counts
        if (m_version2 && m_ports)
            return Fail("the option line must come before [Number of Ports]");
        return OptionLine(line.substr(1));
    }
    const std::vector<std::string_view> words = Words(line);
    std::vector<double> numbers;
    numbers.reserve(words.size());
    for (std::string_view w : words) {
        if (!IsNumberText(w))
            return Fail("'" + Shown(w) + "' is not a number");
        const double x = ParseNumber(w);
        // A well-formed number beyond the range of double, such as 1e999, is refused here.
        if (!std::isfinite(x))
            return Fail("'" + Shown(w) + "' is too large");
        numbers.push_back(x);
    }
    // The line after a bare [Reference] must hold its single positive value and is not taken as
    // data.
    if (m_referencePending) {
        m_referencePending = false;
        if (numbers.size() != 1 || !(numbers[0] > 0))
            return Fail("[Reference] of a one-port file takes one positive number");
        m_reference = numbers[0];
        return true;
    }
    if (!m_seenOption)
        return Fail("data before the option line (# HZ|KHZ|MHZ|GHZ S|Y|Z MA|DB|RI R n)");
    return DataNumbers(numbers);
}

TouchstoneResult ReadTouchstone(std::string_view text)
{
    // The whole text is passed as one piece; Finish handles a last line without a newline.
    TouchstoneReader reader;
    reader.Feed(text);
    return reader.Finish();
}

TouchstoneResult ReadTouchstoneFile(const std::string &path, const std::atomic<bool> *cancel)
{
    TouchstoneResult failed;
    // Besides testing the flag, a cancel fills in the shared failed result, so each caller only
    // has to return it.
    const auto cancelled = [cancel, &failed] {
        if (!cancel || !cancel->load())
            return false;
        failed.cancelled = true;
        failed.problem = "the read was cancelled";
        return true;
    };
    // Without O_NONBLOCK, opening a named pipe would wait, uncancellable, for
    // a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        failed.problem = errno == ENOENT ? "the file does not exist" : "the file cannot be opened";
        return failed;
    }
    // fstat on the open descriptor checks the file that was actually opened, not whatever the path
    // names later.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
        ::close(fd);
        failed.problem = "not a regular file or a named pipe";
        return failed;
    }
    const bool namedPipe = S_ISFIFO(info.st_mode);
    TouchstoneReader reader;
    // Feed copies any unfinished line into m_pending, so the buffer can be reused for each read.
    char buffer[65536];
    for (;;) {
        if (cancelled()) {
            ::close(fd);
            return failed;
        }
        if (namedPipe) {
            // A pipe is read when its writer has sent something or gone:
            // before the first writer comes Linux reports neither, and a read
            // would see the end at once. A tenth of a second at a time, so
            // that a cancel is seen.
            pollfd wanted{fd, POLLIN, 0};
            const int ready = ::poll(&wanted, 1, 100);
            if (ready < 0 && errno != EINTR) {
                ::close(fd);
                failed.problem = "the file cannot be read";
                return failed;
            }
            // A timeout or an interrupted poll returns to the top of the loop, where the cancel
            // flag is checked again.
            if (ready <= 0)
                continue;
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // EAGAIN comes from the non-blocking descriptor when no data are ready; the read is tried
        // again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0) {
            ::close(fd);
            failed.problem = "the file cannot be read";
            return failed;
        }
        // A read of 0 bytes is the end of the file, or all writers gone for a pipe; a false from
        // Feed stops early, and Finish returns the recorded failure.
        if (got == 0 || !reader.Feed(std::string_view(buffer, static_cast<std::size_t>(got))))
            break;
    }
    ::close(fd);
    return reader.Finish();
}

std::string TouchstoneMessage(const TouchstoneResult &result, const std::string &path)
{
    if (result.ok)
        return {};
    if (result.line > 0)
        return path + ", line " + std::to_string(result.line) + ": " + result.problem;
    return path + ": " + result.problem;
}

} // namespace quadrix::measure
