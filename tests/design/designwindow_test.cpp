// SPDX-License-Identifier: GPL-3.0-or-later
// The "Progetto da banda" / "Design from a band" window driven from the main
// dialog's menu: a search off the user-interface thread, a design used in
// the main window, the fill undone by its key (and Ctrl+Z left to the
// fields), the face's language, Cancel and a wrong input.
#include "calc/fields.h"
#include "ui/design/designcontroller.h"
#include "ui/design/designwindow.h"
#include "ui/fakeplatform.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace quadrix;

class DesignWindowTest : public QObject
{
    Q_OBJECT

    test::FakePlatform platform;
    std::unique_ptr<CQuadrixDlg> dlg;

    CDesignDlg *Window() const { return dlg->Design() ? dlg->Design()->Window() : nullptr; }
    QString Field(int id) const { return QString::fromStdString(dlg->Form().GetText(id)); }

    void OpenWindow()
    {
        dlg->MenuAction(ID_VIEW_DESIGN)->trigger();
        QVERIFY(Window());
        QVERIFY(Window()->isVisible());
    }

    // The tropical bands with a small capacitor: loops of few turns, quick.
    void AskForTropical(int top)
    {
        const char *values[CDesignDlg::kInputCount] = {"2300", "5060", "150", "7", "10", "100", "200", "3", "2"};
        for (int i = 0; i < CDesignDlg::kInputCount; ++i)
            Window()->Input(i)->setText(QString::fromUtf8(values[i]));
        Window()->Top()->setValue(top);
    }

    void WaitForTheEnd()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->Design()->Running() && Window()->SearchButton()->isEnabled(), 180000);
    }

