// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli.h"

#include <csignal>
#include <iostream>

int main(int argc, char **argv)
{
    // A file over the size limit (ulimit -f) fails with EFBIG and is
    // reported, instead of ending the program halfway through it.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    return quadrix::RunCli(args, std::cout, std::cerr);
}
