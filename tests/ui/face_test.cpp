// SPDX-License-Identifier: GPL-3.0-or-later
// What the main dialog tells beyond its numbers: marks on fields read
// differently from how they look, stale results, copying, shortcuts, names
// for screen readers and Qt's own texts in the face's language.
#include "calc/fields.h"
#include "support/dialogfixture.h"
#include "res/maintemplate.h"
#include "ui/about/aboutdlg.h"
#include "ui/main/fieldface.h"
#include "ui/main/groupbox.h"
#include "ui/about/hyperlink.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"

#include "version.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace quadrix;

namespace {

// The three arrays group the results by the button that makes them fresh again: Calcola Induttanza
// clears the first, Calcola Frequenza Minima the second and Calcola Frequenza Massima the third.
// The stale-results test writes their lengths, five and six, out again, so a change to any array
// needs that bound changed to match.
const int kCoilResults[] = {IDC_INDUCTANCE, IDC_WIRE_LENGTH, IDC_WINDING_WIDTH, IDC_WINDING_CAP, IDC_WINDING_RES};
const int kLowResults[] = {IDC_FMIN, IDC_WLMIN, IDC_QMIN, IDC_FMIN_REAL, IDC_WLMIN_REAL, IDC_QMIN_REAL};
const int kHighResults[] = {IDC_FMAX, IDC_WLMAX, IDC_QMAX, IDC_FMAX_REAL, IDC_WLMAX_REAL, IDC_QMAX_REAL};

} // namespace