private Q_SLOTS:
    void init()
    {
        platform = test::FakePlatform();
        dlg = std::make_unique<CQuadrixDlg>(platform);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

    void cleanup()
    {
        QVERIFY(platform.messages.empty());
        QCOMPARE(platform.modalRuns, 0);
        dlg.reset();
    }

    void windowFitsAndNamesItsControls()
    {
        OpenWindow();
        QCOMPARE(Window()->windowTitle(), QStringLiteral("Progetto da banda"));
        QVERIFY(Window()->frameGeometry().width() <= 1280);
        QVERIFY(Window()->frameGeometry().height() <= 720 - 40);
        QVERIFY(Window()->minimumSizeHint().width() <= 1280);
        for (int i = 0; i < CDesignDlg::kInputCount; ++i)
            QVERIFY2(!Window()->Input(i)->accessibleName().isEmpty(), qPrintable(QString::number(i)));
        for (QWidget *w : std::initializer_list<QWidget *>{Window()->Table(), Window()->Progress(), Window()->Wires(),
                                                           Window()->Top()})
            QVERIFY(!w->accessibleName().isEmpty());
        QVERIFY(!Window()->Input(4)->toolTip().isEmpty()); // where the stray capacitance comes from
        QCOMPARE(Window()->UseButton()->text(), QStringLiteral("Usa questo progetto"));

        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        QCOMPARE(Window()->windowTitle(), QStringLiteral("Design from a band"));
        QCOMPARE(Window()->UseButton()->text(), QStringLiteral("Use this design"));
        QCOMPARE(Window()->Input(0)->accessibleName(), QStringLiteral("Band, lowest frequency [kHz]"));
    }

    void searchUseAndUndo()
    {
        dlg->OnRButtonDown(); // the example: what the design replaces
        OpenWindow();
        AskForTropical(2);
        QTest::mouseClick(Window()->SearchButton(), Qt::LeftButton);
        QVERIFY(!Window()->SearchButton()->isEnabled());
        QVERIFY(Window()->CancelButton()->isEnabled());
        WaitForTheEnd();
        QTableWidget *table = Window()->Table();
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(Window()->Notes()->text().startsWith(QStringLiteral("Ordine: segnale a centro banda")));
        QCOMPARE(Window()->Progress()->value(), Window()->Progress()->maximum());

        QVERIFY(!Window()->UseButton()->isEnabled());
        table->selectRow(0);
        const QString turns = table->item(0, 0)->text(), edge = table->item(0, 1)->text();
        const QString spacing = table->item(0, 2)->text(), wire = table->item(0, 3)->text();
        QTest::mouseClick(Window()->UseButton(), Qt::LeftButton);
        QCOMPARE(Field(IDC_TURNS), turns);
        QCOMPARE(Field(IDC_EDGE), edge);
        QCOMPARE(Field(IDC_SPACING), spacing);
        QCOMPARE(Field(IDC_WIRE_DIAMETER), wire);
        QCOMPARE(Field(IDC_CMAX), QStringLiteral("150"));
        QCOMPARE(Field(IDC_CMIN), QStringLiteral("7"));
        // The three calculations ran.
        QVERIFY(!Field(IDC_INDUCTANCE).isEmpty());
        QVERIFY(!Field(IDC_FMIN_REAL).isEmpty());
        QVERIFY(!Field(IDC_FMAX_REAL).isEmpty());

        // Back in the main window: Ctrl+Z in a field is the field's own undo
        // of typing.
        Window()->hide();
        QApplication::setActiveWindow(dlg.get());
        QTRY_COMPARE(QApplication::activeWindow(), dlg.get());
        auto *edgeField = qobject_cast<QLineEdit *>(dlg->Control(IDC_EDGE));
        edgeField->setFocus();
        edgeField->end(false);
        QTest::keyClick(edgeField, Qt::Key_9);
        QCOMPARE(Field(IDC_EDGE), edge + "9");
        QTest::keyClick(edgeField, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Field(IDC_EDGE), edge);
        QCOMPARE(Field(IDC_TURNS), turns);

        // Ctrl+Shift+Backspace, from a field: the example is back, whole.
        QTest::keyClick(edgeField, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("7"));
        QCOMPARE(Field(IDC_EDGE), QStringLiteral("76"));
        QCOMPARE(Field(IDC_CMAX), QStringLiteral("360"));
        QVERIFY(Field(IDC_INDUCTANCE).isEmpty()); // the example's fill computed nothing
        // One level only: again, nothing changes.
        QTest::keyClick(edgeField, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("7"));
        QCOMPARE(Field(IDC_EDGE), QStringLiteral("76"));
    }

    void rightClickExampleIsUndoneToo()
    {
        dlg->Form().SetText(IDC_TURNS, "12");
        dlg->OnRButtonDown();
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("7"));
        dlg->UndoFill();
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("12"));
        QCOMPARE(Field(IDC_EDGE), QString());
    }

    // Cancel gives the window back at once, without waiting for the loop the
    // worker is figuring, and nothing the worker still finds is shown.
    void cancelStopsTheSearch()
    {
        OpenWindow();
        QTest::mouseClick(Window()->SearchButton(), Qt::LeftButton); // medium wave by default
        QTRY_VERIFY_WITH_TIMEOUT(Window()->Table()->rowCount() >= 1, 60000);
        QTest::mouseClick(Window()->CancelButton(), Qt::LeftButton);
        // The medium-wave search takes seconds: its worker is still figuring.
        QVERIFY(DesignController::WorkersAlive() >= 1);
        QVERIFY(!dlg->Design()->Running());
        QVERIFY(Window()->SearchButton()->isEnabled());
        QVERIFY(!Window()->CancelButton()->isEnabled());
        const QString notes = Window()->Notes()->text();
        QVERIFY2(notes.contains(QStringLiteral("Ricerca interrotta")), qPrintable(notes));
        const int rows = Window()->Table()->rowCount(), progress = Window()->Progress()->value();
        const QString first = Window()->Table()->item(0, 0)->text();

        QTRY_COMPARE_WITH_TIMEOUT(DesignController::WorkersAlive(), 0, 60000);
        QTest::qWait(50); // whatever the worker queued is handled (and dropped)
        QCOMPARE(Window()->Table()->rowCount(), rows);
        QCOMPARE(Window()->Table()->item(0, 0)->text(), first);
        QCOMPARE(Window()->Progress()->value(), progress);
        QCOMPARE(Window()->Notes()->text(), notes);
        QVERIFY(Window()->SearchButton()->isEnabled());
    }

    // The main window closes at once during a search; the worker ends on its
    // own and sends nothing to the window that is gone.
    void closingDuringASearchDoesNotWait()
    {
        OpenWindow();
        QTest::mouseClick(Window()->SearchButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(Window()->Table()->rowCount() >= 1, 60000);
        dlg.reset();
        QVERIFY(DesignController::WorkersAlive() >= 1);
        QTRY_COMPARE_WITH_TIMEOUT(DesignController::WorkersAlive(), 0, 60000);
        QTest::qWait(50);
    }

    void wrongInputSaysWhyAndDoesNotSearch()
    {
        OpenWindow();
        Window()->Input(0)->setText(QStringLiteral("1700"));
        Window()->Input(1)->setText(QStringLiteral("530"));
        QTest::mouseClick(Window()->SearchButton(), Qt::LeftButton);
        QVERIFY(!dlg->Design()->Running());
        QVERIFY(Window()->SearchButton()->isEnabled());
        QCOMPARE(Window()->Notes()->text(),
                 QStringLiteral("The band must be two positive frequencies, the lowest first."));
    }
};

QTEST_MAIN(DesignWindowTest)
#include "designwindow_test.moc"
