// SPDX-License-Identifier: GPL-3.0-or-later
// The loop in its circuit and on the bench in the refined window, driven
// from the main dialog: the circuit inputs add their rows in both
// languages and go away at their defaults, a refused input is a note, an
// opened measurement shows its resonance and the stray capacitance that
// explains it, "Use as stray capacitance" carries it into the circuit, a bad
// file is a message that changes nothing, and the graph's "Show
// measurement" draws the measured point.
#include "support/recordingcanvas.h"
#include "tankfiles.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/measure/capacitorquestion.h"
#include "ui/measure/circuitpanel.h"
#include "ui/measure/measurecontrol.h"
#include "ui/graph/graphcontroller.h"
#include "ui/main/quadrixdlg.h"
#include "ui/refined/refinedcontroller.h"
#include "ui/refined/refinedrunner.h"
#include "ui/refined/refinedwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace quadrix;

// Counts the paint events of the window it watches.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

class MeasureWindowTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    QTemporaryDir dir;

    CRefinedDlg *Window() const { return dlg->RefinedControl()->Window(); }
    MeasureControl *Measure() const { return dlg->RefinedControl()->Measure(); }
    CCircuitPanel *Panel() const { return Measure() ? Measure()->Panel() : nullptr; }

    void OpenWindowWithFigures()
    {
        FillExample();
        dlg->MenuAction(ID_VIEW_REFINED)->trigger();
        QVERIFY(Window() && Panel());
        Settle();
    }

    void Settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            !dlg->RefinedControl()->Runner()->Busy() && !Measure()->Busy() && !Measure()->Reading(), 20000);
        QCoreApplication::processEvents();
    }

    // The refined column of every row whose quantity is `quantity`.
    QStringList Values(const QString &quantity) const
    {
        QStringList values;
        QTableWidget *table = Window()->Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0) && table->item(r, 0)->text() == quantity)
                values << table->item(r, 3)->text();
        }
        return values;
    }

    // A parallel tank that resonates like the example loop with the
    // capacitor at capacitorPF and strayPF more across it.
    QString TankFile(const QString &name, double capacitorPF, double strayPF)
    {
        const auto inputs = physics::ReadRefinedInputs(dlg->Form());
        const physics::RefinedFigures figures = physics::ComputeRefined(*inputs);
        const test::Tank tank{true, figures.inductanceHfUH * 1e-6,
                              (capacitorPF + strayPF + figures.selfCapacitancePF) * 1e-12, 4};
        const double f0 = tank.ResonanceHz();
        const QString path = dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromStdString(test::TankFile(tank, {}, 0.7 * f0, 1.3 * f0, 1201)));
        return path;
    }

    // The capacitor question, when it comes, is answered with `typed` pF
    // ("" for no capacitor) and OK, if OK is offered then.
    void AnswerCapacitor(const QString &typed)
    {
        platform.onModal = [this, typed](QDialog &dialog) {
            auto *question = dynamic_cast<CCapacitorQuestion *>(&dialog);
            QVERIFY(question);
            if (typed.isEmpty())
                question->NoCapacitor()->setChecked(true);
            else
                question->Capacitance()->setText(typed);
            platform.modalResult = question->OkButton()->isEnabled() ? QDialog::Accepted : QDialog::Rejected;
        };
    }

