// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix: the window program. It takes no arguments and keeps no settings.
#include "ui/platform.h"
#include "ui/quadrixapp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const auto platform = quadrix::MakeQtPlatform();
    quadrix::CQuadrixApp app(*platform);
    return app.InitInstance() ? application.exec() : 0;
}
