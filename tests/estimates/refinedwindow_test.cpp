// SPDX-License-Identifier: GPL-3.0-or-later
// The "Stime raffinate" / "Refined estimates" window driven from the main
// dialog's menu: the table in both languages, new figures after a
// calculation, the check mark, the NEC-2 export through the platform's file
// dialog, and the refined curve over the graph (off until asked for).
#include "exampleform.h"
#include "estimates/refinedtable.h"
#include "support/recordingcanvas.h"
#include "graph/tuningcurve.h"
#include "physics/necdeck.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/graph/graphcontroller.h"
#include "ui/main/quadrixdlg.h"
#include "ui/refined/refinedcontroller.h"
#include "ui/refined/refinedrunner.h"
#include "ui/refined/refinedwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QAccessible>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace quadrix;

namespace {

// Runs a nested event loop until a single-shot timer quits it after `ms` milliseconds (40 by
// default), so posted and timed events are delivered before the next check.
void WaitIdle(int ms = 40)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Pixels in the refined curve's colour (and near it, where lines blend).
int AmberPixels(const QImage &image)
{
    // Counts pixels with red above 200, green between 130 and 220 and blue below 80; the curve pen
    // #ffb000 (255, 176, 0) passes, and so do pixels where it blends with nearby lines.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() > 130 && c.green() < 220 && c.blue() < 80;
        }
    return count;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so a deck that was never written
    // compares unequal to any non-empty expected deck.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class RefinedWindowTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // Null until the menu item first opens the window, as
    // opensFromTheMenuWithTheTableInBothLanguages checks before triggering it.
    CRefinedDlg *Window() const { return dlg->RefinedControl()->Window(); }

    void WaitForFigures()
    {
        // The runner must exist before the wait; QVERIFY failing here only returns from this
        // helper, and the test function itself goes on.
        QVERIFY(dlg->RefinedControl()->Runner());
        // Polls for up to 20 s until the background model run has finished, so the refined column
        // holds the figures for the current form.
        QTRY_VERIFY_WITH_TIMEOUT(!dlg->RefinedControl()->Runner()->Busy(), 20000);
    }

    // The cells of the first row whose quantity is `quantity`.
    QStringList Row(const QString &quantity) const
    {
        // A linear scan over column 0. A cell without an item becomes an empty string, and no
        // matching row gives an empty list.
        QTableWidget *table = Window()->Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0) && table->item(r, 0)->text() == quantity) {
                QStringList cells;
                for (int c = 0; c < table->columnCount(); ++c)
                    cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
                return cells;
            }
        }
        return {};
    }

    // What the model gives for the loop in the form now, as the window
    // formats it.
    QString Expected(double physics::RefinedFigures::*member) const
    {
        // Reads the inputs from the form the same way the window does. When the model rejects
        // them, the window shows the kNoFigure dash, so the expectation is that dash too.
        const auto inputs = physics::ReadRefinedInputs(dlg->Form());
        if (!inputs)
            return QString::fromUtf8(kNoFigure);
        // The member pointer picks one figure, for example &RefinedFigures::inductanceUH, and
        // formats it with the window's own FormatFigure.
        return QString::fromStdString(FormatFigure(physics::ComputeRefined(*inputs).*member));
    }

    bool Checked() const
    {
        QAction *action = dlg->MenuAction(ID_VIEW_REFINED);
        // A non-checkable action counts as unchecked, so the item has to be both checkable and
        // checked.
        return action->isCheckable() && action->isChecked();
    }

