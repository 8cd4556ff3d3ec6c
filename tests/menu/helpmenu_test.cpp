// SPDX-License-Identifier: GPL-3.0-or-later
// The "?" menu: Help and F1 with the help viewer, and the about box with its
// web address.
#include "res/maintemplate.h"
#include "support/dialogfixture.h"
#include "support/scratchfile.h"
#include "ui/about/aboutdlg.h"
#include "ui/about/hyperlink.h"
#include "ui/help/helpviewer.h"
#include "ui/main/language.h"
#include "ui/main/menucommands.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <memory>

using namespace quadrix;
using test::MakeFile;

namespace {

// Minimal help document: its title element is what the viewer is expected to show as its window
// title, and its body text is what the browser must contain once the file is loaded.
const QByteArray kSmallHelp = "<html><head><title>Small help</title></head><body>Quadrix help text</body></html>";

} // namespace

// Every test slot runs between init and cleanup, so each one gets a new temporary folder and a
// dialog started through Start and ended through End.
class HelpMenuTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // Recreated in init for every test. QTemporaryDir deletes the folder when it is destroyed, so
    // help files written by one test are gone before the next test starts.
    std::unique_ptr<QTemporaryDir> tmp;

    // A program file in the temporary folder with its help file beside it.
    void InstallHelp(const QString &programRelative = QStringLiteral("quadrix"))
    {
        // programRelative may name a subfolder, as in "my.apps/quadrix", so the parent folder is
        // created first. The help file's name is derived from the full program path, so
        // tmp/quadrix.bin gets tmp/quadrix.HLP, as the helpFilePath rows require.
        const QString program = tmp->filePath(programRelative);
        QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
        QVERIFY(MakeFile(HelpFilePath(program), kSmallHelp));
        // Set only after the help file exists, so the dialog looks for help beside a program whose
        // help is already there.
        platform.programFilePath = program;
    }

    // Returns null when no viewer has been made yet. Tests use it both to check that a viewer
    // exists and to compare identity across commands.
    CHelpViewer *Viewer() const { return dynamic_cast<CHelpViewer *>(dlg->HelpViewer()); }

