// SPDX-License-Identifier: GPL-3.0-or-later
// The graph window driven through the main dialog's menu command, on the
// offscreen platform: opening, restoring, closing and reopening, margins and
// fonts on resize, the painted curve, the readout tooltip and F1.
#include "calc/fields.h"
#include "calc/loopform.h"
#include "graph/curvemark.h"
#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "graph/tuningcurve.h"
#include "ui/graph/vista.h"
#include "res/maintemplate.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"
#include "ui/refined/refinedcontroller.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace quadrix;

namespace {

// A stand-in for the main dialog, to watch what the window asks of it.
class FakeOwner final : public GraphOwner {
public:
    // Holds a reference to the CVista rather than a copy, so CloseGraphWindow acts on the very
    // window the test created. The CVista must outlive this object; in the tests it is declared
    // first, so it is destroyed after the owner.
    explicit FakeOwner(CVista &vista) : m_vista(vista) {}
    const LoopForm &GraphForm() const override { return form; }
    int GraphMarginX() const override { return marginX; }
    int GraphMarginY() const override { return marginY; }
    // Records the margins the window reports. DrawGraph and the tests then read these same values
    // back.
    void SetGraphMargins(int x, int y) override
    {
        marginX = x;
        marginY = y;
    }
    void SetGraphFonts(const GraphFont &l, const GraphFont &n) override
    {
        label = l;
        number = n;
    }
    // Counts paints and passes the margins and fonts last reported by the window to the free
    // DrawGraph. The quadrix:: prefix is required because, inside this class, an unqualified
    // DrawGraph would find this member instead.
    void DrawGraph(GraphCanvas &canvas, const GraphRect &P) override
    {
        ++paints;
        quadrix::DrawGraph(form, canvas, P, GraphLayout{marginX, marginY, label, number});
    }
    // Only the position is kept, and the rectangle is ignored. The tests compare the recorded
    // positions to see which moves the window relayed and which it dropped.
    void UpdateReadout(int x, int y, const GraphRect &) override { moves.push_back(QPoint(x, y)); }
    // Placement is saved before Destroy, while the window whose placement is read still exists.
    void CloseGraphWindow() override
    {
        m_vista.SavePlacement();
        m_vista.Destroy();
    }
    void OnGraphHelp() override { ++helps; }
    void OnGraphContextMenu(QPoint globalPos) override { menus.push_back(globalPos); }

