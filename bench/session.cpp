// SPDX-License-Identifier: GPL-3.0-or-later
// bench_quadrix: the real main dialog of Quadrix, started as the program
// starts it, for the start-up and memory benchmarks.
//
//   bench_quadrix --startup
//       starts as quadrix does (real platform layer, CQuadrixApp) and prints
//       the time to the first paint of the main window, then ends.
//   bench_quadrix --workflow <folder>
//       a whole session on a scripted platform layer: after the first paint
//       fills the example (as a right click does), computes the inductance
//       and both ends of the range, opens the graph and waits for its first
//       paint, saves the report into <folder>, opens it again, closes the
//       graph and leaves through File > Exit. Then prints the peak resident
//       set. A warning or a missing file fails the run.
#include "probe/firstpaint.h"

#include "report/printdevice.h"
#include "ui/main/language.h"
#include "ui/platform/platform.h"
#include "ui/main/quadrixapp.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

namespace {

using namespace quadrix;

// Answers the file dialogs with queued files. A box that tells of a fault
// (a warning or a stop) fails the run; the note after a save does not.
class ScriptedPlatform final : public Platform {
public:
    void MessageBox(QWidget *, const QString &text, MessageIcon icon) override
    {
        if (icon == MessageIcon::Information)
            return;
        std::fprintf(stderr, "bench_quadrix: unexpected message: %s\n", text.toUtf8().constData());
        ++faults;
    }
    std::optional<FileChoice> ChooseFile(QWidget *, const FileDialogOptions &) override
    {
        if (files.empty())
            return std::nullopt;
        const QString path = files.front();
        files.pop_front();
        return FileChoice{path, QFileInfo(path).fileName()};
    }
    bool ShellOpen(const QString &) override { return false; }
    bool SetClipboardText(const QString &) override { return false; }
    bool SetClipboardImage(const QImage &) override { return false; }
    bool StartProgram(const QString &) override { return false; }
    int RunModal(QDialog &) override { return 0; }
    QString ProgramFilePath() override { return QCoreApplication::applicationFilePath(); }
    std::unique_ptr<PrintDevice> SelectPrinter(QWidget *) override { return nullptr; }

    std::deque<QString> files;
    int faults = 0;
};

int RunSession(const QString &folder)
{
    ScriptedPlatform platform;
    CQuadrixDlg dlg(platform);
    bench::PaintWatch watch;
    const QString report = QDir(folder).filePath(QStringLiteral("session.txt"));
    long long firstPaint = -1;
    bool graphPainted = false;

    watch.Expect(&dlg, [&](QWidget *) {
        firstPaint = bench::MicrosSinceLaunch();
        dlg.OnRButtonDown();
        dlg.OnCalcInductance();
        dlg.OnCalcFmin();
        dlg.OnCalcFmax();
        dlg.OnCommand(ID_VIEW_GRAPH);
        QWidget *graph = dlg.Graph().Window();
        if (!graph) {
            std::fprintf(stderr, "bench_quadrix: the graph window did not open\n");
            dlg.OnCommand(ID_APP_EXIT);
            return;
        }
        watch.Expect(graph, [&](QWidget *) {
            graphPainted = true;
            platform.files.push_back(report);
            dlg.OnCommand(ID_FILE_SAVE_AS);
            platform.files.push_back(report);
            dlg.OnCommand(ID_FILE_OPEN);
            dlg.OnCommand(ID_VIEW_GRAPH); // closes it
            dlg.OnCommand(ID_APP_EXIT);
        });
    });
    dlg.exec();

    const QFileInfo saved(report);
    const bool ok = firstPaint >= 0 && graphPainted && platform.faults == 0 && saved.exists() && saved.size() > 0;
    if (!ok)
        std::fprintf(stderr, "bench_quadrix: the session did not run through\n");
    std::printf("first_paint_us %lld\nreport_bytes %lld\nvmhwm_kb %ld\n", firstPaint,
                static_cast<long long>(saved.size()), bench::PeakRssKb());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // Read before QApplication takes its own options out of argv.
    const bool workflow = argc > 2 && std::strcmp(argv[1], "--workflow") == 0;
    const bool startup = argc > 1 && std::strcmp(argv[1], "--startup") == 0;
    const QByteArray folder = workflow ? QByteArray(argv[2]) : QByteArray();
    QApplication application(argc, argv);
    if (workflow)
        return RunSession(QString::fromLocal8Bit(folder));
    if (startup) {
        // As app/main.cpp, with the watch on the first dialog painted.
        bench::PaintWatch watch;
        watch.Expect(nullptr, [](QWidget *) { bench::ReportStartupAndExit(); });
        const auto platform = MakeQtPlatform();
        CQuadrixApp app(*platform);
        return app.InitInstance() ? application.exec() : 0;
    }
    std::fprintf(stderr, "usage: bench_quadrix --startup | --workflow <folder>\n");
    return 2;
}
