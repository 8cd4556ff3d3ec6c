// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar apart from the "?" menu: File's Exit, View's calculator and
// language items, and the check marks that the idle refresh keeps in line
// with the program's state.
#include "support/dialogfixture.h"
#include "support/scratchfile.h"
#include "ui/graph/vista.h"
#include "ui/main/language.h"
#include "ui/main/menucommands.h"
#include "ui/main/quadrixdlg.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quadrix;
using test::MakeFile;

namespace {

// Lets the event loop run until it has been idle (waiting) for a while, so
// that the idle refresh gets its turn as it does in the running program.
void WaitIdle(int ms = 40)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sets PATH for one test and puts the old value back.
class ScopedPath {
public:
    explicit ScopedPath(const QString &path) : m_old(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~ScopedPath() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class MenuBarTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> tmp;

    bool Checked(int command) const
    {
        QAction *action = dlg->MenuAction(command);
        return action && action->isCheckable() && action->isChecked();
    }

private Q_SLOTS:
    void init()
    {
        // A folder for the calculators the tests put on the path.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        Start();
    }

    void cleanup() { End(); }

    void windowIconIsTheApplicationIcon()
    {
        const QIcon icon = dlg->windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48, 64, 128, 256})
            QCOMPARE(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size));
    }

    void calculatorStartsTheFirstOneOnThePathEachTime()
    {
        // kcalc comes before galculator in the list but is not executable.
        QVERIFY(MakeFile(tmp->filePath(QStringLiteral("kcalc")), "#!/bin/sh\n"));
        QVERIFY(MakeFile(tmp->filePath(QStringLiteral("xcalc")), "#!/bin/sh\n", true));
        QVERIFY(MakeFile(tmp->filePath(QStringLiteral("galculator")), "#!/bin/sh\n", true));
        const ScopedPath path(QStringLiteral("/nonexistent-folder:") + tmp->path());
        const QString expected = tmp->filePath(QStringLiteral("galculator"));

        dlg->MenuAction(ID_VIEW_CALCULATOR)->trigger();
        dlg->MenuAction(ID_VIEW_CALCULATOR)->trigger();
        dlg->OnCommand(ID_LANG_ENGLISH);
        dlg->MenuAction(ID_VIEW_CALCULATOR)->trigger();
        QCOMPARE(platform.started, QStringList({expected, expected, expected}));
        QVERIFY(platform.opened.isEmpty());
    }

    void calculatorWithNoneInstalledDoesNothing()
    {
        const ScopedPath path(tmp->path());
        dlg->OnCommand(ID_VIEW_CALCULATOR);
        QVERIFY(platform.started.isEmpty());
        QVERIFY(platform.opened.isEmpty());
        const ScopedPath empty(QString{});
        QVERIFY(FindProgram(QStringLiteral("CALC.EXE"), SearchPath()).isEmpty());
    }

    void exitClosesTheDialog()
    {
        dlg->MenuAction(ID_APP_EXIT)->trigger();
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }

    void checkMarksFollowTheLanguageWithoutOpeningTheMenu()
    {
        WaitIdle();
        QVERIFY(Checked(ID_LANG_ITALIAN));
        QVERIFY(!Checked(ID_LANG_ENGLISH));
        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        WaitIdle();
        QVERIFY(!Checked(ID_LANG_ITALIAN));
        QVERIFY(Checked(ID_LANG_ENGLISH));
        dlg->OnCommand(ID_LANG_ITALIAN);
        WaitIdle();
        QVERIFY(Checked(ID_LANG_ITALIAN));
        QVERIFY(!Checked(ID_LANG_ENGLISH));
        // Only the three items of state ever carry a mark, and an item
        // without its mark shows no empty box either.
        for (int command : {ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_APP_EXIT, ID_VIEW_CALCULATOR,
                            ID_APP_HELP, ID_APP_ABOUT, ID_LANG_ENGLISH})
            QVERIFY(!dlg->MenuAction(command)->isCheckable());
    }

    void languageChosenInTheOpenPopupSwitchesSafely()
    {
        // The user opens "Visualizza" and presses Enter on "English": the
        // switch replaces the menu while that popup is still handling the key.
        const QList<QAction *> bar = dlg->MenuBar()->actions();
        QCOMPARE(bar.size(), 3);
        QPointer<QMenu> view = bar.at(1)->menu();
        QVERIFY(view);
        view->popup(dlg->mapToGlobal(QPoint(40, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(view));
        view->setActiveAction(dlg->MenuAction(ID_LANG_ENGLISH));
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(dlg->FaceLanguage() == Language::English);
        QCOMPARE(dlg->MenuBar()->actions().at(1)->text(), QStringLiteral("View"));
        // The popup outlived its own key press and is gone once the loop ran.
        QVERIFY(view);
        QVERIFY(!view->isVisible());
        WaitIdle();
        QVERIFY(!view);
        // Back to Italian from the English popup, the same way.
        QPointer<QMenu> english = dlg->MenuBar()->actions().at(1)->menu();
        english->popup(dlg->mapToGlobal(QPoint(40, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(english));
        english->setActiveAction(dlg->MenuAction(ID_LANG_ITALIAN));
        QTest::keyClick(english, Qt::Key_Return);
        QVERIFY(dlg->FaceLanguage() == Language::Italian);
        WaitIdle();
        QVERIFY(!english);
        QVERIFY(Checked(ID_LANG_ITALIAN));
    }

    void checkMarksPauseWhileAModalBoxRuns()
    {
        WaitIdle();
        QVERIFY(Checked(ID_LANG_ITALIAN));
        bool englishDuringBox = true;
        bool italianDuringBox = true;
        platform.onModal = [&](QDialog &dialog) {
            QTimer::singleShot(0, &dialog, [&] {
                dlg->OnLangEnglish();
                WaitIdle();
                englishDuringBox = Checked(ID_LANG_ENGLISH);
                italianDuringBox = Checked(ID_LANG_ITALIAN);
                dialog.accept();
            });
            dialog.exec();
        };
        dlg->OnCommand(ID_APP_ABOUT);
        QVERIFY(!englishDuringBox);
        QVERIFY(!italianDuringBox);
        WaitIdle();
        QVERIFY(Checked(ID_LANG_ENGLISH));
    }

    void graphCheckMarkFollowsTheGraphWindow()
    {
        QAction *graph = dlg->MenuAction(ID_VIEW_GRAPH);
        // A stale mark is put right at the next idle pass.
        graph->setCheckable(true);
        graph->setChecked(!dlg->OnUpdateViewGraph());
        WaitIdle();
        QCOMPARE(graph->isChecked(), dlg->OnUpdateViewGraph());

        FillExample();
        graph->trigger();
        WaitIdle();
        QVERIFY(dlg->OnUpdateViewGraph());
        QVERIFY(graph->isChecked());
        // Closing the graph window with its own close box takes the mark away.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w != dlg.get() && w->isVisible())
                w->close();
        }
        WaitIdle();
        QVERIFY(!dlg->OnUpdateViewGraph());
        QVERIFY(!graph->isChecked());
    }

    void idleRefreshWalksTheMenuOnlyAfterAChange()
    {
        WaitIdle();
        const int settled = dlg->IdleRefreshWalks();
        QVERIFY(settled >= 1);
        // Idle passes with nothing changed (a blinking cursor, timers): the
        // menu is left alone.
        for (int i = 0; i < 5; ++i)
            WaitIdle(20);
        QCOMPARE(dlg->IdleRefreshWalks(), settled);

        // A switch makes a new menu: one walk puts its marks right.
        dlg->OnCommand(ID_LANG_ENGLISH);
        WaitIdle();
        WaitIdle();
        QCOMPARE(dlg->IdleRefreshWalks(), settled + 1);
        QVERIFY(Checked(ID_LANG_ENGLISH));
        QVERIFY(!Checked(ID_LANG_ITALIAN));

        // The graph window opens: one walk, and the mark follows.
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(dlg->OnUpdateViewGraph());
        WaitIdle();
        WaitIdle();
        QCOMPARE(dlg->IdleRefreshWalks(), settled + 2);
        QVERIFY(Checked(ID_VIEW_GRAPH));

        // "Graph" chosen while the window is minimized restores it: the state
        // stays, but Qt turned the item's mark over on the click. The next
        // refresh puts it back.
        dlg->Graph().Window()->showMinimized();
        QVERIFY(dlg->Graph().IsIconic());
        dlg->MenuAction(ID_VIEW_GRAPH)->trigger();
        QVERIFY(!dlg->Graph().IsIconic());
        QVERIFY(dlg->OnUpdateViewGraph());
        WaitIdle();
        QVERIFY(Checked(ID_VIEW_GRAPH));
        const int afterRestore = dlg->IdleRefreshWalks();
        for (int i = 0; i < 3; ++i)
            WaitIdle(20);
        QCOMPARE(dlg->IdleRefreshWalks(), afterRestore);
        dlg->OnCommand(ID_VIEW_GRAPH); // closes it
    }
};

QTEST_MAIN(MenuBarTest)
#include "menubar_test.moc"
