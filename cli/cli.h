// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line front end: fills a form from options or from a report
// file, runs the calculations as the buttons do, and writes the report.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quadrix {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a reader message or a file error
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// Flushes `out`; kExitOk when everything reached it, else kExitFailure
// with the message on `err` (standard output closed, full or gone).
int FlushedOut(std::ostream &out, std::ostream &err);

// Runs the program with its arguments (without the program's name); the
// report goes to `out` unless written to a file, messages go to `err`.
int RunCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace quadrix
