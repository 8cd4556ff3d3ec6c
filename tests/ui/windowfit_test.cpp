// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program as users meet it, whatever the scale, the font
// resolution and the style: the main window, the graph window, the refined
// estimates window, the about box and the help. Each paints, fits on its
// screen and opens wholly on the screen of the window it belongs to; no
// caption is cut and nothing lies outside its window.
// CMakeLists.txt runs this test on a private Xvfb at 1280x720 (scale 1, with
// Fusion and with the Windows style), and at the scales 1.25, 1.5 and 2 and
// the font resolution 144 on a screen of 1280x720 logical pixels; and under
// Wayland (weston) on a 1280x720 output.
#include "support/fakeplatform.h"
#include "res/maintemplate.h"
#include "ui/main/quadrixdlg.h"
#include "ui/refined/refinedcontroller.h"
#include "ui/refined/refinedrunner.h"
#include "ui/refined/refinedwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace quadrix;

namespace {

// What is wrong with a window as shown, or nothing.
QStringList Faults(QWidget *window, const QWidget *parent)
{
    // Every fault is collected rather than stopping at the first, so one failed slot reports all
    // of them at once.
    QStringList faults;
    const QString name = window->windowTitle();
    // A window with a parent is judged against the parent's screen, so a child that opened on
    // another screen fails the fit check.
    QScreen *screen = parent ? parent->screen() : window->screen();
    const QRect available = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    // The frame, title bar included, is compared with the available area, which leaves out panels;
    // for example, a 700x800 frame against 1280x720 gives "700x800 does not fit its screen's
    // 1280x720". The off-screen check runs only on xcb and only when the size fits.
    if (frame.width() > available.width() || frame.height() > available.height())
        faults << QStringLiteral("%1: %2x%3 does not fit its screen's %4x%5")
                      .arg(name)
                      .arg(frame.width())
                      .arg(frame.height())
                      .arg(available.width())
                      .arg(available.height());
    else if (QGuiApplication::platformName() == QLatin1String("xcb") && !available.contains(window->geometry()))
        faults << QStringLiteral("%1: opens partly off its parent's screen").arg(name);

    // The grab is in device pixels, so at scale 1.5 a 400x300 window must give a 600x450 image; a
    // null or other-sized image counts as unpainted.
    const QImage picture = window->grab().toImage();
    if (picture.isNull() || picture.size() != window->size() * window->devicePixelRatio())
        faults << QStringLiteral("%1: not painted").arg(name);

    for (QWidget *child : window->findChildren<QWidget *>()) {
        // findChildren is recursive; hidden widgets and those that are their own top-level window
        // are skipped, since they are not drawn inside this window.
        if (!child->isVisibleTo(window) || child->window() != window)
            continue;
        const QRect inWindow(child->mapTo(window, QPoint(0, 0)), child->size());
        const QWidget *holder = child->parentWidget();
        const QRect room =
            holder == window ? window->rect() : QRect(holder->mapTo(window, QPoint(0, 0)), holder->size());
        // A holder whose parent is a scroll area is its viewport, and content larger than the
        // viewport is scrolled rather than cut, so the containment and wrap checks are skipped
        // there.
        const bool scrolled = holder && holder->parentWidget() &&
                              holder->parentWidget()->inherits("QAbstractScrollArea");
        if (!scrolled && !room.contains(inWindow))
            faults << QStringLiteral("%1: %2 lies outside its %3")
                          .arg(name, child->metaObject()->className(), holder == window ? QStringLiteral("window")
                                                                                          : QStringLiteral("holder"));
        // The child's own font is used, since a label may be bolder or larger than its window.
        const QFontMetrics metrics(child->font());
        QString text;
        int roomForText = 0;
        if (const auto *label = qobject_cast<QLabel *>(child)) {
            // Empty labels have nothing to cut, and Qt's tooltip labels are not part of the
            // window's layout.
            if (label->text().isEmpty() || label->inherits("QTipLabel"))
                continue;
            // A wrapped label never runs wide; it is cut when the height it needs at its current
            // width exceeds the height it has. The width check below does not apply to it.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height() && !scrolled)
                    faults << QStringLiteral("%1: the wrapped text \"%2\" is cut")
                                  .arg(name, label->text().left(40));
                continue;
            }
            text = label->text();
            roomForText = label->contentsRect().width();
        } else if (const auto *button = qobject_cast<QAbstractButton *>(child)) {
            // The '&' marks a mnemonic and is not drawn, so it is removed before measuring.
            text = button->text().remove(QLatin1Char('&'));
            roomForText = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr,
                                                                             button);
        } else if (const auto *group = qobject_cast<QGroupBox *>(child)) {
            text = group->title();
            roomForText = group->width();
        } else {
            continue;
        }
        // Each line is measured on its own; for example, a 130 px line in 120 px of room gives "is
        // cut (130 px wide, room for 120)".
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            if (metrics.horizontalAdvance(line) > roomForText)
                faults << QStringLiteral("%1: \"%2\" is cut (%3 px wide, room for %4)")
                              .arg(name, line)
                              .arg(metrics.horizontalAdvance(line))
                              .arg(roomForText);
        }
    }
    return faults;
}

} // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private:
    // The platform outlives each dialog; slots set fields such as onModal on it while the dialog
    // uses it.
    test::FakePlatform platform;
    std::unique_ptr<CQuadrixDlg> dlg;

