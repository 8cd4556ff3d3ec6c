// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog driven as a user drives it: clicks, keys and menu commands.
#include "calc/fields.h"
#include "support/dialogfixture.h"
#include "res/maintemplate.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <clocale>
#include <memory>

using namespace quadrix;

// The tests act on the fixture's dlg; Qt Test calls init before and cleanup after every test
// function, so each test runs between one Start and one End.
class MainDialogTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // Reads the value from the dialog's form as text rather than from the widget, so it shows what
    // typing or a calculation stored.
    QString Field(int id) const { return QString::fromStdString(dlg->Form().GetText(id)); }
    // Only labels, push buttons and group boxes have a caption here; any other widget, or a null
    // control, gives an empty string, since qobject_cast of a null pointer yields null.
    QString Caption(int id) const
    {
        QWidget *w = dlg->Control(id);
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        if (auto *button = qobject_cast<QPushButton *>(w))
            return button->text();
        if (auto *group = qobject_cast<QGroupBox *>(w))
            return group->title();
        return {};
    }
    // Null when the id names anything but a line edit, so callers pass only edit-field ids.
    QLineEdit *Edit(int id) const { return qobject_cast<QLineEdit *>(dlg->Control(id)); }
    void Click(int id) { QTest::mouseClick(dlg->Control(id), Qt::LeftButton); }
    // The default point (2,2) lies just inside the control's top-left corner; a test passes
    // another point to reach an empty spot inside a large control such as a group box.
    void RightClick(int id, QPoint at = QPoint(2, 2)) { QTest::mouseClick(dlg->Control(id), Qt::RightButton, {}, at); }
    // Flattens the menu bar into one list: each top-level title followed by its items, a separator
    // as "-", and a shortcut appended after a tab in PortableText form, so the help item reads
    // "Aiuto...\tF1" whatever the platform calls the key.
    QStringList MenuTexts() const
    {
        QStringList texts;
        for (QAction *top : dlg->MenuBar()->actions()) {
            texts << top->text();
            for (QAction *item : top->menu()->actions())
                texts << (item->isSeparator()         ? QStringLiteral("-")
                          : item->shortcut().isEmpty() ? item->text()
                                                       : item->text() + QLatin1Char('\t') +
                                                             item->shortcut().toString(QKeySequence::PortableText));
        }
        return texts;
    }