// Each slot runs on a new dialog, because init calls the fixture's Start and cleanup calls its
// End. The dlg and platform members the slots use come from that fixture. The fixture's platform
// records the file dialogs, print dialogs, clipboard, opened addresses and message boxes, and the
// asserts read those records instead of the real desktop.
class FaceTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    QLineEdit *Edit(int id) const { return qobject_cast<QLineEdit *>(dlg->Control(id)); }
    // Reads the text held by the dialog's form, not by the widget. For the two never-shown total
    // fields this text is not empty, while their accessible text is (see
    // neverShownFieldsAreInvisibleAndValueless).
    QString Text(int id) const { return QString::fromStdString(dlg->Form().GetText(id)); }

    // Types into a field as the user does: focus, select all, keys.
    void TypeInto(int id, const QString &text)
    {
        // Works only on fields that are line edits. For a result label, Edit returns null and the
        // next line dereferences it.
        QLineEdit *edit = Edit(id);
        edit->setFocus();
        // The text is selected first so that the typed keys replace it. An empty string would make
        // keyClicks send no key at all and leave the old text, so Delete is pressed to clear the
        // selection instead.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Whether a field shows its text grey, the way a stale result does.
    bool LooksDimmed(int id) const
    {
        const QPalette &palette = dlg->Control(id)->palette();
        // An edit paints its text with the Text role and a label with WindowText, so the role to
        // read follows the widget's type. The colour must match FieldFace::kStaleText exactly; a
        // shade close to it counts as not dimmed.
        const QPalette::ColorRole role = Edit(id) ? QPalette::Text : QPalette::WindowText;
        return palette.color(QPalette::Active, role) == FieldFace::kStaleText;
    }

    void ComputeExample()
    {
        dlg->OnRButtonDown();
        QTest::mouseClick(dlg->Control(IDC_CALC_INDUCTANCE), Qt::LeftButton);
        QTest::mouseClick(dlg->Control(IDC_CALC_FMIN), Qt::LeftButton);
        QTest::mouseClick(dlg->Control(IDC_CALC_FMAX), Qt::LeftButton);
    }

    QAccessibleInterface *Accessible(QObject *object) const
    {
        return QAccessible::queryAccessibleInterface(object);
    }

private Q_SLOTS:
    // Qt Test calls init before each test function and cleanup after it, and that includes every
    // row of a data-driven test.
    void init() { Start(); }

    void cleanup() { End(); }

    // ---- marks ----

    void aFieldReadDifferentlyIsMarkedWhileTyping()
    {
        QLineEdit *edge = Edit(IDC_EDGE);
        // The plain background is saved before typing so the test can later check that clearing
        // the mark brings back exactly this colour.
        const QColor plain = edge->palette().color(QPalette::Base);
        // "76" on its own reads as what it shows, so there is no mark. Only the ",5" typed next
        // gives a text that reads as 76, and the mark appears while typing, with no confirm step.
        TypeInto(IDC_EDGE, QStringLiteral("76"));
        QCOMPARE(int(dlg->Face().Mark(IDC_EDGE)), int(MarkKind::None));
        QTest::keyClicks(edge, QStringLiteral(",5"));
        QCOMPARE(Text(IDC_EDGE), QStringLiteral("76,5"));
        QCOMPARE(int(dlg->Face().Mark(IDC_EDGE)), int(MarkKind::ReadAs));
        QCOMPARE(edge->palette().color(QPalette::Base), FieldFace::kReadAsTint);
        // The face starts in Italian, so the first description and tooltip are in Italian.
        const QString italian =
            QStringLiteral("Letto come 76: il separatore decimale è il punto (76.5), non la virgola.");
        QCOMPARE(edge->accessibleDescription(), italian);
        QVERIFY(edge->toolTip().contains(QStringLiteral("Letto come 76")));

        // The face's language is the mark's.
        dlg->OnCommand(ID_LANG_ENGLISH);
        QCOMPARE(edge->accessibleDescription(),
                 QStringLiteral("Read as 76: the decimal separator is the point (76.5), not the comma."));

        // Mending the text takes the mark away.
        QTest::keyClick(edge, Qt::Key_Backspace);
        QTest::keyClick(edge, Qt::Key_Backspace);
        QCOMPARE(int(dlg->Face().Mark(IDC_EDGE)), int(MarkKind::None));
        QCOMPARE(edge->palette().color(QPalette::Base), plain);
        QVERIFY(edge->toolTip().isEmpty());
        QVERIFY(edge->accessibleDescription().isEmpty());
    }

    void marksChangeNothingThatIsComputedOrWritten()
    {
        ComputeExample();
        const std::string before = dlg->BuildReport();
        TypeInto(IDC_EDGE, QStringLiteral("76,5"));
        TypeInto(IDC_TURNS, QStringLiteral("7.5"));
        QTest::mouseClick(dlg->Control(IDC_CALC_INDUCTANCE), Qt::LeftButton);
        QCOMPARE(Text(IDC_INDUCTANCE), QStringLiteral("114.390"));
        QVERIFY(platform.messages.empty());
        // The report writes each field's text as it stands.
        QString expected = QString::fromStdString(before);
        // QString::replace changes every match. The expected text therefore assumes that only the
        // edge line ends in ": 76" and only the turns line ends in ": 7".
        expected.replace(QStringLiteral(": 76\n"), QStringLiteral(": 76,5\n"));
        expected.replace(QStringLiteral(": 7\n"), QStringLiteral(": 7.5\n"));
        QCOMPARE(QString::fromStdString(dlg->BuildReport()), expected);
    }

    // Each row gives a field, the text typed into it and the mark expected. The last row is the
    // one case that expects the ReadAs tint and not the strong one.
    void noNumberAndRefusedValuesGetTheStrongTint_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("word") << int(IDC_CMAX) << "abc" << int(MarkKind::NoNumber);
        QTest::newRow("zero edge") << int(IDC_EDGE) << "0" << int(MarkKind::Refused);
        QTest::newRow("negative edge") << int(IDC_EDGE) << "-76" << int(MarkKind::Refused);
        QTest::newRow("no turns") << int(IDC_TURNS) << "0" << int(MarkKind::Refused);
        QTest::newRow("fraction of turns") << int(IDC_TURNS) << "7.5" << int(MarkKind::ReadAs);
    }

    void noNumberAndRefusedValuesGetTheStrongTint()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, kind);
        TypeInto(field, text);
        QCOMPARE(int(dlg->Face().Mark(field)), kind);
        // In these rows, a word (NoNumber) and a zero or negative value (Refused) share
        // kRefusedTint. Only "7.5" turns, which reads as 7, gets kReadAsTint.
        const QColor tint = kind == int(MarkKind::ReadAs) ? FieldFace::kReadAsTint : FieldFace::kRefusedTint;
        QCOMPARE(Edit(field)->palette().color(QPalette::Base), tint);
        QVERIFY(!Edit(field)->accessibleDescription().isEmpty());
    }

    // The tooltip shows the typed "<b>x</b>" escaped as entities, so it prints as written and does
    // not turn bold. The accessible description, which is plain text, quotes the raw characters.
    void aTextThatLooksLikeMarkupShowsAsItIs()
    {
        TypeInto(IDC_CMIN, QStringLiteral("5<b>x</b>"));
        const QString tip = Edit(IDC_CMIN)->toolTip();
        QVERIFY(tip.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
        QVERIFY(!tip.contains(QStringLiteral("<b>")));
        QVERIFY(Edit(IDC_CMIN)->accessibleDescription().contains(QStringLiteral("\"<b>x</b>\"")));
    }

    // After the program has computed and written every result, no field of kFields may carry any
    // kind of mark. Each field's name is used as the failure message.
    void resultsWrittenByTheProgramAreNeverMarked()
    {
        ComputeExample();
        for (const FieldInfo &field : kFields)
            QVERIFY2(dlg->Face().Mark(field.id) == MarkKind::None, field.name);
    }

    // ---- stale results ----

    void resultsOfChangedInputsAreDimmedUntilComputedAgain()
    {
        ComputeExample();
        for (const FieldInfo &field : kFields)
            QVERIFY2(!LooksDimmed(field.id), field.name);

        // Changing one input of the coil dims all seventeen results across the three groups, while
        // their text stays the same. The inner loop spells out each array's length because a
        // pointer to an array's first element no longer knows its size.
        TypeInto(IDC_EDGE, QStringLiteral("80"));
        for (const int *group : {kCoilResults, kLowResults, kHighResults})
            for (int i = 0; i < (group == kCoilResults ? 5 : 6); ++i) {
                QVERIFY2(LooksDimmed(group[i]), qPrintable(QString::number(group[i])));
                QVERIFY(dlg->Face().IsDimmed(group[i]));
            }
        // Same text, and a tooltip naming the buttons to press.
        QCOMPARE(Text(IDC_INDUCTANCE), QStringLiteral("114.390"));
        // The tooltip of a stale result names the buttons to press, in the order needed. The wire
        // length needs only the inductance button; the theoretical Q at the highest frequency
        // needs the inductance button and then its own.
        QCOMPARE(dlg->Control(IDC_WIRE_LENGTH)->accessibleDescription(),
                 QStringLiteral("Calcolato da valori precedenti. Per calcolarlo di nuovo premere "
                                "\"Calcola Induttanza\"."));
        QCOMPARE(dlg->Control(IDC_QMAX)->accessibleDescription(),
                 QStringLiteral("Calcolato da valori precedenti. Per calcolarlo di nuovo premere "
                                "\"Calcola Induttanza\", poi \"Calcola Frequenza Massima\"."));
        // The edited input is the user's own value, never a stale one.
        QVERIFY(!LooksDimmed(IDC_EDGE));

        // Computing the inductance clears only the coil results. Both frequency groups stay dimmed
        // because they were computed from the old inductance.
        QTest::mouseClick(dlg->Control(IDC_CALC_INDUCTANCE), Qt::LeftButton);
        for (int id : kCoilResults)
            QVERIFY(!LooksDimmed(id));
        for (int id : kLowResults)
            QVERIFY(LooksDimmed(id));
        for (int id : kHighResults)
            QVERIFY(LooksDimmed(id));
        QVERIFY(dlg->Control(IDC_QMIN)->toolTip().contains(QStringLiteral("Calcola Frequenza Minima")));

        // The stale description is built again in the face's new language, and it now names only
        // the one button still needed.
        dlg->OnCommand(ID_LANG_ENGLISH);
        QCOMPARE(dlg->Control(IDC_QMIN)->accessibleDescription(),
                 QStringLiteral("Computed from earlier values. To compute it again, press "
                                "\"Calculate Lowest Frequency\"."));

        QTest::mouseClick(dlg->Control(IDC_CALC_FMIN), Qt::LeftButton);
        for (int id : kLowResults)
            QVERIFY(!LooksDimmed(id));
        for (int id : kHighResults)
            QVERIFY(LooksDimmed(id));
        // Once a result is fresh, its tooltip is empty.
        QVERIFY(dlg->Control(IDC_QMIN)->toolTip().isEmpty());
    }

    // Saves the computed example and then changes the highest capacitance to 300, which makes the
    // real lowest frequency stale. Loading the saved report brings back the example's 360 and
    // leaves no field dimmed.
    void theReportReadersResetClearsTheState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("loop.txt"));
        ComputeExample();
        dlg->SaveReport(path);
        // Any message that saving may show is cleared here, so the later check counts only
        // messages from loading.
        platform.messages.clear();
        TypeInto(IDC_CMAX, QStringLiteral("300"));
        QVERIFY(LooksDimmed(IDC_FMIN_REAL));
        dlg->LoadReport(path);
        QVERIFY(platform.messages.empty());
        for (const FieldInfo &field : kFields)
            QVERIFY2(!LooksDimmed(field.id), field.name);
        QCOMPARE(Text(IDC_CMAX), QStringLiteral("360"));
    }

    void linkedFieldsStillFollowEachOther()
    {
        ComputeExample();
        // Typing a frequency updates its wavelength and Q at once, with no button press. Those
        // updated values, and the real frequency, count as the user's, not as stale.
        TypeInto(IDC_FMIN, QStringLiteral("1000"));
        QCOMPARE(Text(IDC_WLMIN), QStringLiteral("299.793"));
        QCOMPARE(Text(IDC_QMIN), QStringLiteral("374.731"));
        // The typed frequency and its followers are the user's, not stale.
        for (int id : {IDC_FMIN, IDC_WLMIN, IDC_QMIN, IDC_FMIN_REAL})
            QVERIFY(!LooksDimmed(id));
    }

    // ---- copy and shortcuts ----

    void aResultCanBeSelectedAndCopied()
    {
        ComputeExample();
        // Only this field is cast to a label here, since a result is shown as a selectable QLabel
        // and not as an edit.
        auto *length = qobject_cast<QLabel *>(dlg->Control(IDC_WIRE_LENGTH));
        QVERIFY(length->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The double click lands 8 px from the left edge at half the height, on the number's text,
        // so it selects part of the number.
        QTest::mouseDClick(length, Qt::LeftButton, {}, QPoint(8, length->height() / 2));
        QVERIFY(length->hasSelectedText());
        // A double click selects only a word. Widening the selection to the whole text makes
        // Ctrl+C copy the full "21.280" to the real application clipboard, not to the platform's.
        length->setSelection(0, int(length->text().size()));
        QTest::keyClick(length, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("21.280"));
    }

    // The right button fills the example even when it is pressed on a result label, which could
    // otherwise take the click for text selection. Turns 7 and lowest capacitance 10 are example
    // values.
    void theRightButtonOnAResultStillFillsTheExample()
    {
        QWidget *result = dlg->Control(IDC_WINDING_CAP);
        QTest::mouseClick(result, Qt::RightButton, {}, QPoint(3, 3));
        QCOMPARE(Text(IDC_TURNS), QStringLiteral("7"));
        QCOMPARE(Text(IDC_CMIN), QStringLiteral("10"));
    }

    void ctrlShiftCCopiesTheWholeReport()
    {
        ComputeExample();
        QTest::keyClick(Edit(IDC_TURNS), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(platform.clipboard, QString::fromStdString(dlg->BuildReport()));
        QVERIFY(platform.clipboard.contains(QStringLiteral("Capacità")));
        dlg->OnCommand(ID_LANG_ENGLISH);
        QTest::keyClick(Edit(IDC_TURNS), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(platform.clipboard, QString::fromStdString(dlg->BuildReport()));
        QVERIFY(platform.clipboard.contains(QStringLiteral("Highest capacitance")));
        QVERIFY(!platform.clipboard.contains(QLatin1Char('\r')));
    }

    void controlKeysRunTheFileCommands()
    {
        // The fixture is new for each test, so each key adds exactly one recorded dialog. Ctrl+O
        // opens a file dialog that is not a save dialog, Ctrl+S opens one that is, Ctrl+P opens
        // one print dialog and Ctrl+Q hides the main dialog.
        QTest::keyClick(Edit(IDC_EDGE), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(platform.fileDialogs.size(), size_t(1));
        QVERIFY(!platform.fileDialogs.back().save);
        QTest::keyClick(Edit(IDC_EDGE), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(platform.fileDialogs.size(), size_t(2));
        QVERIFY(platform.fileDialogs.back().save);
        QTest::keyClick(Edit(IDC_EDGE), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(platform.printDialogs, 1);
        // The menu items keep their texts: the keys are the dialog's.
        QCOMPARE(dlg->MenuAction(ID_FILE_OPEN)->text(), QStringLiteral("Apri..."));
        QVERIFY(dlg->MenuAction(ID_FILE_OPEN)->shortcut().isEmpty());
        QTest::keyClick(Edit(IDC_EDGE), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!dlg->isVisible());
    }

    void controlKeysWorkInTheOtherWindowsToo_data()
    {
        QTest::addColumn<int>("command");
        // Each row opens one of the other windows by its menu command. The keys must then work
        // with that window active.
        QTest::newRow("graph") << int(ID_VIEW_GRAPH);
        QTest::newRow("refined estimates") << int(ID_VIEW_REFINED);
    }

    void controlKeysWorkInTheOtherWindowsToo()
    {
        QFETCH(int, command);
        dlg->OnCommand(command);
        // Starts from any top-level window and then keeps the last visible one that is not the
        // dialog, a menu or a tooltip. The QVERIFY below fails if no such window was found.
        QWidget *window = QApplication::topLevelWidgets().first();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != dlg.get() && w->isVisible() && w->isWindow() && !w->inherits("QMenu") &&
                w->windowType() != Qt::ToolTip)
                window = w;
        QVERIFY(window != dlg.get());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A window with no focused child gets the keys itself.
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(platform.fileDialogs.size(), size_t(1));
        QVERIFY(!platform.fileDialogs.back().save);
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(platform.fileDialogs.size(), size_t(2));
        QVERIFY(platform.fileDialogs.back().save);
        QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(platform.printDialogs, 1);
        QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!dlg->isVisible());
    }

    // ---- screen readers (in process; scripts/e2e.sh asks the real bus) ----

    void everyFieldIsNamedByGroupCaptionAndUnit_data()
    {
        // Language 0 is Italian and 1 is English. Each name is made of the group caption, the
        // field caption and the unit in brackets, joined by ", ".
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        const struct {
            int id;
            const char *italian;
            const char *english;
        } rows[] = {
            {IDC_TURNS, "Telaio, Numero spire", "Frame, Number of turns"},
            {IDC_EDGE, "Telaio, Lato telaio [cm]", "Frame, Edge length [cm]"},
            {IDC_SPACING, "Telaio, Distanza spire centro-centro [mm]", "Frame, Turns spacing [mm]"},
            {IDC_WIRE_DIAMETER, "Telaio, Diametro filo [mm]", "Frame, Wire diameter [mm]"},
            {IDC_WIRE_LENGTH, "Telaio, Filo occorrente [m]", "Frame, Wire length required [m]"},
            {IDC_WINDING_WIDTH, "Telaio, Ampiezza avvolgimento [cm]", "Frame, Loop width [cm]"},
            {IDC_WINDING_RES, "Telaio, Resistenza avvolgimento [Ohm]", "Frame, Loop resistance [Ohm]"},
            {IDC_WINDING_CAP, "Telaio, Capacità avvolgimento [pF]", "Frame, Loop capacitance [pF]"},
            {IDC_INDUCTANCE, "Telaio, Induttanza L [µH]", "Frame, Inductance [µH]"},
            {IDC_CMAX, "Frequenza minima, Capacità max [pF]", "Lowest frequency, Hi capacitance [pF]"},
            {IDC_FMIN, "Frequenza minima, Frequenza, dato teorico [kHz]",
             "Lowest frequency, Frequency, theoretical [kHz]"},
            {IDC_WLMIN, "Frequenza minima, Lung. d'onda, dato teorico [m]",
             "Lowest frequency, Wave length, theoretical [m]"},
            {IDC_QMIN, "Frequenza minima, Fattore di merito Q, dato teorico",
             "Lowest frequency, Q factor, theoretical"},
            {IDC_FMIN_REAL, "Frequenza minima, Frequenza, dato reale [kHz]", "Lowest frequency, Frequency, real [kHz]"},
            {IDC_WLMIN_REAL, "Frequenza minima, Lung. d'onda, dato reale [m]", "Lowest frequency, Wave length, real [m]"},
            {IDC_QMIN_REAL, "Frequenza minima, Fattore di merito Q, dato reale", "Lowest frequency, Q factor, real"},
            {IDC_CMAX_TOTAL, "Frequenza minima, Capacità max, dato reale [pF]",
             "Lowest frequency, Hi capacitance, real [pF]"},
            {IDC_CMIN, "Frequenza massima, Capacità min [pF]", "Highest frequency, Lo capacitance [pF]"},
            {IDC_FMAX, "Frequenza massima, Frequenza, dato teorico [kHz]",
             "Highest frequency, Frequency, theoretical [kHz]"},
            {IDC_WLMAX, "Frequenza massima, Lung. d'onda, dato teorico [m]",
             "Highest frequency, Wave length, theoretical [m]"},
            {IDC_QMAX, "Frequenza massima, Fattore di merito Q, dato teorico",
             "Highest frequency, Q factor, theoretical"},
            {IDC_FMAX_REAL, "Frequenza massima, Frequenza, dato reale [kHz]",
             "Highest frequency, Frequency, real [kHz]"},
            {IDC_WLMAX_REAL, "Frequenza massima, Lung. d'onda, dato reale [m]",
             "Highest frequency, Wave length, real [m]"},
            {IDC_QMAX_REAL, "Frequenza massima, Fattore di merito Q, dato reale", "Highest frequency, Q factor, real"},
            {IDC_CMIN_TOTAL, "Frequenza massima, Capacità min, dato reale [pF]",
             "Highest frequency, Lo capacitance, real [pF]"},
        };
        // Stops the build if a row is added or removed without the count being updated, so the
        // table keeps exactly one row per field.
        static_assert(sizeof rows / sizeof rows[0] == 25);
        for (const auto &row : rows) {
            // The row tag holds the field's id and the language, so each of the 50 rows has its
            // own name.
            QTest::addRow("%d it", row.id) << 0 << row.id << QString::fromUtf8(row.italian);
            QTest::addRow("%d en", row.id) << 1 << row.id << QString::fromUtf8(row.english);
        }
    }

    void everyFieldIsNamedByGroupCaptionAndUnit()
    {
        QFETCH(int, language);
        QFETCH(int, field);
        QFETCH(QString, name);
        // Named anew by a switch, back and forth.
        dlg->OnCommand(language == 0 ? ID_LANG_ENGLISH : ID_LANG_ITALIAN);
        dlg->OnCommand(language == 0 ? ID_LANG_ITALIAN : ID_LANG_ENGLISH);
        ComputeExample();
        QAccessibleInterface *iface = Accessible(dlg->Control(field));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // Every field, result labels included, must report itself as editable text. readOnly must
        // be set exactly for those that are not line edits.
        QCOMPARE(iface->role(), QAccessible::EditableText);
        // The number is the field's text, not its name; a field never shown
        // tells none.
        QVERIFY(iface->textInterface());
        // Reads the whole text through the text interface. A hidden field must give an empty
        // string, while every other field gives its form text.
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                 dlg->Control(field)->isHidden() ? QString() : Text(field));
        QCOMPARE(iface->state().readOnly, Edit(field) == nullptr);
    }

    void buttonsAndGroupsHaveNames()
    {
        for (int id : {IDC_CALC_INDUCTANCE, IDC_CALC_FMIN, IDC_CALC_FMAX, IDC_FL_TO_CMAX, IDC_FL_TO_CMIN, IDC_FC_TO_L,
                       IDC_GROUP_FRAME, IDC_GROUP_FMIN, IDC_GROUP_FMAX})
            QVERIFY2(!Accessible(dlg->Control(id))->text(QAccessible::Name).isEmpty(), qPrintable(QString::number(id)));
        QCOMPARE(Accessible(dlg->Control(IDC_FL_TO_CMAX))->text(QAccessible::Name),
                 QStringLiteral("Capacità max dalla frequenza minima (FL -->)"));
        dlg->OnCommand(ID_LANG_ENGLISH);
        QCOMPARE(Accessible(dlg->Control(IDC_GROUP_FMAX))->text(QAccessible::Name),
                 QStringLiteral("Highest frequency"));
        QCOMPARE(Accessible(dlg->Control(IDC_CALC_FMIN))->text(QAccessible::Name),
                 QStringLiteral("Calculate Lowest Frequency"));
        QCOMPARE(Accessible(dlg->Control(IDC_FC_TO_L))->text(QAccessible::Name),
                 QStringLiteral("Inductance from the lowest frequency and the hi capacitance (FCmax -->)"));
        // The captions themselves stay.
        QCOMPARE(qobject_cast<QPushButton *>(dlg->Control(IDC_FL_TO_CMAX))->text(), QStringLiteral("FL  -->"));
    }

    void theTreeReadsAsTheEyeDoes()
    {
        // The parent of the turns field's interface is the one whose children are listed. Their
        // order is the order in which a screen reader walks them.
        QAccessibleInterface *client = Accessible(dlg->Control(IDC_TURNS))->parent();
        std::vector<QObject *> order;
        for (int i = 0; i < client->childCount(); ++i)
            order.push_back(client->child(i)->object());
        const auto at = [&](int id) {
            // A control that is not found gives order.size(), so it counts as last in the list and
            // does not fail by itself.
            return std::find(order.begin(), order.end(), dlg->Control(id)) - order.begin();
        };
        // Each group, then its captions and fields top to bottom, left to
        // right within a row.
        const int frame[] = {IDC_GROUP_FRAME,      IDC_LABEL_TURNS,     IDC_TURNS,     IDC_LABEL_EDGE,
                             IDC_EDGE,             IDC_LABEL_WINDING_RES, IDC_WINDING_RES, IDC_GROUP_FMIN,
                             IDC_LABEL_CMAX,       IDC_CMAX,            IDC_LABEL_FMIN, IDC_FMIN,
                             IDC_FMIN_REAL,        IDC_GROUP_FMAX,      IDC_LABEL_CMIN, IDC_CMIN};
        // Each control in the frame list must come strictly after the one before it.
        for (std::size_t i = 1; i < std::size(frame); ++i)
            QVERIFY2(at(frame[i - 1]) < at(frame[i]), qPrintable(QString::number(frame[i])));
        // The frames still lie under what they hold.
        QVERIFY(dlg->Control(IDC_TURNS)->isVisible());
        QWidget *turns = dlg->Control(IDC_TURNS);
        // Adding the position of the field's parent maps its centre into the dialog's coordinates.
        // The widget hit there must be the field itself, so no group box lies over it.
        QCOMPARE(dlg->childAt(turns->geometry().center() + turns->parentWidget()->pos()), turns);
    }

    void captionsLabelTheirFields()
    {
        for (const FieldInfo &field : kFields) {
            QWidget *widget = dlg->Control(field.id);
            // Fields that are absent or hidden, such as the two totals, have no caption to check.
            if (!widget || widget->isHidden())
                continue;
            // Qt's relations name what the other object is to this one.
            const auto labelledBy = Accessible(widget)->relations(QAccessible::Label);
            const bool edit = Edit(field.id) != nullptr;
            // Only a label with no Label relation is skipped. An edit with no caption fails the
            // size check that follows.
            if (!edit && labelledBy.isEmpty())
                continue; // the second field of a row: its caption labels the first
            QVERIFY2(labelledBy.size() == 1, qPrintable(QString::number(field.id)));
            QAccessibleInterface *caption = labelledBy.first().first;
            QCOMPARE(caption->role(), QAccessible::StaticText);
            const auto labelFor = caption->relations(QAccessible::Labelled);
            // The relation must hold both ways: the caption names only this widget as the one it
            // labels.
            QVERIFY(labelFor.size() == 1 && labelFor.first().first->object() == widget);
        }
        // Two fixed pairs are checked, so a caption that is swapped with another still fails even
        // when both relations are single and mutual.
        QCOMPARE(Accessible(Edit(IDC_TURNS))->relations(QAccessible::Label).first().first->object(),
                 dlg->Control(IDC_LABEL_TURNS));
        QCOMPARE(Accessible(dlg->Control(IDC_FMIN))->relations(QAccessible::Label).first().first->object(),
                 dlg->Control(IDC_LABEL_FMIN));
    }

    void neverShownFieldsAreInvisibleAndValueless()
    {
        ComputeExample();
        // The two totals hold computed text in the form but are never shown. A screen reader must
        // find them invisible, with no value and a text interface that holds zero characters, even
        // when asked for the first ten.
        for (int id : {IDC_CMAX_TOTAL, IDC_CMIN_TOTAL}) {
            QVERIFY(!Text(id).isEmpty());
            QAccessibleInterface *field = Accessible(dlg->Control(id));
            QVERIFY(field->state().invisible);
            QCOMPARE(field->text(QAccessible::Value), QString());
            QVERIFY(field->textInterface());
            QCOMPARE(field->textInterface()->characterCount(), 0);
            QCOMPARE(field->textInterface()->text(0, 10), QString());
        }
        // A shown field's value is its form text.
        QCOMPARE(Accessible(dlg->Control(IDC_FMIN))->text(QAccessible::Value), Text(IDC_FMIN));
    }

    void noNameHoldsATabAndTheHelpItemHasItsKey()
    {
        QStringList tabbed;
        QString helpKey;
        // The walk is a std::function so the lambda can call itself. The depth limit of 12 keeps a
        // cycle in the tree from recursing forever.
        std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node, int depth) {
            if (!node || depth > 12)
                return;
            const QString name = node->text(QAccessible::Name);
            // A tab in a name is the key suffix of a menu text, which a screen reader would read
            // aloud as part of the name.
            if (name.contains(QLatin1Char('\t')))
                tabbed << name;
            if (name == QStringLiteral("Aiuto..."))
                helpKey = node->text(QAccessible::Accelerator);
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(Accessible(dlg.get()), 0);
        // Each menu of the menu bar is walked from its own root as well as from the dialog.
        for (QAction *top : dlg->MenuBar()->actions())
            walk(Accessible(top->menu()), 0);
        QVERIFY2(tabbed.isEmpty(), qPrintable(tabbed.join(QLatin1Char('|'))));
        // The help item must give F1 as its accelerator even though its name holds no tab.
        QCOMPARE(helpKey, QStringLiteral("F1"));
        // The menu still shows the key where it did.
        QCOMPARE(dlg->MenuAction(ID_APP_HELP)->shortcut(), QKeySequence(Qt::Key_F1));
    }

    void theAboutBoxLinkIsALinkNamedByItsAddress()
    {
        bool checked = false;
        // The hook receives each modal dialog from the fake platform, and the checks run inside
        // it. The checked flag then shows that the about box really came through the hook.
        platform.onModal = [&](QDialog &dialog) {
            auto &about = dynamic_cast<CAboutDlg &>(dialog);
            about.show();
            QAccessibleInterface *link = Accessible(about.WebLink());
            QCOMPARE(link->role(), QAccessible::Link);
            QCOMPARE(link->text(QAccessible::Name), QString::fromUtf8(CAboutDlg::kWebAddress));
            QVERIFY(link->actionInterface());
            // Pressing the link through the accessibility action must open exactly the one
            // address.
            link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCOMPARE(platform.opened, QStringList{QString::fromUtf8(CAboutDlg::kWebAddress)});
            auto *product = about.findChild<QLabel *>(QStringLiteral("product"));
            QVERIFY(product);
            // The version of the build and its year, two spaces around each "-".
            const QRegularExpression line(QStringLiteral("^Quadrix  -  %1  -  20[0-9][0-9]$")
                                              .arg(QRegularExpression::escape(QStringLiteral(QUADRIX_VERSION))));
            QVERIFY2(line.match(product->text()).hasMatch(), qPrintable(product->text()));
            checked = true;
        };
        dlg->OnCommand(ID_APP_ABOUT);
        QVERIFY(checked);
    }

    void theAboutBoxLinkIsReachedByTabAndOpenedByEnter()
    {
        bool checked = false;
        platform.onModal = [&](QDialog &dialog) {
            auto &about = dynamic_cast<CAboutDlg &>(dialog);
            about.show();
            QVERIFY(QTest::qWaitForWindowActive(&about));
            // Focus starts on OK, and Tab moves it to the link.
            QCOMPARE(about.focusWidget(), static_cast<QWidget *>(about.OkButton()));
            QTest::keyClick(about.focusWidget(), Qt::Key_Tab);
            QCOMPARE(about.focusWidget(), static_cast<QWidget *>(about.WebLink()));
            QVERIFY(Accessible(about.WebLink())->state().focusable);
            // Enter opens the link, not the default button.
            QTest::keyClick(about.WebLink(), Qt::Key_Return);
            QCOMPARE(platform.opened, QStringList{QString::fromUtf8(CAboutDlg::kWebAddress)});
            QVERIFY(about.isVisible());
            // The dialog's result is still 0 after Return, so it was not accepted; Return reached
            // the link and not the default button.
            QCOMPARE(about.result(), 0);
            // A desktop that cannot open it: the address goes to the clipboard.
            platform.shellOpenSucceeds = false;
            QTest::keyClick(about.WebLink(), Qt::Key_Enter);
            QCOMPARE(platform.clipboard, QString::fromUtf8(CAboutDlg::kWebAddress));
            QTest::keyClick(about.WebLink(), Qt::Key_Tab);
            QCOMPARE(about.focusWidget(), static_cast<QWidget *>(about.OkButton()));

            // The box and its pictures are named.
            QCOMPARE(Accessible(&about)->text(QAccessible::Name), QStringLiteral("Informazioni su Quadrix"));
            // The two pictures are found by object name, and each must carry an accessible name.
            for (const char *picture : {"IDR_MAINFRAME", "IDI_WEB"})
                QVERIFY2(!Accessible(about.findChild<QLabel *>(QString::fromLatin1(picture)))
                              ->text(QAccessible::Name)
                              .isEmpty(),
                         picture);
            checked = true;
        };
        dlg->OnCommand(ID_APP_ABOUT);
        QVERIFY(checked);
    }

    // ---- Qt's own texts ----

    void qtsOwnTextsSpeakTheFacesLanguage()
    {
        const QString copy = QStringLiteral("&Copy");
        // The face starts in Italian, so Qt's own "&Copy" of a line edit must already come back
        // translated. If it does not, the Qt translation file was not loaded and the rest of the
        // test would prove nothing.
        QVERIFY2(QCoreApplication::translate("QLineEdit", "&Copy") != copy,
                 "Qt's Italian translation (qtbase_it.qm, scripts/deps.sh) is not loaded");
        // English removes Qt's Italian translation, and Italian installs it again.
        dlg->OnCommand(ID_LANG_ENGLISH);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), copy);
        dlg->OnCommand(ID_LANG_ITALIAN);
        QVERIFY(QCoreApplication::translate("QLineEdit", "&Copy") != copy);
    }

    // ---- group boxes ----

    void groupBoxFramesRunThroughTheirTitles()
    {
        for (int id : {IDC_GROUP_FRAME, IDC_GROUP_FMIN, IDC_GROUP_FMAX}) {
            auto *group = dynamic_cast<CGroupBox *>(dlg->Control(id));
            QVERIFY(group);
            const QFontMetrics metrics(group->font());
            // The frame's top lies at half the height of the title font, so the line runs through
            // the middle of the title and not along its top.
            QCOMPARE(group->FrameTop(), metrics.height() / 2);
            // The frame's top lies above the first row of controls of the box.
            QVERIFY(group->y() + group->FrameTop() < dlg->Control(id == IDC_GROUP_FRAME ? IDC_TURNS
                                                                      : id == IDC_GROUP_FMIN ? IDC_CMAX
                                                                                             : IDC_CMIN)
                                                         ->y());
            const QImage image = group->grab().toImage();
            // The line itself: dark at the frame's top, right of the title.
            const QColor dark = group->palette().color(QPalette::Dark);
            // The column 10 px from the right edge lies past the title text, where the frame line
            // is drawn on its own.
            const int x = group->width() - 10;
            // rgb() gives the colour as opaque, so the comparison ignores alpha. The pixel 4 px
            // lower must differ, which shows the line is thin and not a filled band.
            QCOMPARE(image.pixelColor(x, group->FrameTop()).rgb(), dark.rgb());
            QVERIFY(image.pixelColor(x, group->FrameTop() + 4).rgb() != dark.rgb());
        }
    }
};

// Builds the application and runs every private slot as a test, with each _data slot supplying the
// rows of the slot with the same name.
QTEST_MAIN(FaceTest)
#include "face_test.moc"