    MemoryLoopForm form;
    int marginX = 0, marginY = 0, paints = 0, helps = 0;
    GraphFont label, number;
    std::vector<QPoint> moves;
    std::vector<QPoint> menus;

private:
    CVista &m_vista;
};

// The thresholds accept the curve's pure green (0, 255, 0) and tolerate smoothed edges. They
// reject the dark grid green (0, 128, 0), because green must exceed 200.
bool IsCurveGreen(QRgb c) { return qRed(c) < 64 && qGreen(c) > 200 && qBlue(c) < 64; }

// Whether a curve-green pixel lies within d pixels of (x, y).
bool GreenNear(const QImage &image, int x, int y, int d)
{
    // Scans a square of side 2d + 1 (nine pixels for d = 1). Pixels outside the image are skipped,
    // so a probe at the corner (549, 549) with d = 2 never reads beyond the 600-pixel image.
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            if (image.rect().contains(xx, yy) && IsCurveGreen(image.pixel(xx, yy)))
                return true;
    return false;
}

// A buttonless move with its global position mapped from the widget. sendEvent delivers it
// synchronously, so the handler has run before the next check, without any event loop.
void SendMove(QWidget *w, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

// Each private slot is one QtTest case, run against the dialog held in dlg.
class GraphWindowTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:

    // Looked up through the dialog each time rather than cached, because closing destroys the
    // widget and reopening builds a new one.
    QWidget *Window() const { return dlg->Graph().Window(); }
    // Gives the dialog's current text for a field, so expected readouts use whatever figures the
    // example filled in.
    QString Field(int id) const { return QString::fromStdString(dlg->Form().GetText(id)); }

private Q_SLOTS:
    // QtTest calls init before and cleanup after every test slot, so each test starts from its own
    // Make().
    void init() { Make(); }

    void cleanup() { End(); }

    // The menu command works as a toggle: it opens when closed, restores when minimized and closes
    // when open, and a reopened window returns to the place it was closed at.
    void commandOpensRestoresClosesAndReopensWhereItWas()
    {
        // OnUpdateViewGraph reports whether the graph window is open, and nothing is open before
        // the first command.
        QVERIFY(!dlg->OnUpdateViewGraph());
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(dlg->OnUpdateViewGraph());
        QPointer<QWidget> w = Window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Quadrix - Grafico"));
        QVERIFY(w->isWindow());
        // The default size comes from the dialog's own unit conversion, and the same size is kept
        // as the minimum.
        const QSize first(dlg->DluToPixelsX(kGraphWidthDlu), dlg->DluToPixelsY(kGraphHeightDlu));
        QCOMPARE(w->size(), first);
        QCOMPARE(w->minimumSize(), first); // cannot be made smaller
        const QPoint centre = dlg->screen()->availableGeometry().center();
        // Centring is checked within two pixels, allowing for rounding when halving the sizes.
        QVERIFY((w->frameGeometry().center() - centre).manhattanLength() <= 2);
        QCOMPARE(w->cursor().shape(), Qt::CrossCursor);

        // Minimized: the command restores it.
        w->showMinimized();
        // While the window is minimized the command only restores it. The widget is the same one,
        // as the next comparison shows.
        QVERIFY(dlg->Graph().IsIconic());
        QVERIFY(dlg->OnUpdateViewGraph());
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(!dlg->Graph().IsIconic());
        QCOMPARE(Window(), w.data());

        // Open: the command closes it, remembering where it was.
        const QRect moved(100, 120, 500, 450);
        // The QPointer going null after the command proves the widget was deleted, not merely
        // hidden.
        w->setGeometry(moved);
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(!dlg->OnUpdateViewGraph());
        QVERIFY(w.isNull());

        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(dlg->OnUpdateViewGraph());
        // Reopening restores the remembered rectangle, while the minimum stays at the default
        // size.
        QCOMPARE(Window()->geometry(), moved);
        QCOMPARE(Window()->minimumSize(), first);
    }

    void escapeAndCloseBoxCloseAndMaximizedIsRemembered()
    {
        dlg->OnCommand(ID_VIEW_GRAPH);
        // Escape closes the window just as the menu command does.
        QTest::keyClick(Window(), Qt::Key_Escape);
        QVERIFY(!dlg->OnUpdateViewGraph());

        dlg->OnCommand(ID_VIEW_GRAPH);
        Window()->showMaximized();
        // Closing through the close box while maximized is expected to set m_savedMaximized, which
        // the reopen below turns back into a maximized window.
        QVERIFY(Window()->close());
        QVERIFY(!dlg->OnUpdateViewGraph());
        QVERIFY(dlg->Graph().m_savedMaximized);

        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(Window()->isMaximized());
        // Closing the main dialog takes an open graph window with it.
        QPointer<QWidget> w = Window();
        // Destroying the dialog must also delete the open graph window, as the null QPointer
        // shows.
        dlg.reset();
        QVERIFY(w.isNull());
    }

    void closedWhileMinimizedReopensAtItsNormalRectangle()
    {
        dlg->OnCommand(ID_VIEW_GRAPH);
        const QRect normal(60, 70, 420, 400);
        Window()->setGeometry(normal);
        // The window is closed while minimized, yet the rectangle expected on reopening is the
        // normal one set just before.
        Window()->showMinimized();
        QVERIFY(Window()->close());
        QVERIFY(!dlg->OnUpdateViewGraph());
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(!Window()->isMinimized());
        QCOMPARE(Window()->geometry(), normal);
    }

    void resizeSetsMarginsAndRefitsFonts()
    {
        // The example fills the fields, so the label and number fonts have real text to be fitted
        // to.
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        // The expected margins match one twelfth of each side: 600 gives 50, 1200 gives 100, and
        // 480 gives 40.
        w->resize(600, 480);
        QCOMPARE(dlg->GraphMarginX(), 50);
        QCOMPARE(dlg->GraphMarginY(), 40);
        const GraphFont label600 = dlg->LabelFont();
        const GraphFont number600 = dlg->NumberFont();
        QCOMPARE(QString::fromStdString(label600.face), QStringLiteral("Arial"));
        QCOMPARE(number600.escapement, 450);

        // Only the width grows, so only the horizontal margin and the label font change.
        w->resize(1200, 480);
        QCOMPARE(dlg->GraphMarginX(), 100);
        QCOMPARE(dlg->GraphMarginY(), 40);
        QVERIFY(dlg->LabelFont().height > label600.height);
        QCOMPARE(dlg->NumberFont(), number600); // bound by the unchanged height

        // The fitted heights are the largest that fit, measured with the
        // real fonts: one more pixel would not fit.
        QtCanvas canvas(nullptr, w);
        // The label font must fit the widest of three texts: the frequency sample, the quality
        // sample and the frequency title. These are measured through a QtCanvas on the real
        // window.
        const GraphFontSamples s = ReadGraphFontSamples(dlg->Form());
        const auto labelWidest = [&](int h) {
            canvas.SetFont(GraphLabelFont(h));
            return std::max({canvas.TextWidth(s.frequency), canvas.TextWidth(s.quality),
                             canvas.TextWidth(kFrequencyTitleSample)});
        };
        const int h = dlg->LabelFont().height;
        // 100 is the horizontal margin at a width of 1200, so the labels must fit inside it.
        QVERIFY(labelWidest(h) < 100);
        // The height h must fit and h + 1 must not, except when h is 40, where no further pixel is
        // demanded.
        QVERIFY(h == 40 || labelWidest(h + 1) >= 100);
    }

    void refreshRefitsTheOpenWindow()
    {
        dlg->OnCommand(ID_VIEW_GRAPH);
        Window()->resize(600, 480);
        const GraphFont before = dlg->NumberFont();
        // No resize happens between the two readings, so the smaller number font comes from the
        // refill alone.
        FillExample(); // the highest frequency gets four digits
        QVERIFY(dlg->NumberFont().height < before.height);
    }

    void arialIsAskedForByCellHeight()
    {
        dlg->OnCommand(ID_VIEW_GRAPH);
        // On this platform "Arial" resolves to Liberation Sans. The height asked for is the cell
        // height, so ascent plus descent must be within one pixel of h.
        for (int h : {8, 13, 40, 100}) {
            const QFont font = QtCanvas::ToQFont(GraphFont{"Arial", h, 0}, Window());
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
            const QFontMetrics metrics(font, Window());
            // The message carries h, so a failure names the height that missed.
            QVERIFY2(std::abs(metrics.ascent() + metrics.descent() - h) <= 1, qPrintable(QString::number(h)));
        }
    }

    void grabShowsTheExampleCurveFromCornerToCorner()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        // At 600 by 600 the plot spans 50 to 550 both ways, which fixes the pixel positions probed
        // below.
        w->resize(600, 600);
        const QImage image = w->grab().toImage();
        QCOMPARE(image.size(), QSize(600, 600));
        // Plot 50..550 both ways: (Cmin, Fmax) top-left, (Cmax, Fmin) bottom-right.
        QVERIFY(GreenNear(image, 50, 50, 1));
        // A radius of two reaches the last pixel row and column inside the plot.
        QVERIFY(GreenNear(image, 549, 549, 2));
        QVERIFY(!GreenNear(image, 500, 100, 10)); // the curve sags: top-right empty
        // Dotted dark-green grid line on the plot's left third.
        int grid = 0;
        // Counts dark-green pixels down one column of the plot.
        for (int y = 60; y < 540; ++y)
            grid += image.pixel(100, y) == qRgb(0, 128, 0);
        // Between 100 and 400 of the 480 pixels means the line is neither missing nor solid.
        QVERIFY(grid > 100 && grid < 400);
        // The margins are black where no text lies.
        QCOMPARE(image.pixel(580, 300), qRgb(0, 0, 0));
    }

