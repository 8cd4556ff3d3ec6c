// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-cli run in process, for the command-line tests.
#pragma once

#include "cli/cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace quadrix::test {

using Args = std::vector<std::string>;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun Cli(const Args &args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// The example loop's six inputs.
inline const Args kExample = {"--turns", "7", "--edge", "76", "--spacing", "5", "--wire", "0.5", "--cmax", "360", "--cmin", "10"};

inline Args With(Args args, const Args &more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

} // namespace quadrix::test