private Q_SLOTS:
    void init() { Start(); }

    void cleanup() { End(); }

    // At startup the inductance button is the default one, which is why Return in an edit field
    // runs that calculation in a later test.
    void startsEmptyItalianFocusedOnTurns()
    {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Trevalis Quadrix - Calcolo Antenne a Telaio"));
        // QVERIFY2 names the field on failure, telling which entry of kFields was not empty.
        for (const FieldInfo &field : kFields)
            QVERIFY2(Field(field.id).isEmpty(), field.name);
        QCOMPARE(QApplication::focusWidget(), dlg->Control(IDC_TURNS));
        // Startup captions are compared exactly; after an explicit Italian command the same
        // controls read "Numero spire" and "Lung. d'onda", so that command does not restore the
        // startup text.
        QCOMPARE(Caption(IDC_LABEL_TURNS), QStringLiteral("Numero Spire"));
        QCOMPARE(Caption(IDC_GROUP_FMIN), QStringLiteral("Frequenza Minima"));
        QCOMPARE(Caption(IDC_LABEL_WLMAX), QStringLiteral("Lung. d' onda  [m]"));
        QCOMPARE(Caption(IDC_LABEL_INDUCTANCE), QString::fromUtf8("Induttanza  L  [µH]"));
        QCOMPARE(Caption(IDC_FC_TO_L), QStringLiteral("FCmax  -->"));
        QVERIFY(qobject_cast<QPushButton *>(dlg->Control(IDC_CALC_INDUCTANCE))->isDefault());
        QVERIFY(!dlg->Control(IDC_CMAX_TOTAL)->isVisible());
        QCOMPARE(MenuTexts(), QStringList({"&File", "Apri...", "Salva...", "Stampa...", "-", "Esci", "Visualizza",
                                           "Grafico", "Stime raffinate", "Progetto da banda...", "Calcolatrice", "-",
                                           "Italiano", "English", "?", "Aiuto...\tF1", "-", "Informazioni..."}));
    }

    // Making the dialog leaves the application's default font as it was,
    // for the windows made later; a default that is the desktop's still
    // follows the desktop on a theme change, one the program chose stays.
    void makingTheDialogLeavesTheDefaultFont()
    {
        // The application font must still be the desktop's general font once the fixture has made
        // the dialog, and a new line edit must inherit it.
        const QFont desktops = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        QCOMPARE(QGuiApplication::font(), desktops);
        QCOMPARE(QLineEdit().font(), desktops);
        // The controls share the dialog's own font, which the dialog therefore sets on itself
        // rather than on the application.
        QCOMPARE(dlg->Control(IDC_TURNS)->font(), dlg->font());
        QEvent themeChange(QEvent::ThemeChange);
        QApplication::sendEvent(dlg.get(), &themeChange);
        QCOMPARE(QGuiApplication::font(), desktops);

        // A font the program sets before making a second dialog must survive its construction and
        // a theme change, and a label made after that dialog is gone still gets it.
        const QFont chosen(QStringLiteral("DejaVu Serif"), 14);
        QGuiApplication::setFont(chosen);
        {
            CQuadrixDlg another(platform);
            QCOMPARE(QGuiApplication::font(), chosen);
            QCOMPARE(another.Control(IDC_TURNS)->font(), another.font());
            QApplication::sendEvent(&another, &themeChange);
            QCOMPARE(QGuiApplication::font(), chosen);
        }
        QCOMPARE(QLabel().font(), chosen);
        // Puts back the desktop font so the tests that follow start from it.
        QGuiApplication::setFont(desktops);
    }

    void layoutFollowsTheTemplateInDialogUnits()
    {
        // Equal minimum and maximum sizes, together with no maximize button, keep the dialog at
        // one size.
        QCOMPARE(dlg->minimumSize(), dlg->maximumSize());
        QVERIFY(!(dlg->windowFlags() & Qt::WindowMaximizeButtonHint));
        QWidget *client = dlg->Control(IDC_TURNS)->parentWidget();
        // The controls' parent widget is 382 by 225 dialog units; each control of kMainTemplate
        // sits at its template rectangle, with x and width converted horizontally and y and height
        // vertically.
        QCOMPARE(client->width(), dlg->DluToPixelsX(382));
        QCOMPARE(client->height(), dlg->DluToPixelsY(225));
        for (const ControlTemplate &t : kMainTemplate) {
            const QRect expected(dlg->DluToPixelsX(t.x), dlg->DluToPixelsY(t.y), dlg->DluToPixelsX(t.width),
                                 dlg->DluToPixelsY(t.height));
            QCOMPARE(dlg->Control(t.id)->geometry(), expected);
        }
        // The dialog is centred on its screen.
        const QRect screen = dlg->screen()->availableGeometry();
        // One pixel of slack each way, as halving an odd difference between frame and screen
        // rounds.
        QVERIFY(qAbs(dlg->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(dlg->frameGeometry().center().y() - screen.center().y()) <= 1);
        // Tab order is template order among the tab stops.
        QWidget *w = dlg->Control(IDC_TURNS);
        // Starting from the turns field, the focus chain must list these controls one after
        // another; each control's objectName is its id in decimal, which is how the check tells
        // them apart.
        const int order[] = {IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CALC_INDUCTANCE, IDC_INDUCTANCE,
                             IDC_CMAX, IDC_CALC_FMIN, IDC_FMIN, IDC_WLMIN, IDC_CMIN, IDC_CALC_FMAX, IDC_FMAX,
                             IDC_WLMAX, IDC_FL_TO_CMIN, IDC_FL_TO_CMAX, IDC_FC_TO_L};
        for (int id : order) {
            w = w->nextInFocusChain();
            QCOMPARE(w->objectName(), QString::number(id));
        }
    }

    // A right click on a label counts as the dialog surface and fills the example inputs as plain
    // text, with no three-decimal formatting; inductance stays empty until it is calculated.
    void rightClickOnTheSurfaceFillsTheExample()
    {
        RightClick(IDC_LABEL_SPACING);
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("7"));
        QCOMPARE(Field(IDC_EDGE), QStringLiteral("76"));
        QCOMPARE(Field(IDC_SPACING), QStringLiteral("5"));
        QCOMPARE(Field(IDC_WIRE_DIAMETER), QStringLiteral("0.5"));
        QCOMPARE(Field(IDC_CMAX), QStringLiteral("360"));
        QCOMPARE(Field(IDC_CMIN), QStringLiteral("10"));
        QVERIFY(Field(IDC_INDUCTANCE).isEmpty());
    }

    void rightClickOnEditOrButtonFillsNothing()
    {
        RightClick(IDC_EDGE);
        RightClick(IDC_CALC_FMIN);
        QVERIFY(Field(IDC_TURNS).isEmpty());
        // On a result field and a group box's empty area it does.
        RightClick(IDC_GROUP_FRAME, QPoint(4, 200));
        QCOMPARE(Field(IDC_TURNS), QStringLiteral("7"));
    }

    void exampleValuesThroughClicksAndKeys()
    {
        RightClick(IDC_LABEL_TURNS);
        QTest::mouseClick(Edit(IDC_EDGE), Qt::LeftButton);
        // Return in the edge field triggers the default inductance button; results are written
        // with three decimals.
        QTest::keyClick(Edit(IDC_EDGE), Qt::Key_Return);
        QCOMPARE(Field(IDC_INDUCTANCE), QStringLiteral("114.390"));
        QCOMPARE(Field(IDC_WIRE_LENGTH), QStringLiteral("21.280"));
        QCOMPARE(Field(IDC_WINDING_WIDTH), QStringLiteral("3.000"));
        QCOMPARE(Field(IDC_WINDING_CAP), QStringLiteral("122.241"));
        QCOMPARE(Field(IDC_WINDING_RES), QStringLiteral("1.918"));

        QTest::mouseClick(Edit(IDC_FMIN), Qt::LeftButton); // the focus is in a linked field
        // The ideal frequency is 1/(2π√(LC)) in kHz: 114.390 µH with 360 pF gives 784.287. The
        // total 482.241 is Cmax 360 plus the winding capacitance 122.241, and the _REAL values use
        // that total.
        Click(IDC_CALC_FMIN);
        QCOMPARE(Field(IDC_FMIN), QStringLiteral("784.287"));
        QCOMPARE(Field(IDC_FMIN_REAL), QStringLiteral("677.632"));
        QCOMPARE(Field(IDC_WLMIN), QStringLiteral("382.249"));
        QCOMPARE(Field(IDC_WLMIN_REAL), QStringLiteral("442.412"));
        QCOMPARE(Field(IDC_QMIN), QStringLiteral("293.896"));
        QCOMPARE(Field(IDC_QMIN_REAL), QStringLiteral("253.930"));
        QCOMPARE(Field(IDC_CMAX_TOTAL), QStringLiteral("482.241"));
        QVERIFY(Field(IDC_FMAX).isEmpty());

        // Fmax is 6 times Fmin, since √(360/10) = 6; the real values differ by √(482.241/132.241)
        // ≈ 1.9096 instead. Q grows with frequency at about 0.3747 per kHz, so 4705.720 gives
        // 1763.378.
        Click(IDC_CALC_FMAX);
        QCOMPARE(Field(IDC_FMAX), QStringLiteral("4705.720"));
        QCOMPARE(Field(IDC_FMAX_REAL), QStringLiteral("1294.026"));
        QCOMPARE(Field(IDC_WLMAX), QStringLiteral("63.708"));
        QCOMPARE(Field(IDC_WLMAX_REAL), QStringLiteral("231.674"));
        QCOMPARE(Field(IDC_QMAX), QStringLiteral("1763.378"));
        QCOMPARE(Field(IDC_QMAX_REAL), QStringLiteral("484.911"));
        QCOMPARE(Field(IDC_CMIN_TOTAL), QStringLiteral("132.241"));
    }

    void arrowButtonsWorkBackwards()
    {
        RightClick(IDC_LABEL_TURNS);
        Click(IDC_CALC_INDUCTANCE);
        Click(IDC_CALC_FMIN);
        Edit(IDC_CMAX)->clear();
        // Each arrow button solves for the field it points to from the other two: with L and Fmin
        // it gives Cmax back as 360.000, and with Fmin and Cmax it gives L back.
        Click(IDC_FL_TO_CMAX);
        QCOMPARE(Field(IDC_CMAX), QStringLiteral("360.000"));
        Edit(IDC_INDUCTANCE)->clear();
        Click(IDC_FC_TO_L);
        QCOMPARE(Field(IDC_INDUCTANCE), QStringLiteral("114.390"));
        QTest::mouseClick(Edit(IDC_FMAX), Qt::LeftButton);
        Edit(IDC_FMAX)->selectAll();
        QTest::keyClicks(Edit(IDC_FMAX), QStringLiteral("1000"));
        Click(IDC_FL_TO_CMIN);
        // With Fmax typed as 1000, Cmin is 360 × (784.287 / 1000)² ≈ 221.438.
        QCOMPARE(Field(IDC_CMIN), QStringLiteral("221.438"));
        // A failing guard clears the one target.
        Edit(IDC_FMAX)->clear();
        Click(IDC_FL_TO_CMIN);
        QVERIFY(Field(IDC_CMIN).isEmpty());
    }

    void typingLinkedFieldsFollowEachOther()
    {
        RightClick(IDC_LABEL_TURNS);
        Click(IDC_CALC_INDUCTANCE);
        QTest::mouseClick(Edit(IDC_FMIN), Qt::LeftButton);
        // Typing alone updates the linked fields, with no button pressed; frequency times
        // wavelength stays near 299 793, e.g. 1000 gives 299.793 m.
        QTest::keyClicks(Edit(IDC_FMIN), QStringLiteral("1000"));
        QCOMPARE(Field(IDC_WLMIN), QStringLiteral("299.793"));
        QCOMPARE(Field(IDC_QMIN), QStringLiteral("374.731"));
        QTest::mouseClick(Edit(IDC_WLMIN), Qt::LeftButton);
        Edit(IDC_WLMIN)->selectAll();
        QTest::keyClicks(Edit(IDC_WLMIN), QStringLiteral("300"));
        QCOMPARE(Field(IDC_FMIN), QStringLiteral("999.308"));
        QCOMPARE(Field(IDC_QMIN), QStringLiteral("374.472"));
        // The field being typed keeps its text as typed, "300" and not "300.000", while the fields
        // derived from it are formatted.
        QCOMPARE(Field(IDC_WLMIN), QStringLiteral("300"));
        // Deleting the frequency clears the wavelength and writes Q = 0.
        QTest::mouseClick(Edit(IDC_FMIN), Qt::LeftButton);
        Edit(IDC_FMIN)->selectAll();
        QTest::keyClick(Edit(IDC_FMIN), Qt::Key_Delete);
        QVERIFY(Field(IDC_WLMIN).isEmpty());
        QCOMPARE(Field(IDC_QMIN), QStringLiteral("0.000"));
        // Typing the inductance changes nothing else.
        const QString before = Field(IDC_WIRE_LENGTH);
        QTest::mouseClick(Edit(IDC_INDUCTANCE), Qt::LeftButton);
        QTest::keyClicks(Edit(IDC_INDUCTANCE), QStringLiteral("9"));
        QCOMPARE(Field(IDC_WIRE_LENGTH), before);
        QVERIFY(Field(IDC_WLMIN).isEmpty());
    }

    void anyTextIsAccepted()
    {
        // The junk mixes markup, hex, inf, nan, a huge exponent, accented letters and 5000 nines;
        // every edit field must keep it exactly, with no validator or truncation in the way.
        const QString junk = QStringLiteral("<b>0x1f</b> inf nan 1e99999 \u00e0\u00b5 ") + QString(5000, QLatin1Char('9'));
        for (int id : {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN, IDC_FMIN, IDC_WLMIN,
                       IDC_FMAX, IDC_WLMAX, IDC_INDUCTANCE}) {
            QTest::mouseClick(Edit(id), Qt::LeftButton);
            Edit(id)->setText(junk);
            QCOMPARE(Edit(id)->text(), junk);
        }
        // Every calculation and arrow button is then pressed on that input.
        for (int id : {IDC_CALC_INDUCTANCE, IDC_CALC_FMIN, IDC_CALC_FMAX, IDC_FL_TO_CMAX, IDC_FL_TO_CMIN, IDC_FC_TO_L})
            Click(id);
        for (const FieldInfo &field : kFields) {
            // Only the fields the program writes are checked: none may show an infinite or
            // not-a-number value.
            if (field.kind == FieldKind::Edit)
                continue;
            const QString text = Field(field.id);
            QVERIFY2(!text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan")), field.name);
        }
    }

    void languageSwitchRewritesCaptionsAndMenu()
    {
        RightClick(IDC_LABEL_TURNS);
        Click(IDC_CALC_INDUCTANCE);
        // After the Italian command the captions come from the caption table, so min and max
        // wavelength read alike.
        dlg->OnCommand(ID_LANG_ITALIAN);
        QCOMPARE(Caption(IDC_LABEL_TURNS), QStringLiteral("Numero spire"));
        QCOMPARE(Caption(IDC_GROUP_FMIN), QStringLiteral("Frequenza minima"));
        QCOMPARE(Caption(IDC_GROUP_FMAX), QStringLiteral("Frequenza massima"));
        QCOMPARE(Caption(IDC_LABEL_WLMIN), QStringLiteral("Lung. d'onda  [m]"));
        QCOMPARE(Caption(IDC_LABEL_WLMAX), QStringLiteral("Lung. d'onda  [m]"));

        // Triggering the menu action switches the face language: every caption table row, and the
        // menu, turn English, while the window title and the field values stay as they were.
        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        QVERIFY(dlg->FaceLanguage() == Language::English);
        for (const CaptionRow &row : kCaptionTable)
            QCOMPARE(Caption(row.id), QString::fromUtf8(row.english));
        QCOMPARE(MenuTexts(), QStringList({"&File", "Open...", "Save...", "Print...", "-", "Exit", "View", "Graph",
                                           "Refined estimates", "Design from a band...", "Calculator", "-",
                                           "Italiano", "English", "?", "Help...\tF1", "-", "Info..."}));
        QCOMPARE(Caption(IDC_FL_TO_CMAX), QStringLiteral("FL  -->"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Trevalis Quadrix - Calcolo Antenne a Telaio"));
        QCOMPARE(Field(IDC_INDUCTANCE), QStringLiteral("114.390"));
        QVERIFY(Field(IDC_FMIN).isEmpty());

        // Counts every QMenu widget that exists; with no event loop run between switches, each
        // rebuild must delete or reuse the old menus at once for the count to stay the same.
        const auto liveMenus = [] {
            int count = 0;
            for (QWidget *widget : QApplication::allWidgets())
                count += qobject_cast<QMenu *>(widget) != nullptr;
            return count;
        };
        const int menus = liveMenus();
        // Fifty alternating switches end on i = 49, which is odd, so the dialog ends in Italian.
        for (int i = 0; i < 50; ++i)
            dlg->OnCommand(i % 2 ? ID_LANG_ITALIAN : ID_LANG_ENGLISH);
        QCOMPARE(dlg->MenuBar()->actions().size(), 3);
        QCOMPARE(liveMenus(), menus);
        QCOMPARE(Caption(IDC_CALC_FMAX), QStringLiteral("Calcola Frequenza Massima"));
        for (const CaptionRow &row : kCaptionTable)
            QCOMPARE(Caption(row.id), QString::fromUtf8(row.italian));
    }

    // What the other windows observe: each field written (typed or by the
    // program), each switch of language, each calculation that refreshes;
    // typing alone runs no calculation.
    void theDocumentTellsWhatChanged()
    {
        LoopDocument &document = dlg->Document();
        // Spies on the document, the object other windows observe, for field writes, language
        // switches and calculations.
        QSignalSpy written(&document, &LoopDocument::formChanged);
        QSignalSpy switched(&document, &LoopDocument::languageChanged);
        QSignalSpy calculated(&document, &LoopDocument::calculated);

        Edit(IDC_TURNS)->setFocus();
        QTest::keyClicks(Edit(IDC_TURNS), QStringLiteral("7"));
        QCOMPARE(written.count(), 1);
        // The first argument of formChanged is the id of the written field.
        QCOMPARE(written.at(0).at(0).toInt(), IDC_TURNS);
        RightClick(IDC_LABEL_TURNS);
        QVERIFY(written.count() > 1);
        QCOMPARE(calculated.count(), 0);

        // Expected running totals of calculated: the three calculation buttons add one each, while
        // the two arrow buttons add none.
        const std::pair<int, int> buttons[] = {
            {IDC_CALC_INDUCTANCE, 1}, {IDC_CALC_FMIN, 2}, {IDC_CALC_FMAX, 3}, {IDC_FL_TO_CMAX, 3}, {IDC_FC_TO_L, 3}};
        for (const auto &[id, count] : buttons) {
            Click(id);
            QCOMPARE(calculated.count(), count);
        }

        QCOMPARE(switched.count(), 0);
        dlg->MenuAction(ID_LANG_ENGLISH)->trigger();
        QCOMPARE(switched.count(), 1);
        // The spy can read the argument as a Language value, so the signal hands over the new
        // language itself.
        QVERIFY(switched.at(0).at(0).value<Language>() == Language::English);
        QVERIFY(document.FaceLanguage() == Language::English);
        dlg->MenuAction(ID_LANG_ITALIAN)->trigger();
        QVERIFY(document.FaceLanguage() == Language::Italian);
    }

    void escapeClosesTheDialog()
    {
        QSignalSpy rejected(dlg.get(), &QDialog::rejected);
        // Escape in an edit field rejects the dialog once and hides it.
        QTest::keyClick(Edit(IDC_TURNS), Qt::Key_Escape);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dlg->isVisible());
    }

    void exitCommandClosesTheDialog()
    {
        QSignalSpy rejected(dlg.get(), &QDialog::rejected);
        dlg->MenuAction(ID_APP_EXIT)->trigger();
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dlg->isVisible());
    }

    void closeBoxClosesTheDialog()
    {
        QSignalSpy rejected(dlg.get(), &QDialog::rejected);
        // close() returns true, so the close is accepted, and it emits rejected once, as Escape
        // does.
        QVERIFY(dlg->close());
        QCOMPARE(rejected.count(), 1);
    }

    void numbersIgnoreAnItalianLocale()
    {
        // Both Qt's default locale and the C library locale are set to Italian, whose decimal
        // separator is a comma.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        std::setlocale(LC_ALL, "it_IT.UTF-8");
        RightClick(IDC_LABEL_TURNS);
        Click(IDC_CALC_INDUCTANCE);
        QCOMPARE(Field(IDC_INDUCTANCE), QStringLiteral("114.390"));
        // A comma is not taken as a decimal point, so "0,5" is not a valid diameter and the
        // inductance field is left empty.
        Edit(IDC_WIRE_DIAMETER)->setText(QStringLiteral("0,5"));
        Click(IDC_CALC_INDUCTANCE);
        QVERIFY(Field(IDC_INDUCTANCE).isEmpty());
        // Puts back the C locale so later tests parse and print with a point.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};

// QTEST_MAIN makes the application object the widgets need and runs the private slots in the order
// they are declared.
QTEST_MAIN(MainDialogTest)
#include "maindialog_test.moc"
