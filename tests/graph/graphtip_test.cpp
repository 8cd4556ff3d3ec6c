// SPDX-License-Identifier: GPL-3.0-or-later
// The readout's tip: it stays while the pointer is over the graph, even when
// a move ends where the tip was; it keeps wholly on the screen at every
// edge; it pops down after a rest and comes back on the next move; long
// lines wrap at its maximum width instead of being cut.
#include "graph/readout.h"
#include "ui/graph/vista.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace quadrix;

namespace {

void SendMove(QWidget *w, QPoint pos)
{
    QCursor::setPos(w->mapToGlobal(pos));
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

class GraphTipTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:

    QWidget *Window() const { return dlg->Graph().Window(); }
    GraphTip *Tip() const { return dlg->GraphTooltip(); }
    void OpenExample()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        Window()->resize(600, 600);
    }
    QString Readout(QPoint p) const
    {
        return QString::fromStdString(ComposeReadout(dlg->Form(), dlg->GraphMarginX(), dlg->GraphMarginY(), p.x(),
                                                     p.y(), dlg->Graph().PlotRect()));
    }

private Q_SLOTS:
    void init() { Make(); }

    void cleanup() { End(); }

    void aMoveOntoTheTipKeepsItWithTheNewText()
    {
        OpenExample();
        QWidget *w = Window();
        SendMove(w, QPoint(200, 200));
        QTRY_VERIFY(Tip()->isVisible());
        QVERIFY(Tip()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(Tip()->windowFlags() & Qt::WindowTransparentForInput);

        // Fast moves downwards that each land inside the tip's last
        // rectangle; the window system may report a leave as the pointer
        // crosses onto the tip.
        for (int i = 0; i < 5; ++i) {
            const QRect former = Tip()->geometry();
            const QPoint on = w->mapFromGlobal(former.center());
            QVERIFY(w->rect().contains(on));
            QCursor::setPos(former.center());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
            SendMove(w, on);
            QVERIFY2(Tip()->isVisible(), qPrintable(QString::number(i)));
            QCOMPARE(Tip()->text(), Readout(on));
            QVERIFY(!Tip()->geometry().contains(w->mapToGlobal(on)));
        }

        // A pointer that has really left hides it.
        QCursor::setPos(w->mapToGlobal(QPoint(-50, -50)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        QVERIFY(!Tip()->isVisible());
    }

    void placementKeepsTheTipOnTheScreen_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("size");
        const QRect screens[] = {QRect(0, 0, 1024, 768), QRect(1024, -200, 1280, 1024)};
        const QSize sizes[] = {QSize(140, 48), QSize(400, 300)};
        for (const QRect &screen : screens)
            for (const QSize &size : sizes)
                QTest::addRow("%dx%d at %d,%d, tip %dx%d", screen.width(), screen.height(), screen.x(), screen.y(),
                              size.width(), size.height())
                    << screen << size;
    }

    void placementKeepsTheTipOnTheScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QSize, size);
        const QPoint c = screen.center();
        // The four edges, the four corners and the middle.
        const QPoint pointers[] = {
            {screen.left(), c.y()},  {screen.right(), c.y()},  {c.x(), screen.top()},      {c.x(), screen.bottom()},
            screen.topLeft(),        screen.topRight(),        screen.bottomLeft(),        screen.bottomRight(),
            c,
        };
        for (const QPoint &p : pointers) {
            const QRect tip = GraphTip::Placement(p, size, screen);
            const QString where = QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            QVERIFY2(screen.contains(tip), qPrintable(where));
            QCOMPARE(tip.size(), size);
            QVERIFY2(!tip.contains(p), qPrintable(where)); // the pointer stays free
        }
        // Where there is room, the tip is just below the pointer.
        QCOMPARE(GraphTip::Placement(c, size, screen).topLeft(), c + QPoint(0, GraphTip::kBelow));
    }

    void theShownTipStaysOnTheScreenAtItsEdges()
    {
        OpenExample();
        QWidget *w = Window();
        const QRect screen = w->screen()->geometry();
        w->setGeometry(screen); // the window covers the whole screen
        QTRY_COMPARE(dlg->GraphMarginX(), screen.width() / 12);
        QCoreApplication::processEvents();
        const QRect inner = w->rect().adjusted(0, 0, -1, -1);
        const QPoint c = inner.center();
        for (const QPoint &p : {QPoint(inner.right(), c.y()), QPoint(c.x(), inner.bottom() - w->height() / 12),
                                QPoint(inner.right(), inner.top()), QPoint(inner.left() + w->width() / 12, c.y())}) {
            SendMove(w, p);
            QTRY_VERIFY(Tip()->isVisible());
            QVERIFY2(screen.contains(Tip()->geometry()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            QCOMPARE(Tip()->text(), Readout(p));
        }
    }

    void popsDownAtRestAndComesBackOnTheNextMove()
    {
        OpenExample();
        Tip()->SetAutoPopDelay(300);
        SendMove(Window(), QPoint(200, 200));
        QTRY_VERIFY(Tip()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!Tip()->isVisible(), 2000);
        SendMove(Window(), QPoint(210, 200));
        QTRY_VERIFY(Tip()->isVisible());
        QCOMPARE(Tip()->text(), Readout(QPoint(210, 200)));
        // Moves keep it up: the pointer is not at rest.
        for (int i = 0; i < 8; ++i) {
            QTest::qWait(100);
            SendMove(Window(), QPoint(210 + i, 200));
            QVERIFY(Tip()->isVisible());
        }
        QCOMPARE(GraphTip::kAutoPopMs >= 5000 && GraphTip::kAutoPopMs <= 10000, true);
    }

    void longLinesWrapInsteadOfBeingCut()
    {
        OpenExample();
        dlg->Form().SetText(IDC_CMAX, "1e300");
        SendMove(Window(), QPoint(300, 300));
        QTRY_VERIFY(Tip()->isVisible());
        const QString full = Tip()->ToolText();
        QVERIFY(full.size() > 300);
        QVERIFY(Tip()->width() <= GraphTip::kMaxWidth);
        const QFontMetrics metrics(Tip()->font());
        const QStringList lines = Tip()->text().split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 3);
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= Tip()->contentsRect().width(), qPrintable(line));
        // Nothing is lost: the same characters, less the blanks at breaks.
        QString shown = Tip()->text();
        shown.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        QString expected = full;
        expected.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
        QCOMPARE(shown, expected);
        // A short readout keeps its three lines as they are.
        QCOMPARE(GraphTip::Wrap(QStringLiteral("C  = 1.000 [pF]\nF  = 2.000 [KHz]\nQ  = 3.000"), Tip()->font(), 396),
                 QStringLiteral("C  = 1.000 [pF]\nF  = 2.000 [KHz]\nQ  = 3.000"));
    }
};

QTEST_MAIN(GraphTipTest)
#include "graphtip_test.moc"
