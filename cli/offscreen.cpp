// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/offscreen.h"

namespace quadrix {

std::unique_ptr<QGuiApplication> StartOffscreen()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 3;
    static char name[] = "quadrix-cli";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char *argv[] = {name, option, platform, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace quadrix
