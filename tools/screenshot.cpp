// SPDX-License-Identifier: GPL-3.0-or-later
// quadrix-screenshot: renders the main dialog with the example values computed
// and, when asked, the graph window and the dialog with a marked field (the
// edge typed as "76,5", with its tooltip), and saves them as PNGs (for the
// README). Runs on any Qt platform, offscreen included:
//   QT_QPA_PLATFORM=offscreen quadrix-screenshot main.png [graph.png [marked.png]]
#include "ui/platform/platform.h"
#include "ui/graph/vista.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"
#include "calc/fields.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: quadrix-screenshot MAIN.png [GRAPH.png [MARKED.png]]\n");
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
    if (!graph->grab().save(QString::fromLocal8Bit(argv[2])))
        return 1;
    if (argc < 4)
        return 0;
    dlg.OnCommand(quadrix::ID_VIEW_GRAPH);

    // The edge as typed with a decimal comma, and its tooltip beside it.
    auto *edge = qobject_cast<QLineEdit *>(dlg.Control(quadrix::IDC_EDGE));
    if (!edge)
        return 1;
    dlg.activateWindow();
    edge->setFocus();
    dlg.Form().SetText(quadrix::IDC_EDGE, "76,5");
    edge->setCursorPosition(4);
    // The tooltip as Qt draws one, placed where it shows under the pointer.
    QLabel tip;
    tip.setWindowFlags(Qt::ToolTip);
    tip.setPalette(QToolTip::palette());
    tip.setFont(QToolTip::font());
    tip.setAutoFillBackground(true);
    tip.setFrameStyle(QFrame::Box | QFrame::Plain);
    tip.setMargin(3);
    tip.setText(edge->toolTip());
    tip.adjustSize();
    const QPixmap window = dlg.grab();
    const QPixmap tipShot = tip.grab();
    const QPoint tipAt = edge->mapTo(&dlg, QPoint(edge->width() / 2, edge->height() + 4));
    const QRect all = QRect(QPoint(0, 0), window.size()).united(QRect(tipAt, tipShot.size()));
    QPixmap shot(all.size());
    shot.fill(Qt::white);
    QPainter painter(&shot);
    painter.drawPixmap(-all.topLeft(), window);
    painter.drawPixmap(tipAt - all.topLeft(), tipShot);
    painter.end();
    return shot.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