private Q_SLOTS:
    void init() { Start(); }

    void cleanup() { End(); }

    void circuitInputsAddTheirRowsInBothLanguages()
    {
        OpenWindowWithFigures();
        const int standardRows = Window()->Table()->rowCount();
        QCOMPARE(Panel()->title(), QStringLiteral("Nel circuito e al banco"));
        QVERIFY(Values(QStringLiteral("Q caricato")).isEmpty());

        Panel()->LossChoice()->setCurrentIndex(1);
        Panel()->LossValue()->setText(QStringLiteral("1000"));
        Settle();
        physics::CircuitInputs q1000;
        q1000.capacitorQ = 1000;
        const physics::CircuitFigures expected =
            physics::ComputeCircuit(*physics::ReadRefinedInputs(dlg->Form()), q1000);
        QCOMPARE(Values(QStringLiteral("Q caricato")),
                 QStringList({QString::fromStdString(FormatFigure(expected.lowest.qLoaded)),
                              QString::fromStdString(FormatFigure(expected.highest.qLoaded))}));
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("trasformatore ideale")));

        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        Settle();
        QCOMPARE(Panel()->title(), QStringLiteral("In its circuit and on the bench"));
        QCOMPARE(Panel()->OpenButton()->text(), QStringLiteral("Open measurement..."));
        QCOMPARE(Values(QStringLiteral("Loaded Q")).size(), 2);
        QCOMPARE(Values(QString::fromUtf8("Effective height 2πNA/λ")).first(),
                 QString::fromStdString(FormatFigure(expected.lowest.effectiveHeightM)));

        // A text that is not a number is refused with a note, no rows.
        Panel()->Stray()->setText(QStringLiteral("5,5"));
        Settle();
        QVERIFY(Values(QStringLiteral("Loaded Q")).isEmpty());
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("stray capacitance must be")));

        // Back at the defaults the table is today's.
        Panel()->Stray()->setText(QStringLiteral("0"));
        Panel()->LossChoice()->setCurrentIndex(0);
        Settle();
        QCOMPARE(Window()->Table()->rowCount(), standardRows);

        // Remembered while the program runs: closing the window keeps them.
        Panel()->Coupling()->setChecked(true);
        Window()->CloseButton()->click();
        dlg->MenuAction(ID_VIEW_REFINED)->trigger();
        Settle();
        QVERIFY(Panel()->Coupling()->isChecked());
        QCOMPARE(Values(QStringLiteral("Matching coupling turns (Q halved)")).size(), 2);
    }

    void aMeasurementShowsItsResonanceAndTheStrayCapacitance()
    {
        OpenWindowWithFigures();
        QVERIFY(!Panel()->UseAsStrayButton()->isEnabled());
        AnswerCapacitor(QStringLiteral("100"));
        const QString path = TankFile(QStringLiteral("loop.s1p"), 100, 15);
        platform.fileAnswers.push_back({path, QStringLiteral("loop.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("loop.s1p"));
        QCOMPARE(Values(QStringLiteral("Risonanza parallela")).size(), 1);
        QCOMPARE(Values(QStringLiteral("Q misurato (larghezza a -3 dB)")).size(), 1);
        const QStringList stray = Values(QString::fromUtf8("Capacità parassita che spiega la misura"));
        QCOMPARE(stray.size(), 1);
        QVERIFY2(std::abs(stray.first().toDouble() - 15) < 1.5, qPrintable(stray.first()));

        QVERIFY(Panel()->UseAsStrayButton()->isEnabled());
        Panel()->UseAsStrayButton()->click();
        Settle();
        QVERIFY(std::abs(Panel()->Stray()->text().toDouble() - 15) < 1.5);
        QCOMPARE(Values(QString::fromUtf8("Frequenza di accordo (con capacità parassita)")).size(), 2);

        // A bad file: the message names the file and the line; the
        // measurement that was open stays.
        const QString bad = dir.filePath(QStringLiteral("bad.s1p"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# MHz S RI R 50\n1 0 0\n0.5 0 0\n");
        file.close();
        platform.fileAnswers.push_back({bad, QStringLiteral("bad.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        QCOMPARE(platform.messages.size(), std::size_t(1));
        QCOMPARE(platform.messages.front().text, bad + QStringLiteral(", line 3: the frequency does not rise"));
        platform.messages.clear();
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("loop.s1p"));
        QCOMPARE(Values(QStringLiteral("Risonanza parallela")).size(), 1);
    }

    // The capacitor's setting is asked once the file is chosen: only a
    // positive number by the fields' rules, or no capacitor, is an answer;
    // Cancel opens nothing.
    void theCapacitorIsAskedWhenTheFileIsOpened()
    {
        OpenWindowWithFigures();
        const QString path = TankFile(QStringLiteral("self.s1p"), 0, 0);
        QStringList refused;
        platform.onModal = [&refused](QDialog &dialog) {
            auto *question = dynamic_cast<CCapacitorQuestion *>(&dialog);
            QVERIFY(question);
            QCOMPARE(question->windowTitle(), QStringLiteral("Condensatore nella misura"));
            QCOMPARE(question->NoCapacitor()->text(), QStringLiteral("Nessun condensatore (autorisonanza)"));
            QVERIFY(question->NoCapacitor()->isChecked() && question->OkButton()->isEnabled());
            for (const char *typed : {"1,5", "-3", "0", "abc", "1e400", "47 pF"}) {
                question->Capacitance()->setText(QString::fromUtf8(typed));
                QVERIFY(question->WithCapacitor()->isChecked());
                if (question->OkButton()->isEnabled())
                    refused << QString::fromUtf8(typed);
            }
            question->Capacitance()->setText(QStringLiteral("47.5"));
            QVERIFY(question->OkButton()->isEnabled());
            QCOMPARE(question->CapacitorPF(), 47.5);
        };
        platform.modalResult = QDialog::Rejected;
        platform.fileAnswers.push_back({path, QStringLiteral("self.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        QCOMPARE(platform.modalRuns, 1);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char(' '))));
        QVERIFY(!Measure()->HasMeasurement());
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("Nessuna misura aperta"));
        QCOMPARE(Panel()->CapacitorSet()->text(), QStringLiteral("0"));

        // No capacitor: the self-resonance gives the winding's capacitance.
        AnswerCapacitor(QString());
        platform.fileAnswers.push_back({path, QStringLiteral("self.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("self.s1p"));
        QCOMPARE(Panel()->CapacitorSet()->text(), QStringLiteral("0"));
        QCOMPARE(Values(QString::fromUtf8("Capacità propria misurata")).size(), 1);

        // The next question offers the last setting, in English now.
        Panel()->CapacitorSet()->setText(QStringLiteral("82"));
        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        platform.onModal = [](QDialog &dialog) {
            auto *question = dynamic_cast<CCapacitorQuestion *>(&dialog);
            QVERIFY(question);
            QCOMPARE(question->windowTitle(), QStringLiteral("Capacitor in the measurement"));
            QVERIFY(question->WithCapacitor()->isChecked());
            QCOMPARE(question->CapacitorPF(), 82.0);
        };
        platform.modalResult = QDialog::Accepted;
        platform.fileAnswers.push_back({path, QStringLiteral("self.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        QCOMPARE(platform.modalRuns, 3);
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("self.s1p"));
    }

    // A file is read in the background: a named pipe nobody writes into
    // keeps the window live and is ended by "Cancel reading", by closing the
    // window, or by opening another file; nothing changes then.
    void aPipeNobodyWritesKeepsTheWindowLive()
    {
        OpenWindowWithFigures();
        const QString pipe = dir.filePath(QStringLiteral("pipe.s1p"));
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        AnswerCapacitor(QStringLiteral("100"));
        QThreadPool *pool = QThreadPool::globalInstance();
        const auto openPipe = [&] {
            platform.fileAnswers.push_back({pipe, QStringLiteral("pipe.s1p")});
            Panel()->OpenButton()->click();
            QVERIFY(Measure()->Reading());
            QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("Lettura di pipe.s1p..."));
            QVERIFY(Panel()->CancelReadingButton()->isVisible());
        };

        openPipe();
        // The window goes on: typed keys reach a field and its figures come.
        QTest::qWait(300);
        QVERIFY(Measure()->Reading());
        Panel()->Stray()->selectAll();
        QTest::keyClicks(Panel()->Stray(), QStringLiteral("12"));
        QCOMPARE(Panel()->Stray()->text(), QStringLiteral("12"));
        QTRY_VERIFY_WITH_TIMEOUT(!Measure()->Busy() && !Values(QStringLiteral("Q caricato")).isEmpty(), 20000);
        QCOMPARE(Panel()->CancelReadingButton()->text(), QStringLiteral("Annulla lettura"));
        Panel()->CancelReadingButton()->click();
        QVERIFY(!Measure()->Reading());
        QVERIFY(!Panel()->CancelReadingButton()->isVisible());
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("Nessuna misura aperta"));
        QTRY_COMPARE_WITH_TIMEOUT(pool->activeThreadCount(), 0, 10000); // the reader has ended

        openPipe();
        Window()->CloseButton()->click();
        QVERIFY(!Measure()->Reading());
        QTRY_COMPARE_WITH_TIMEOUT(pool->activeThreadCount(), 0, 10000);
        dlg->MenuAction(ID_VIEW_REFINED)->trigger();
        Settle();

        // A second open ends the first read and reads its own file.
        openPipe();
        platform.fileAnswers.push_back({TankFile(QStringLiteral("loop.s1p"), 100, 0), QStringLiteral("loop.s1p")});
        Panel()->OpenButton()->click();
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("Lettura di loop.s1p..."));
        Settle();
        QCOMPARE(Panel()->MeasurementStatus()->text(), QStringLiteral("loop.s1p"));
        QCOMPARE(Values(QStringLiteral("Risonanza parallela")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(pool->activeThreadCount(), 0, 10000);
    }

    void theGraphShowsTheMeasuredPoint()
    {
        OpenWindowWithFigures();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(dlg->Graph().IsWindow());
        std::unique_ptr<QMenu> menu(dlg->GraphControl()->MakeContextMenu(dlg->Graph().Window()));
        QAction *item = menu->actions().constLast();
        QCOMPARE(item->text(), QStringLiteral("Mostra misura"));
        QVERIFY(!item->isEnabled()); // nothing measured yet

        AnswerCapacitor(QStringLiteral("150"));
        platform.fileAnswers.push_back({TankFile(QStringLiteral("loop.s1p"), 150, 0), QStringLiteral("loop.s1p")});
        Panel()->OpenButton()->click();
        Settle();
        menu.reset(dlg->GraphControl()->MakeContextMenu(dlg->Graph().Window()));
        item = menu->actions().constLast();
        QVERIFY(item->isEnabled() && !item->isChecked());
        // The window is painted again for the point, and again without it.
        PaintCounter paints;
        dlg->Graph().Window()->installEventFilter(&paints);
        QCoreApplication::processEvents();
        paints.count = 0;
        item->trigger();
        QCoreApplication::processEvents();
        QVERIFY(Measure()->MeasurementShown());
        QTRY_VERIFY(paints.count > 0);

        const GraphRect P = dlg->Graph().PlotRect();
        RecordingCanvas canvas;
        dlg->DrawGraph(canvas, P);
        const auto &calls = canvas.Calls();
        const auto cross = std::find(calls.begin(), calls.end(), std::string("SetPen solid 2 #00a0ff"));
        QVERIFY(cross != calls.end());
        QVERIFY(calls.end() - cross >= 5);
        QVERIFY(cross[1].rfind("MoveTo ", 0) == 0 && cross[2].rfind("LineTo ", 0) == 0);

        paints.count = 0;
        Measure()->SetMeasurementShown(false);
        QTRY_VERIFY(paints.count > 0);
    }
};

QTEST_MAIN(MeasureWindowTest)
#include "measurewindow_test.moc"