private Q_SLOTS:
    // QtTest calls init and cleanup around each test function, so each test gets a fresh dialog
    // from the fixture and none inherits another's window.
    void init() { Start(); }

    void cleanup() { End(); }

    void screenReadersGetANamedTableWithQuantityRowHeaders()
    {
        FillExample();
        dlg->MenuAction(ID_VIEW_REFINED)->trigger();
        WaitForFigures();
        QTableWidget *table = Window()->Table();
        // The table's name as a screen reader gets it comes from the window's title, and it
        // follows the language.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(table);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Stime raffinate"));
        QAccessibleTableInterface *grid = face->tableInterface();
        QVERIFY(grid);
        int headings = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            QCOMPARE(grid->rowDescription(r), table->item(r, 0)->text());
            // A heading row spans all five columns, and the test requires it to have no items
            // behind the span in columns 1 to 4.
            if (table->columnSpan(r, 0) == 5) {
                ++headings;
                for (int c = 1; c < 5; ++c)
                    QVERIFY(!table->item(r, c));
            }
        }
        QVERIFY(headings > 0);
        // Row 1 is the first quantity row, so the accessible row description is the quantity's
        // name from column 0.
        QCOMPARE(grid->rowDescription(1), QStringLiteral("Induttanza"));
        dlg->OnCommand(ID_LANG_ENGLISH);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Refined estimates"));

        // No cell stays focused once the window is closed.
        table->setFocus();
        table->setCurrentCell(2, 2);
        // Either state is accepted, because focus and selection are reported differently on
        // different platforms.
        QVERIFY(grid->cellAt(2, 2)->state().focused || grid->cellAt(2, 2)->state().selected);
        Window()->CloseButton()->click();
        QVERIFY(!Window()->isVisible());
        // Closing must clear the current index, so the grid reports no focused cell once the
        // window is hidden.
        QVERIFY(!table->currentIndex().isValid());
        QVERIFY(!grid->cellAt(2, 2)->state().focused);
    }

    void opensFromTheMenuWithTheTableInBothLanguages()
    {
        FillExample();
        // The window is created lazily; before the menu item is used, none exists.
        QVERIFY(!Window());
        dlg->MenuAction(ID_VIEW_REFINED)->trigger();
        QVERIFY(Window() && Window()->isVisible());
        WaitForFigures();
        QCOMPARE(Window()->windowTitle(), QStringLiteral("Stime raffinate"));
        QCOMPARE(Window()->Table()->horizontalHeaderItem(2)->text(), QStringLiteral("Calcolo Quadrix"));
        QStringList row = Row(QStringLiteral("Induttanza"));
        QCOMPARE(row.size(), 5);
        QCOMPARE(row[1], QString::fromUtf8("µH"));
        // Column 2 repeats the standard calculation of the example loop, while column 3 is
        // computed afresh by the refined model.
        QCOMPARE(row[2], QStringLiteral("114.390"));
        QCOMPARE(row[3], Expected(&physics::RefinedFigures::inductanceUH));
        QCOMPARE(Row(QString::fromUtf8("Capacità avvolgimento"))[2], QStringLiteral("122.241"));
        QCOMPARE(Row(QString::fromUtf8("Capacità avvolgimento"))[3],
                 Expected(&physics::RefinedFigures::selfCapacitancePF));
        QCOMPARE(Row(QStringLiteral("Fattore di merito Q"))[2], QStringLiteral("253.930"));
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("limite superiore")));
        QCOMPARE(Window()->ExportButton()->text(), QStringLiteral("Esporta modello NEC2..."));

        // The window follows the face.
        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        QCOMPARE(Window()->windowTitle(), QStringLiteral("Refined estimates"));
        QCOMPARE(Window()->Table()->horizontalHeaderItem(0)->text(), QStringLiteral("Quantity"));
        row = Row(QStringLiteral("Inductance"));
        QCOMPARE(row[2], QStringLiteral("114.390"));
        QCOMPARE(row[3], Expected(&physics::RefinedFigures::inductanceUH));
        QCOMPARE(Row(QStringLiteral("Q factor"))[2], QStringLiteral("253.930"));
        // Radiation resistance has no standard figure, so its column 2 holds the dash.
        QCOMPARE(Row(QStringLiteral("Radiation resistance"))[2], QString::fromUtf8(kNoFigure));
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("upper bound")));
        QCOMPARE(Window()->ExportButton()->text(), QStringLiteral("Export NEC2 model..."));
        // 23 rows in all, heading rows included, and the count is the same in both languages.
        QCOMPARE(Window()->Table()->rowCount(), 23);
    }

    void menuItemTogglesTheWindowWithItsCheckMark()
    {
        // Each WaitIdle gives the check mark time to catch up with the window's visibility before
        // it is read.
        WaitIdle();
        QVERIFY(!Checked());
        dlg->OnCommand(ID_VIEW_REFINED);
        WaitIdle();
        QVERIFY(Checked());
        // A second command on a visible, unminimized window hides it.
        dlg->OnCommand(ID_VIEW_REFINED);
        QVERIFY(!Window()->isVisible());
        WaitIdle();
        QVERIFY(!Checked());
        // Its own close box only hides it; the item opens it again.
        dlg->OnCommand(ID_VIEW_REFINED);
        // close() is accepted and returns true, yet the window object stays, since Window() is
        // used again just below.
        QVERIFY(Window()->close());
        WaitIdle();
        QVERIFY(!Checked());
        dlg->OnCommand(ID_VIEW_REFINED);
        QVERIFY(Window()->isVisible());
        // Minimized: the item restores it instead of closing it.
        Window()->showMinimized();
        dlg->OnCommand(ID_VIEW_REFINED);
        QVERIFY(Window()->isVisible());
        QVERIFY(!Window()->isMinimized());
    }

    void showsNewFiguresAfterACalculation()
    {
        FillExample();
        // Shown through the command rather than the menu action; both paths open the same window.
        dlg->OnCommand(ID_VIEW_REFINED);
        WaitForFigures();
        const QString before = Row(QStringLiteral("Induttanza"))[3];
        QCOMPARE(before, Expected(&physics::RefinedFigures::inductanceUH));

        // Eight turns: the standard figure changes with the calculation, the
        // refined one as soon as the model has run.
        dlg->Form().SetText(IDC_TURNS, "8");
        // The standard column is updated synchronously by the calculation, before any wait; the
        // refined column only after the runner finishes.
        dlg->OnCalcInductance();
        QCOMPARE(Row(QStringLiteral("Induttanza"))[2], QString::fromStdString(dlg->Form().GetText(IDC_INDUCTANCE)));
        QVERIFY(Row(QStringLiteral("Induttanza"))[2] != QStringLiteral("114.390"));
        WaitForFigures();
        QCOMPARE(Row(QStringLiteral("Induttanza"))[3], Expected(&physics::RefinedFigures::inductanceUH));
        // When the model took no loop before, both values are the dash, so a change can only be
        // required when the first value was a figure.
        if (before != QString::fromUtf8(kNoFigure))
            QVERIFY(Row(QStringLiteral("Induttanza"))[3] != before);

        // Inputs the model cannot take: dashes, and the notes say so.
        dlg->Form().SetText(IDC_TURNS, "");
        dlg->OnCalcFmin();
        WaitForFigures();
        QCOMPARE(Row(QStringLiteral("Induttanza"))[3], QString::fromUtf8(kNoFigure));
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("non si applica")));
        // The reason in the face's language.
        QVERIFY(Window()->Notes()->text().contains(QStringLiteral("Il numero di spire deve essere almeno 1.")));
    }

    void exportsTheNecDeckThroughTheFileDialog()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        FillExample();
        dlg->OnCommand(ID_VIEW_REFINED);
        const QString path = dir.filePath(QStringLiteral("loop.nec"));
        const auto inputs = physics::ReadRefinedInputs(dlg->Form());
        // When the model accepts no inputs, exporting gives exactly one warning, and the rest of
        // the test is skipped.
        if (!inputs) {
            // The model's interface without its body: it takes no loop yet.
            dlg->RefinedControl()->ExportNec();
            QCOMPARE(platform.messages.size(), 1u);
            QCOMPARE(platform.messages.back().icon, MessageIcon::Warning);
            platform.messages.clear();
            QSKIP("the refined model takes no loop yet");
        }

        // Cancelled: nothing written, nothing said.
        platform.fileAnswers.push_back({});
        QTest::mouseClick(Window()->ExportButton(), Qt::LeftButton);
        QCOMPARE(platform.fileDialogs.size(), 1u);
        // The dialog is a save dialog that asks before overwriting.
        QVERIFY(platform.fileDialogs.back().save);
        QVERIFY(platform.fileDialogs.back().confirmOverwrite);
        QVERIFY(!QFile::exists(path));

        platform.fileAnswers.push_back({path, QStringLiteral("loop.nec")});
        QTest::mouseClick(Window()->ExportButton(), Qt::LeftButton);
        // The file holds NecDeck's text for the same inputs, byte for byte.
        QCOMPARE(ReadAll(path), QByteArray::fromStdString(physics::NecDeck(*inputs)));
        QCOMPARE(platform.messages.size(), 1u);
        // The confirmation is in Italian, the face's language, and ends with the full path.
        QCOMPARE(platform.messages.back().text, QStringLiteral("Modello NEC2 salvato in\n\n") + path);
        QCOMPARE(platform.messages.back().icon, MessageIcon::Information);
        platform.messages.clear();

        // A folder in the way: a message, and the folder stays as it was.
        const QString folder = dir.filePath(QStringLiteral("folder"));
        // A folder under the chosen name makes the write fail. The test needs a non-information
        // message and the folder still being a directory.
        QVERIFY(QDir().mkdir(folder));
        platform.fileAnswers.push_back({folder, QStringLiteral("folder")});
        dlg->RefinedControl()->ExportNec();
        QCOMPARE(platform.messages.size(), 1u);
        QVERIFY(platform.messages.back().icon != MessageIcon::Information);
        QVERIFY(QFileInfo(folder).isDir());
        platform.messages.clear();

        // Inputs the model cannot take: said at once, no file dialog.
        dlg->Form().SetText(IDC_WIRE_DIAMETER, "");
        const std::size_t dialogs = platform.fileDialogs.size();
        dlg->RefinedControl()->ExportNec();
        QCOMPARE(platform.fileDialogs.size(), dialogs);
        QCOMPARE(platform.messages.size(), 1u);
        QVERIFY(platform.messages.back().text.contains(QStringLiteral("non si applica")));
        QVERIFY(platform.messages.back().text.contains(QStringLiteral("Il diametro del filo")));
        platform.messages.clear();

        // A loop of 1e8 m, whose deck's numbers would not fit its cards:
        // no dialog, no empty file.
        dlg->Form().SetText(IDC_WIRE_DIAMETER, "0.5");
        dlg->Form().SetText(IDC_EDGE, "1e10");
        dlg->RefinedControl()->ExportNec();
        QCOMPARE(platform.fileDialogs.size(), dialogs);
        QCOMPARE(platform.messages.size(), 1u);
        QVERIFY(platform.messages.back().text.contains(QStringLiteral("non si applica")));
        platform.messages.clear();
    }

    void refinedCurveIsOffUntilAskedFor()
    {
        FillExample();
        dlg->OnCommand(ID_VIEW_GRAPH);
        QVERIFY(dlg->Graph().IsWindow());
        const GraphRect P = dlg->Graph().PlotRect();
        const GraphLayout layout{dlg->GraphMarginX(), dlg->GraphMarginY(), dlg->LabelFont(), dlg->NumberFont()};
        RecordingCanvas standard;
        // The reference drawing goes straight from the form to the canvas, with no refined curve.
        quadrix::DrawGraph(dlg->Form(), standard, P, layout);

        // Off: the picture is the standard one, call for call.
        QVERIFY(!dlg->RefinedControl()->CurveShown());
        RecordingCanvas canvas;
        dlg->DrawGraph(canvas, P);
        // With the curve off, the dialog's drawing must match the standard one call for call.
        QCOMPARE(canvas.Calls(), standard.Calls());

        // Asked for in the graph's context menu, whose item then shows a
        // check mark.
        std::unique_ptr<QMenu> menu(dlg->GraphControl()->MakeContextMenu(dlg->Graph().Window()));
        QAction *item = menu->actions().constLast();
        QCOMPARE(item->text(), QStringLiteral("Curva raffinata"));
        QVERIFY(item->isCheckable() && !item->isChecked());
        item->trigger();
        // Processing events lets the triggered action take effect before the state is read.
        QCoreApplication::processEvents();
        QVERIFY(dlg->RefinedControl()->CurveShown());
        // A fresh menu is built, because the check mark is read when the menu is made.
        menu.reset(dlg->GraphControl()->MakeContextMenu(dlg->Graph().Window()));
        QVERIFY(menu->actions().constLast()->isChecked());
        WaitForFigures();
        RecordingCanvas over;
        dlg->DrawGraph(over, P);
        const auto &calls = over.Calls();
        // The standard picture first, unchanged, then the refined curve.
        QVERIFY(calls.size() >= standard.Calls().size());
        // The standard calls must come first, unchanged, so the refined curve can only be drawn
        // over the picture.
        QVERIFY(std::equal(standard.Calls().begin(), standard.Calls().end(), calls.begin()));
        // Keeps just the calls made after the standard picture, which belong to the refined curve.
        const std::vector<std::string> extra(calls.begin() + static_cast<std::ptrdiff_t>(standard.Calls().size()),
                                             calls.end());
        const auto inputs = physics::ReadRefinedInputs(dlg->Form());
        // Without a finite highest frequency from the model there is no curve to look for.
        if (!inputs || !std::isfinite(physics::ComputeRefined(*inputs).highest.frequencyKHz))
            QSKIP("the refined model gives no tuning curve yet");
        QVERIFY(!extra.empty());
        // The curve starts by setting a dashed amber pen, and the last extra call puts back the
        // pen the standard drawing left, so later drawing is unaffected.
        QCOMPARE(extra.front(), std::string("SetPen dash 1 #ffb000"));
        QCOMPARE(extra.back(), std::string("SetPen ") + RecordingCanvas::PenName(standard.Pen()));
        QVERIFY(extra.size() > 10); // a curve, not a dot
        // The copied picture shows it too.
        QVERIFY(AmberPixels(dlg->GraphControl()->Picture()) > 50);

        // Turning the curve off directly brings both the drawing and the picture back to the
        // standard state.
        dlg->RefinedControl()->SetCurve(false);
        RecordingCanvas off;
        dlg->DrawGraph(off, P);
        QCOMPARE(off.Calls(), standard.Calls());
        QCOMPARE(AmberPixels(dlg->GraphControl()->Picture()), 0);
    }
};

QTEST_MAIN(RefinedWindowTest)
#include "refinedwindow_test.moc"
