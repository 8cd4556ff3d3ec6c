// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-screenshot: renders the main dialog with the example values computed
// and, when asked, the graph window, and saves them as PNGs (for the README).
// Runs on any Qt platform, offscreen included:
//   QT_QPA_PLATFORM=offscreen quadrix-screenshot main.png [graph.png]
#include "ui/platform.h"
#include "graph/vista.h"
#include "ui/language.h"
#include "ui/quadrixdlg.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quadrix-screenshot MAIN.png [GRAPH.png]\n");
        return 2;
    }
    const auto platform = quadrix::MakeQtPlatform();
    quadrix::CQuadrixDlg dlg(*platform);
    dlg.show();
    dlg.OnRButtonDown();
    dlg.OnCalcInductance();
    dlg.OnCalcFmin();
    dlg.OnCalcFmax();
    QApplication::processEvents();
    if (!dlg.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    if (argc < 3)
        return 0;
    dlg.OnCommand(quadrix::ID_VIEW_GRAPH);
    QWidget *graph = dlg.Graph().Window();
    if (!graph)
        return 1;
    graph->resize(640, 480);
    QApplication::processEvents();
    return graph->grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