    void pointerMovesShowThePlainTextReadout()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        w->resize(600, 600);
        GraphTip *tip = dlg->GraphTooltip();
        QVERIFY(tip);
        QCOMPARE(tip->textFormat(), Qt::PlainText);

        // (50, 550) is the plot's bottom-left corner, so the readout shows the lowest capacitance,
        // the lowest frequency and the lowest Q.
        SendMove(w, QPoint(50, 550));
        const QString bottomLeft = QStringLiteral("C  = 10.000 [pF]\nF  = %1 [KHz]\nQ  = %2")
                                       .arg(Field(IDC_FMIN), Field(IDC_QMIN));
        QCOMPARE(tip->ToolText(), bottomLeft);
        // The tip appears only after a delay, so visibility is polled, while ToolText is already
        // set on the line before.
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->text(), bottomLeft);

        // Over the left margin nothing is updated.
        SendMove(w, QPoint(30, 300));
        // ToolText still holds the corner's text, so the move over the left margin replaced
        // nothing.
        QCOMPARE(tip->ToolText(), bottomLeft);

        SendMove(w, QPoint(550, 50));
        QCOMPARE(tip->text(), QStringLiteral("C  = 360.000 [pF]\nF  = %1 [KHz]\nQ  = %2")
                                   .arg(Field(IDC_FMAX), Field(IDC_QMAX)));

        // Equal ends: no tip.
        dlg->Form().SetText(IDC_CMIN, "360");
        SendMove(w, QPoint(300, 300));
        QCOMPARE(tip->ToolText(), QString());
        QVERIFY(!tip->isVisible());

        // The tip goes with the window.
        QPointer<GraphTip> guard = tip;
        // The command closes the window. Deferred deletions are then flushed so that a tip removed
        // through that queue is actually gone before the guard is checked.
        dlg->OnCommand(ID_VIEW_GRAPH);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    // The readout tip never covers the graph's context menu: it hides when
    // the menu opens, stays hidden while the pointer moves with the menu
    // open, and shows again once the menu is gone.
    void tipHidesWhileThePopupMenuIsOpen()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        w->resize(600, 600);
        // The window is shown and exposed so that a real popup can open over it.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        GraphTip *tip = dlg->GraphTooltip();
        SendMove(w, QPoint(300, 300));
        QTRY_VERIFY(tip->isVisible());

        // Goes through the dialog's own handler, with the position in global coordinates.
        dlg->OnGraphContextMenu(w->mapToGlobal(QPoint(300, 300)));
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(!tip->isVisible());
        SendMove(w, QPoint(310, 310));
        // Waiting three initial delays leaves time for any delayed show to have fired.
        QTest::qWait(3 * GraphTip::kInitialDelayMs);
        QVERIFY(!tip->isVisible());

        // Once the popup is closed, a fresh move is needed before the tip reappears.
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        SendMove(w, QPoint(320, 320));
        QTRY_VERIFY(tip->isVisible());
    }

    void theDialogsModalRunDoesNotBlockTheGraphWindow()
    {
        // As the program runs it: the dialog shown modally, its loop the
        // program's main loop. Input through the window system reaches the
        // graph window all the same.
        FillExample();
        bool reached = false;
        // A zero-delay timer runs the body only after exec below has started its loop, so every
        // step happens inside the modal run.
        QTimer::singleShot(0, dlg.get(), [&] {
            dlg->OnCommand(ID_VIEW_GRAPH);
            QWidget *w = Window();
            w->resize(600, 600);
            if (QTest::qWaitForWindowExposed(w)) {
                QTest::mouseMove(w, QPoint(50, 550));
                // Compares only the first 16 characters, the capacitance line at the plot's left
                // edge.
                reached = QTest::qWaitFor(
                    [&] { return dlg->GraphTooltip()->ToolText().left(16) == QStringLiteral("C  = 10.000 [pF]"); });
                QTest::keyClick(w, Qt::Key_Escape);
            }
            // reject ends exec. If exposure failed, reached stays false and the test fails.
            dlg->reject();
        });
        // Blocks here until the timer body has called reject.
        dlg->exec();
        QVERIFY(reached);
        QVERIFY(!dlg->OnUpdateViewGraph());
    }

    // ---- without a pointer ----

    void keysMoveAMarkAlongTheCurveAndTheReadoutFollows()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        w->resize(600, 600);
        // Keyboard focus sits on a child widget that covers the whole window and carries the
        // spoken readout.
        QWidget *readout = dlg->Graph().ReadoutWidget();
        QVERIFY(readout);
        // The window gives this child focus itself, so the arrow keys reach it without a click.
        QCOMPARE(w->focusWidget(), readout);
        QVERIFY(readout->accessibleName().contains(QStringLiteral("frecce")));
        QCOMPARE(readout->geometry(), w->rect());
        GraphTip *tip = dlg->GraphTooltip();

        // Recomputes the mark's pixel position from the fields, the plot rectangle and the current
        // index.
        const auto mark = [&] { return *CurveMarkAt(dlg->Form(), dlg->Graph().PlotRect(), dlg->Graph().MarkIndex()); };
        // With no mark yet, the first Right selects index 0: the top-left end at the lowest
        // capacitance and the highest frequency.
        QTest::keyClick(readout, Qt::Key_Right);
        QCOMPARE(dlg->Graph().MarkIndex(), 0);
        QCOMPARE(readout->accessibleName(), QStringLiteral("C = 10.000 pF; F = %1 kHz; Q = %2")
                                                .arg(Field(IDC_FMAX), Field(IDC_QMAX)));
        QCOMPARE(tip->ToolText(), QStringLiteral("C  = 10.000 [pF]\nF  = %1 [KHz]\nQ  = %2")
                                      .arg(Field(IDC_FMAX), Field(IDC_QMAX)));
        // The tip is placed by GraphTip::Placement at the mark's global point, clamped to the
        // screen.
        QTRY_VERIFY(tip->isVisible());
        // The tip follows the mark, not the pointer.
        QCOMPARE(tip->pos(), GraphTip::Placement(w->mapToGlobal(QPoint(mark().x, mark().y)), tip->size(),
                                                 w->screen()->geometry()).topLeft());
        // The keyboard's cross is drawn at the mark.
        QImage image = w->grab().toImage();
        // A white pixel four to the right of the mark belongs to the keyboard cross.
        QCOMPARE(image.pixel(mark().x + 4, mark().y), qRgb(255, 255, 255));

        const QString first = readout->accessibleName();
        QTest::keyClick(readout, Qt::Key_Right);
        QCOMPARE(dlg->Graph().MarkIndex(), 1);
        QVERIFY(readout->accessibleName() != first);

        const struct {
            Qt::Key key;
            int index;
        } steps[] = {{Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_End, 100}, {Qt::Key_Right, 100},
                     {Qt::Key_Down, 99}, {Qt::Key_Up, 100}, {Qt::Key_Home, 0}};
        // The steps show index 0 and index 100 as hard limits, with Down and Up moving by one. The
        // curve therefore has 101 points.
        for (const auto &step : steps) {
            QTest::keyClick(readout, step.key);
            QCOMPARE(dlg->Graph().MarkIndex(), step.index);
        }
        QTest::keyClick(readout, Qt::Key_End);
        QVERIFY(readout->accessibleName().startsWith(
            QStringLiteral("C = 360.000 pF; F = %1 kHz").arg(Field(IDC_FMIN))));

        // New figures move the readout with them; a shorter curve pulls the
        // mark back to its new end.
        dlg->Form().SetText(IDC_FMIN, std::to_string(dlg->Form().GetNumber(IDC_FMIN) * 1.5));
        // Raising the lowest frequency cuts the drawn curve short, and the mark is expected to be
        // pulled back to LastDrawnCurvePoint.
        dlg->RefreshGraph();
        // Between 1 and 99: shorter than the full 101 points, but not empty.
        const int last = LastDrawnCurvePoint(dlg->Form(), dlg->Graph().PlotRect());
        QVERIFY(last > 0 && last < 100);
        // The mark clamps to the new last drawn point.
        QCOMPARE(dlg->Graph().MarkIndex(), last);
        QCOMPARE(readout->accessibleName(), QString::fromStdString(CurveMarkSpoken(mark())));

        // The pointer takes over: its readout, and no keyboard cross.
        SendMove(w, QPoint(300, 300));
        // A pointer move switches the readout to the pointer and removes the cross.
        QVERIFY(tip->ToolText().startsWith(QStringLiteral("C  = ")));
        image = w->grab().toImage();
        QVERIFY(image.pixel(mark().x + 4, mark().y) != qRgb(255, 255, 255));
    }

    void noCurveNoMark()
    {
        // No example is filled in here, so there is no curve to walk.
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *readout = dlg->Graph().ReadoutWidget();
        const QString hint = readout->accessibleName();
        // With no curve, a key leaves the index at -1 and keeps the hint as the accessible name.
        QTest::keyClick(readout, Qt::Key_Right);
        QCOMPARE(dlg->Graph().MarkIndex(), -1);
        QCOMPARE(readout->accessibleName(), hint);
        QVERIFY(Window()->accessibleDescription().contains(QStringLiteral("nessuna curva")));
    }

    void theWindowDescribesWhatItShows()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QWidget *w = Window();
        // The same accessibility interface is read again after each change, so the description
        // must update live.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Quadrix - Grafico"));
        QString text = face->text(QAccessible::Description);
        QVERIFY2(text.contains(QStringLiteral("capacità da 10.000 a 360.000 pF")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("frequenza da %1 a %2 kHz").arg(Field(IDC_FMIN), Field(IDC_FMAX))),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Curva raffinata non mostrata")));

        // Switching language rewrites both the description and the readout's hint.
        dlg->OnCommand(ID_LANG_ENGLISH);
        text = face->text(QAccessible::Description);
        QVERIFY2(text.contains(QStringLiteral("capacitance from 10.000 to 360.000 pF")), qPrintable(text));
        QVERIFY(dlg->Graph().ReadoutWidget()->accessibleName().contains(QStringLiteral("arrow keys")));

        // Lowering the highest capacitance and recalculating is expected to bring the new range
        // and the frequency at 200 pF into the description.
        dlg->Form().SetText(IDC_CMAX, "200");
        dlg->OnCalcFmin();
        text = face->text(QAccessible::Description);
        QVERIFY2(text.contains(QStringLiteral("capacitance from 10.000 to 200.000 pF")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" to %1 kHz at 200.000 pF").arg(Field(IDC_FMIN))), qPrintable(text));

        // Turned back off at the end so the refined curve does not carry over.
        dlg->RefinedControl()->SetCurve(true);
        QVERIFY(face->text(QAccessible::Description).contains(QStringLiteral("refined curve is shown")));
        dlg->RefinedControl()->SetCurve(false);
    }

    void shiftF10AndTheMenuKeyOpenTheContextMenu()
    {
        // Here the window is built directly with FakeOwner, with no dialog, so every owner call
        // can be counted.
        CVista vista;
        FakeOwner owner(vista);
        vista.m_pOwner = &owner;
        QVERIFY(vista.Create(QSize(360, 300), nullptr, QIcon()));
        QWidget *w = vista.Window();
        QWidget *readout = vista.ReadoutWidget();
        // Shift+F10 opens the menu at the window's centre, while the modifier combinations tried
        // next open nothing.
        QTest::keyClick(readout, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(owner.menus, std::vector<QPoint>{w->mapToGlobal(w->rect().center())});
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                                        Qt::ShiftModifier | Qt::AltModifier})
            QTest::keyClick(readout, Qt::Key_F10, m);
        QCOMPARE(owner.menus.size(), size_t(1));
        // The menu key's event goes to the focused child and on to the window.
        const QPoint at(40, 50);
        // The readout fills the window from its origin (see the earlier geometry check), so the
        // same local point maps to the same global one.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, readout->mapToGlobal(at));
        QApplication::sendEvent(readout, &menuKey);
        QCOMPARE(owner.menus.size(), size_t(2));
        // The owner receives the window's global mapping of the point.
        QCOMPARE(owner.menus.back(), w->mapToGlobal(at));
    }

    void f1ReachesTheOwnerAndTheWindowRelaysMoves()
    {
        CVista vista;
        FakeOwner owner(vista);
        vista.m_pOwner = &owner;
        QVERIFY(vista.Create(QSize(360, 300), nullptr, QIcon()));
        QWidget *w = vista.Window();
        // 360 by 300 gives margins of 30 and 25, again one twelfth of each side.
        QCOMPARE(owner.marginX, 30);
        QCOMPARE(owner.marginY, 25);
        QCOMPARE(owner.label.height > 0, true);

        // Only a bare F1 reaches OnGraphHelp, and the modified presses leave the count at one.
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(owner.helps, 1);
        // Each modifier is tried alone, and none may reach help.
        for (Qt::KeyboardModifier m : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
            QTest::keyClick(w, Qt::Key_F1, m);
        QCOMPARE(owner.helps, 1);

        // Moves over the left or bottom margin are not relayed.
        for (QPoint p : {QPoint(30, 275), QPoint(29, 100), QPoint(100, 276), QPoint(359, 0)})
            SendMove(w, p);
        // The plot starts at x = 30 and ends at y = 275. (29, 100) falls in the left margin and
        // (100, 276) below the plot, so both are dropped. (359, 0), over the right and top
        // margins, is still relayed.
        QCOMPARE(owner.moves, (std::vector<QPoint>{QPoint(30, 275), QPoint(359, 0)}));

        // The paint goes to the owner with the plot rectangle.
        (void)w->grab();
        // The grab paints synchronously, so DrawGraph must have run by now.
        QVERIFY(owner.paints > 0);
    }
};

// QTEST_MAIN supplies main with a QApplication. The .moc include is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(GraphWindowTest)
#include "graphwindow_test.moc"
