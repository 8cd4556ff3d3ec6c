// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix: the window program. It keeps no settings; of its arguments it
// answers only --help and --version (printed without opening a window or
// needing a display), the rest is left to Qt.
#include "ui/platform/platform.h"
#include "ui/main/quadrixapp.h"
#include "version.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The name of the desktop entry, and the window class the desktop matches
// against its StartupWMClass: fixed here so that a renamed or linked
// executable still finds its launcher.
constexpr const char *kDesktopFileName = "org.trevalis.Quadrix";
constexpr const char *kWindowClass = "quadrix";

// --help or --version among the arguments: prints the answer and gives the
// exit status; otherwise -1.
int AnswerInfoOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs("Usage: quadrix [--help | --version]\n", stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("quadrix " QUADRIX_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const int status = AnswerInfoOption(argc, argv); status >= 0)
        return status;

    // A file over the size limit (ulimit -f) fails with EFBIG and is
    // reported, instead of ending the program halfway through it.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QString::fromLatin1(kWindowClass));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUADRIX_VERSION));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    QApplication application(argc, argv);
    const auto platform = quadrix::MakeQtPlatform();
    quadrix::CQuadrixApp app(*platform);
    return app.InitInstance() ? application.exec() : 0;
}
