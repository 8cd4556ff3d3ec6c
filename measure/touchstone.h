// SPDX-License-Identifier: GPL-3.0-or-later
// One-port Touchstone files, as vector network analysers write them: the
// impedance at the port for each frequency. The format is the one the IBIS
// Open Forum publishes as Touchstone (version 1.1, and version 2.0 of 2009).
//
// Version 1 files: comments from "!" to the end of the line anywhere, one
// option line "# [HZ|KHZ|MHZ|GHZ] [S|Y|Z] [MA|DB|RI] [R n]" (any case, any
// order, defaults GHZ S MA R 50; later option lines are ignored), then one
// line per frequency: the frequency and the two numbers of the value. Z and Y
// values are normalised to the reference resistance in these files.
// Version 2.0 files start with "[Version] 2.0" and bring their keywords:
// [Number of Ports] (which must be 1 here), [Number of Frequencies],
// [Reference], [Network Data], [End], and the information blocks and noise
// data, which are skipped. Z and Y values are in ohms and siemens there, and a
// frequency's numbers may run over several lines.
//
// The text is read line by line; a line over kTouchstoneLineLimit bytes, or
// more than kTouchstonePointLimit frequencies, is refused. Numbers follow the
// fields' locale-free rule, with nothing after them.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quadrix::measure {

inline constexpr std::size_t kTouchstoneLineLimit = 1024 * 1024;
inline constexpr std::size_t kTouchstonePointLimit = 1000000;

// The impedance at the port at one frequency.
struct ImpedancePoint {
    double frequencyHz = 0;
    double resistanceOhm = 0;
    double reactanceOhm = 0;
};

struct TouchstoneResult {
    bool ok = false;
    std::vector<ImpedancePoint> points;    // rising frequencies, when ok
    double referenceOhm = 50;
    int line = 0;                          // the line at fault (1-based); 0 for the file as a whole
    std::string problem;                   // English sentence; empty when ok
    bool cancelled = false;                // the read was ended by its caller
};

// Reads the text of a whole file.
TouchstoneResult ReadTouchstone(std::string_view text);

// Reads a file in pieces of bounded size; a file that cannot be opened or
// read, or that is neither a regular file nor a named pipe, is a problem of
// line 0. A named pipe is read as its writer sends, up to its end (the last
// writer gone). cancel, when given, is looked at before each piece and at
// least every tenth of a second while a pipe is waited for; once it is set
// the read ends as a cancelled problem of line 0.
TouchstoneResult ReadTouchstoneFile(const std::string &path, const std::atomic<bool> *cancel = nullptr);

// "FILE, line N: PROBLEM" (or "FILE: PROBLEM" for line 0); empty when ok.
std::string TouchstoneMessage(const TouchstoneResult &result, const std::string &path);

// Incremental form of the reader: the text handed in pieces of any size.
class TouchstoneReader {
public:
    TouchstoneReader();
    // Returns false once the text is known to be wrong (no need to go on).
    bool Feed(std::string_view piece);
    TouchstoneResult Finish();

private:
    bool Line(std::string_view line);
    bool Fail(const std::string &problem);
    bool OptionLine(std::string_view rest);
    bool Keyword(std::string_view line);
    bool DataNumbers(const std::vector<double> &numbers);
    bool AddPoint(double frequency, double a, double b);

    std::string m_pending;       // the part of a line not yet ended
    bool m_pendingTooLong = false;
    int m_lineNumber = 0;
    bool m_failed = false;
    TouchstoneResult m_result;

    // The option line.
    bool m_seenOption = false;
    double m_unitHz = 1e9;
    char m_parameter = 'S';
    enum class Format { MA, DB, RI } m_format = Format::MA;
    double m_reference = 50;

    // Version 2.0.
    bool m_version2 = false;
    bool m_seenAnyLine = false;  // a line with content other than comments
    bool m_inNetworkData = false;
    bool m_ended = false;
    bool m_inInformation = false;
    bool m_ports = false;        // [Number of Ports] seen
    long m_frequencies = -1;     // [Number of Frequencies], -1 until seen
    bool m_referencePending = false;
    std::vector<double> m_carry; // v2: the numbers of a frequency not yet complete
    int m_carryLine = 0;
};

} // namespace quadrix::measure