private Q_SLOTS:
    void init()
    {
        // Runs for each test. The Start callback points the program path at tmp/quadrix but writes
        // no help file, so any test that skips InstallHelp runs with no help present.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        Start([this](test::FakePlatform &fake) { fake.programFilePath = tmp->filePath(QStringLiteral("quadrix")); });
    }

    void cleanup() { End(); }

    // In the expected names, only the last dot of the file name counts and the extension is always
    // replaced by upper-case ".HLP". Dots in folder names are left alone.
    void helpFilePath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("help");
        QTest::newRow("no extension") << "/opt/quadrix/quadrix" << "/opt/quadrix/quadrix.HLP";
        QTest::newRow("extension") << "/opt/quadrix/quadrix.exe" << "/opt/quadrix/quadrix.HLP";
        QTest::newRow("dot in folder, no extension") << "/opt/quad.rix/quadrix" << "/opt/quad.rix/quadrix.HLP";
        QTest::newRow("dot in folder and extension") << "/opt/quad.rix/quadrix.bin" << "/opt/quad.rix/quadrix.HLP";
        // Only the final ".2" is dropped: "quadrix.1.2" becomes "quadrix.1.HLP".
        QTest::newRow("only the last dot") << "/opt/q/quadrix.1.2" << "/opt/q/quadrix.1.HLP";
        // The empty extension goes together with its dot, giving "quadrix.HLP" rather than
        // "quadrix..HLP".
        QTest::newRow("trailing dot") << "/opt/q/quadrix." << "/opt/q/quadrix.HLP";
        // Backslashes count as folder separators as well, so "Prog.ram" is read as a folder and
        // only ".EXE" is replaced.
        QTest::newRow("backslashes") << "C:\\Prog.ram\\QUADRIX.EXE" << "C:\\Prog.ram\\QUADRIX.HLP";
    }

    void helpFilePath()
    {
        QFETCH(QString, program);
        QFETCH(QString, help);
        QCOMPARE(HelpFilePath(program), help);
    }

    void helpShowsTheHelpFileBesideTheProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("no extension") << "quadrix";
        QTest::newRow("extension") << "quadrix.bin";
        QTest::newRow("dot in folder") << "my.apps/quadrix";
    }

    void helpShowsTheHelpFileBesideTheProgram()
    {
        QFETCH(QString, program);
        InstallHelp(program);
        // The first request goes through the menu action (ID_APP_HELP). The second, further down,
        // goes through OnCommand with a different id (ID_HELP), and both must reach the same
        // viewer.
        dlg->MenuAction(ID_APP_HELP)->trigger();
        QVERIFY(Viewer());
        QVERIFY(Viewer()->isVisible());
        QCOMPARE(Viewer()->Path(), HelpFilePath(tmp->filePath(program)));
        // The title comes from the title element of kSmallHelp.
        QCOMPARE(Viewer()->windowTitle(), QStringLiteral("Small help"));
        QVERIFY(Viewer()->Browser()->toPlainText().contains(QStringLiteral("Quadrix help text")));
        // Asking again shows the same window, no second one.
        CHelpViewer *first = Viewer();
        dlg->OnCommand(ID_HELP);
        QCOMPARE(Viewer(), first);
        // Help appears in the program's own viewer and is never handed to the platform to open.
        QVERIFY(platform.opened.isEmpty());
    }

    void helpWithoutHelpFileShowsNothing()
    {
        // The program path set in init has no help file beside it, so neither command may create a
        // viewer or open anything through the platform.
        dlg->OnCommand(ID_APP_HELP);
        dlg->OnCommand(ID_HELP);
        QVERIFY(!dlg->HelpViewer());
        QVERIFY(platform.opened.isEmpty());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(w == dlg.get() || !w->isVisible(), "a window appeared");
    }

    void f1OpensHelpOnlyWithoutModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("F1") << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+F1") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+F1") << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+F1") << int(Qt::AltModifier) << false;
    }

    void f1OpensHelpOnlyWithoutModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        InstallHelp();
        // The key is sent to the focused widget. The test therefore first confirms that IDC_TURNS
        // has focus, so F1 travels the dialog's normal key path.
        QWidget *turns = dlg->Control(IDC_TURNS);
        QCOMPARE(QApplication::focusWidget(), turns);
        QTest::keyClick(turns, Qt::Key_F1, Qt::KeyboardModifiers(modifiers));
        // Only the plain F1 row expects a viewer. The Shift, Ctrl and Alt rows expect none.
        QCOMPARE(Viewer() != nullptr, opens);
    }

    void aboutBoxLooksAsDesigned()
    {
        // seen shows that the onModal hook actually received the box. modalRuns equal to 1 shows
        // the box was run exactly once.
        bool seen = false;
        platform.onModal = [&](QDialog &dialog) {
            seen = true;
            auto *about = dynamic_cast<CAboutDlg *>(&dialog);
            QVERIFY(about);
            QCOMPARE(about->parentWidget(), dlg.get());
            QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(about->palette().color(QPalette::Window), QColor(166, 202, 240));
            // Sizes are given in dialog units and converted by the main dialog's DluToPixels. The
            // box may be larger than these values but never smaller.
            QVERIFY(about->width() >= dlg->DluToPixelsX(kAboutWidthDlu));
            QVERIFY(about->height() >= dlg->DluToPixelsY(kAboutHeightDlu));
            QStringList texts;
            for (QLabel *label : about->findChildren<QLabel *>())
                texts << label->text();
            QVERIFY(texts.contains(QStringLiteral("by  Trevalis")));
            QCOMPARE(about->OkButton()->text(), QStringLiteral("OK"));
            QVERIFY(about->OkButton()->isDefault());

            CHyperLink *link = about->WebLink();
            QCOMPARE(link->text(), QString::fromUtf8(CAboutDlg::kWebAddress));
            // The link's size is exactly 160 by 8 dialog units, converted with the same
            // DluToPixels helpers.
            QCOMPARE(link->size(), QSize(dlg->DluToPixelsX(160), dlg->DluToPixelsY(8)));
            QVERIFY(link->font().underline());
            QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            QVERIFY(!link->autoFillBackground());
            const QCursor cursor = link->cursor();
            // The cursor is a 32 by 32 bitmap with its hot spot at (6, 0). The pixel at the hot
            // spot must be black, and the pixel five rows below it must be white.
            QCOMPARE(cursor.shape(), Qt::BitmapCursor);
            QCOMPARE(cursor.hotSpot(), QPoint(6, 0));
            QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
            const QImage hand = cursor.pixmap().toImage();
            QCOMPARE(hand.pixelColor(6, 0), QColor(Qt::black)); // the finger's tip
            QCOMPARE(hand.pixelColor(6, 5), QColor(Qt::white));
        };
        dlg->MenuAction(ID_APP_ABOUT)->trigger();
        QVERIFY(seen);
        QCOMPARE(platform.modalRuns, 1);
    }

    void webAddressOpensOrGoesToTheClipboard_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("desktop opens it") << true;
        QTest::newRow("desktop fails") << false;
    }

    void webAddressOpensOrGoesToTheClipboard()
    {
        QFETCH(bool, opens);
        // Decides whether the fake platform's open succeeds. The link always asks to open the
        // address, and the clipboard is expected to receive it only when that open fails.
        platform.shellOpenSucceeds = opens;
        const QString address = QStringLiteral("https://quadrix.example.org/");
        platform.onModal = [&](QDialog &dialog) {
            auto &about = dynamic_cast<CAboutDlg &>(dialog);
            about.show();
            CHyperLink *link = about.WebLink();
            // Right of the text is still the link.
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 2, link->height() / 2));
            // Exactly one opened entry is expected in the end, so the right click must not open
            // the address a second time.
            QTest::mouseClick(link, Qt::RightButton);
            QVERIFY(about.isVisible()); // the box stays open
        };
        dlg->OnCommand(ID_APP_ABOUT);
        // One left click leads to exactly one open request, whether or not the open succeeded.
        QCOMPARE(platform.opened, QStringList{address});
        // When the open succeeds, the clipboard stays empty. When it fails, the clipboard receives
        // the address.
        QCOMPARE(platform.clipboard, opens ? QString() : address);
    }

    void aboutBoxClosesWithOkEnterAndEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(QDialog::Rejected);
        // A key of 0 means clicking the OK button instead of pressing a key.
        QTest::newRow("OK clicked") << 0 << int(QDialog::Accepted);
    }

    void aboutBoxClosesWithOkEnterAndEsc()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        int got = -1;
        bool timedOut = false;
        platform.onModal = [&](QDialog &dialog) {
            auto &about = dynamic_cast<CAboutDlg &>(dialog);
            // A zero-delay timer fires only after exec has started its event loop, so the key or
            // click reaches a box that is shown and running modally.
            QTimer::singleShot(0, &about, [&] {
                QVERIFY(QTest::qWaitForWindowExposed(&about));
                // Keys go to the focused widget when there is one, otherwise to the box itself.
                if (key)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about,
                                    Qt::Key(key));
                else
                    QTest::mouseClick(about.OkButton(), Qt::LeftButton);
            });
            // Guard against a hang. If nothing has closed the box after three seconds, done(-2)
            // ends exec with a value that no row expects, and timedOut makes the test fail.
            QTimer::singleShot(3000, &about, [&] {
                timedOut = true;
                about.done(-2);
            });
            got = about.exec();
        };
        dlg->OnCommand(ID_APP_ABOUT);
        QVERIFY(!timedOut);
        QCOMPARE(got, result);
    }

    void f1InTheAboutBoxOpensHelp()
    {
        InstallHelp();
        platform.onModal = [&](QDialog &dialog) {
            dialog.show();
            // Ctrl+F1 inside the modal about box must not open help. A plain F1 must open it while
            // the box is still running.
            QTest::keyClick(&dialog, Qt::Key_F1, Qt::ControlModifier);
            QVERIFY(!Viewer());
            QTest::keyClick(&dialog, Qt::Key_F1);
            QVERIFY(Viewer());
        };
        dlg->OnCommand(ID_APP_ABOUT);
    }

    // The rows pass 0 for the Italian text and 1 for the English text. Each row also names the
    // other language's heading, which must be absent.
    void theHelpDocumentReadsInTheViewerInBothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("other");
        QTest::newRow("it") << 0 << "Guida di Quadrix" << "Segnalazioni e risultati grigi" << "Getting started";
        QTest::newRow("en") << 1 << "Quadrix Help" << "Marks and grey results" << "Per cominciare";
    }

    void theHelpDocumentReadsInTheViewerInBothLanguages()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, other);
        CHelpViewer viewer;
        // QUADRIX_HELP_DOCUMENT is a build-time macro giving the path of the project's real help
        // document.
        QVERIFY(viewer.Load(QStringLiteral(QUADRIX_HELP_DOCUMENT), LanguageOf(language)));
        QCOMPARE(viewer.windowTitle(), title);
        const QString text = viewer.Browser()->toPlainText();
        // Numbers and key names that must appear in the text of both languages.
        for (const char *value : {"114.390", "21.280", "3.000", "122.241", "1.918", "784.287", "677.632",
                                  "4705.720", "1294.026", "Windows-1252", "34", "Ctrl+Shift+C", "Ctrl+Q", "76,5"})
            QVERIFY2(text.contains(QLatin1String(value)), value);
        QVERIFY(text.contains(heading));
        // The other language's heading must be missing, which shows that only one language section
        // is rendered.
        QVERIFY(!text.contains(other));
        // A failed Load returns false and keeps the path of the document loaded before it, as the
        // next check confirms.
        QVERIFY(!viewer.Load(tmp->filePath(QStringLiteral("missing.HLP"))));
        QCOMPARE(viewer.Path(), QStringLiteral(QUADRIX_HELP_DOCUMENT));
    }

    void helpSectionsAreChosenByLanguage_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        // Two marked sections with text before and after them. Each BEGIN marker names a language
        // and, after a colon, that section's title.
        const QString both = QStringLiteral("<head/>\n<!-- BEGIN LANGUAGE it: Guida -->IT<!-- END LANGUAGE it -->\n"
                                            "<!-- BEGIN LANGUAGE en: Help -->EN<!-- END LANGUAGE en -->\n<tail/>");
        // Choosing a language keeps the text outside the markers, removes the other section and
        // all marker comments, and takes the title from the BEGIN marker.
        QTest::newRow("italian") << both << 0 << "<head/>\nIT\n<tail/>" << "Guida";
        QTest::newRow("english") << both << 1 << "<head/>\nEN\n<tail/>" << "Help";
        // A document without markers comes back unchanged, with an empty title.
        QTest::newRow("no sections") << "<p>plain</p>" << 1 << "<p>plain</p>" << "";
        // When no section exists for the requested language, the whole document is returned as it
        // is, markers included.
        QTest::newRow("language missing") << "<!-- BEGIN LANGUAGE it -->IT<!-- END LANGUAGE it -->" << 1
                                          << "<!-- BEGIN LANGUAGE it -->IT<!-- END LANGUAGE it -->" << "";
        // A BEGIN marker with no matching END also leaves the document untouched.
        QTest::newRow("unterminated") << "a<!-- BEGIN LANGUAGE en: T -->EN" << 1
                                      << "a<!-- BEGIN LANGUAGE en: T -->EN" << "";
    }

    void helpSectionsAreChosenByLanguage()
    {
        QFETCH(QString, document);
        QFETCH(int, language);
        QFETCH(QString, html);
        QFETCH(QString, title);
        const HelpSection section = SelectHelpSection(document, LanguageOf(language));
        QCOMPARE(section.html, html);
        QCOMPARE(section.title, title);
    }

    void theHelpViewersFirstSizeFitsItsScreen_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        // The expected sizes cap each side at nine tenths of the available side. Here 1728 by 972
        // is larger than 680 by 720, so the wanted size is kept.
        QTest::newRow("large screen") << QSize(680, 720) << QRect(0, 0, 1920, 1080) << QSize(680, 720);
        // 1080 device pixels at a scale of 2 are 540 device-independent ones.
        QTest::newRow("scaled twice") << QSize(680, 720) << QRect(0, 0, 960, 540) << QSize(680, 486);
        // The x offset of 100 does not matter. The cap is 0.9 × 640 = 576 wide and 0.9 × 480 = 432
        // high.
        QTest::newRow("small screen") << QSize(680, 720) << QRect(100, 0, 640, 480) << QSize(576, 432);
        // An empty available rectangle leaves the wanted size unchanged.
        QTest::newRow("no screen") << QSize(680, 720) << QRect() << QSize(680, 720);
    }

    void theHelpViewersFirstSizeFitsItsScreen()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QCOMPARE(FirstHelpSize(wanted, available), size);
    }

    void theHelpViewerIsAWindowOfItsOwnInTheFacesLanguage()
    {
        // QFile::copy does not overwrite an existing file, so any earlier help file is removed
        // first.
        QFile::remove(HelpFilePath(platform.programFilePath));
        QVERIFY(QFile::copy(QStringLiteral(QUADRIX_HELP_DOCUMENT), HelpFilePath(platform.programFilePath)));
        // Switching to English first makes the English title expected below.
        dlg->OnCommand(ID_LANG_ENGLISH);
        // Asked for from the about box, it outlives the box.
        platform.onModal = [&](QDialog &dialog) {
            dialog.show();
            QTest::keyClick(&dialog, Qt::Key_F1);
            QVERIFY(Viewer());
            dialog.close();
        };
        dlg->OnCommand(ID_APP_ABOUT);
        // Lets the closing of the about box finish before the viewer is checked. The viewer must
        // outlive the box.
        QApplication::processEvents();
        CHelpViewer *viewer = Viewer();
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        // The viewer has no parent widget, yet dlg.reset below must still take it away along with
        // the program.
        QVERIFY(!viewer->parentWidget());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quadrix Help"));
        // On its screen, whole.
        QVERIFY(viewer->screen()->availableGeometry().contains(viewer->frameGeometry().topLeft()));
        QVERIFY(viewer->width() <= viewer->screen()->availableGeometry().width());
        QVERIFY(viewer->height() <= viewer->screen()->availableGeometry().height());
        // It follows a switch of the face.
        dlg->OnCommand(ID_LANG_ITALIAN);
        QCOMPARE(Viewer(), viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Guida di Quadrix"));
        // And goes with the program.
        const QPointer<CHelpViewer> alive(viewer);
        dlg.reset();
        QVERIFY(!alive);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!dynamic_cast<CHelpViewer *>(w));
    }
};

QTEST_MAIN(HelpMenuTest)
#include "helpmenu_test.moc"