private Q_SLOTS:
    void init()
    {
        // The path is set before the dialog is built, so whatever the dialog takes from the
        // platform at construction sees it.
        platform.programFilePath = QStringLiteral(QUADRIX_SOURCE_DIR "/res/help/quadrix");
        dlg = std::make_unique<CQuadrixDlg>(platform);
        dlg->show();
        // Waiting for exposure gives the window its real screen and geometry before any slot
        // measures it.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        dlg->OnRButtonDown(); // the example in every field
        // Lets the layout settle after the fields are filled, so texts are measured at their final
        // lengths.
        QApplication::processEvents();
    }

    // Each slot starts with a new main dialog.
    void cleanup() { dlg.reset(); }

    void mainWindow()
    {
        const QStringList faults = Faults(dlg.get(), nullptr);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void mainWindowOffersNoMaximiseButton()
    {
        // The hint is checked both on the widget and on its native window; equal minimum and
        // maximum sizes leave nothing to resize.
        QVERIFY(!(dlg->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(dlg->windowHandle()->flags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
    }

    void graphWindow()
    {
        dlg->OnViewGraph();
        // The window is null when the view command made none, which the next line reports.
        QWidget *graph = dlg->Graph().Window();
        QVERIFY(graph);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        const QStringList faults = Faults(graph, dlg.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void refinedWindow()
    {
        dlg->OnViewRefined();
        CRefinedDlg *refined = dlg->RefinedControl()->Window();
        QVERIFY(refined);
        QVERIFY(QTest::qWaitForWindowExposed(refined));
        // Waits up to 20 s for the refined run to end, so the window is judged with its results in
        // place rather than while it is still running.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->RefinedControl()->Runner()->Busy(), 20000);
        QApplication::processEvents();
        const QStringList faults = Faults(refined, dlg.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void aboutBox()
    {
        QStringList faults;
        bool shown = false;
        // The check runs inside onModal while OnAppAbout is still running; its results come back
        // through the captured shown and faults.
        platform.onModal = [&](QDialog &about) {
            about.show();
            shown = QTest::qWaitForWindowExposed(&about);
            faults = Faults(&about, dlg.get());
            about.hide();
        };
        dlg->OnAppAbout();
        // Cleared because the handler captures locals by reference that end with this slot.
        platform.onModal = nullptr;
        // Stays false when onModal was never called, meaning the box never reached the platform.
        QVERIFY(shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void help()
    {
        dlg->OnAppHelp();
        QWidget *viewer = dlg->HelpViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const QStringList faults = Faults(viewer, dlg.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(WindowFitTest)
#include "windowfit_test.moc"
