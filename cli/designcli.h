// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli --design: the loops that cover a band with a given capacitor.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quadrix {

// Whether the arguments ask for the design search (they hold --design).
bool WantsDesign(const std::vector<std::string> &args);

// Runs the search the arguments describe: the designs as a plain table (or
// a JSON array with --json) on `out`. Exit status 0 when designs were found,
// 1 when none covers the band (the reason on `err`, the nearest loops on
// `out`), 2 for a wrong command line.
int RunDesignCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// The options' help, for the program's usage text.
extern const char *const kDesignUsage;

} // namespace quadrix
