// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/offscreen.h"

namespace quadrix {

std::unique_ptr<QGuiApplication> StartOffscreen()
{
    if (QCoreApplication::instance())
        return nullptr;
    // The application takes the options it understands out of the list it
    // is given (and keeps the list): each one gets a fresh list of its own,
    // so that a second one (--graph, then --pdf) is offscreen too.
    static int argc = 0;
    static char name[] = "quadrix-cli";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char *argv[4] = {};
    argc = 3;
    argv[0] = name;
    argv[1] = option;
    argv[2] = platform;
    argv[3] = nullptr;
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace quadrix
