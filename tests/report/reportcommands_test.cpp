// SPDX-License-Identifier: GPL-3.0-or-later
// Open and Save driven through the main dialog as a user drives them, with a
// scripted platform answering the file dialogs and recording the messages.
#include "calc/fields.h"
#include "report/codepage.h"
#include "report/reportfile.h"
#include "testfiles.h"
#include "support/dialogfixture.h"
#include "ui/main/language.h"
#include "ui/main/quadrixdlg.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

using namespace quadrix;
using quadrix::test::ReadBytes;
using quadrix::test::WriteBytes;

namespace {

const QString kCaption = QStringLiteral("Trevalis Quadrix - Calcolo Antenne a Telaio");

std::string Std(const QString &text) { return text.toStdString(); }

} // namespace

// Each test gets a new temporary folder and a freshly made, shown dialog in init(), and cleanup()
// ends the dialog before the folder is removed. Scripted file answers and recorded messages
// therefore never carry over from one test to the next.
class ReportCommandsTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // Owned here so that cleanup() can remove the folder with all the files a test wrote, after
    // End() has closed the dialog.
    std::unique_ptr<test::TempDir> dir;

    // Full path of a name inside this test's temporary folder, for example Path("loop.txt").
    QString Path(const char *name) const { return QString::fromStdString(dir->File(name)); }
    // Reads a control's text through the dialog's form. It returns an empty QString for a cleared
    // field, which is what AllEmpty and the reset checks compare against.
    QString Field(int id) const { return QString::fromStdString(dlg->Form().GetText(id)); }
    // Queues the reply to the next file dialog: the full path and its part after the last '/'. For
    // example, ".../loop.txt" yields "loop.txt". An empty path is the user cancelling, as
    // cancellingChangesNothing uses it.
    void Answer(const QString &path) { platform.fileAnswers.push_back({path, path.section(QLatin1Char('/'), -1)}); }
    // The six input fields in the order turns, edge, spacing, wire diameter, highest and lowest
    // capacitance. This is the order of every QStringList the open tests compare with.
    QStringList Inputs() const
    {
        QStringList texts;
        for (int id : {IDC_TURNS, IDC_EDGE, IDC_SPACING, IDC_WIRE_DIAMETER, IDC_CMAX, IDC_CMIN})
            texts << Field(id);
        return texts;
    }
    // True only when every field listed in kFields has empty text. That includes the computed
    // results as well as the six inputs, so it tells a fully reset form from one where only the
    // inputs were cleared.
    bool AllEmpty() const
    {
        for (const FieldInfo &field : kFields) {
            if (!Field(field.id).isEmpty())
                return false;
        }
        return true;
    }
    // Requires exactly one recorded message with this text and icon. It then empties the record,
    // so a later command in the same test is checked against its own message alone.
    void ExpectOneMessage(const QString &text, MessageIcon icon)
    {
        QCOMPARE(platform.messages.size(), size_t(1));
        QCOMPARE(platform.messages[0].text, text);
        QCOMPARE(platform.messages[0].icon, icon);
        platform.messages.clear();
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<test::TempDir>();
        Make();
        dlg->show();
    }

    void cleanup()
    {
        End();
        dir.reset();
    }

    // Save As must open a save dialog with these exact filter, extension and proposed-name strings
    // and with overwrite confirmation. It must then confirm with the full path and name the window
    // after the file.
    void saveAsksWritesConfirmsAndNamesTheFile()
    {
        FillExample();
        const QString path = Path("loop.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        QCOMPARE(platform.fileDialogs.size(), size_t(1));
        const FileDialogOptions &options = platform.fileDialogs[0];
        QVERIFY(options.save);
        QCOMPARE(options.filter, QStringLiteral("Text file (*.txt)|*.txt|All files (*.*)|*.*||"));
        QCOMPARE(options.defaultExtension, QStringLiteral(".TXT"));
        QCOMPARE(options.proposedName, QStringLiteral("Quadrix"));
        QVERIFY(options.confirmOverwrite);
        ExpectOneMessage(QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
        QCOMPARE(dlg->CurrentFile(), QStringLiteral("loop.txt"));
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - loop.txt"));
        // The report names the file it was written to; the bytes are those
        // of the golden example but for the name.
        std::string golden = test::Golden("example_it.txt");
        // 11 is the length of "Quadrix.txt", the name the expected report was built with. It is
        // swapped for the name this save used, because the report's first line carries the file
        // name.
        golden.replace(golden.find("Quadrix.txt"), 11, "loop.txt");
        QCOMPARE(ReadBytes(Std(path)), golden);
    }

    // Switching the face to English changes the report's language, so the bytes match the English
    // example. The confirmation text is still the Italian one.
    void saveUnderTheEnglishFaceConfirmsInItalian()
    {
        FillExample();
        dlg->OnCommand(ID_LANG_ENGLISH);
        const QString path = Path("Quadrix.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        ExpectOneMessage(QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
        QCOMPARE(ReadBytes(Std(path)), test::Golden("example_en.txt"));
    }

    // The form is filled with the example before opening. The open must first clear everything:
    // the computed inductance and top frequency stay empty, and only the six stored inputs come
    // back, reformatted.
    void openResetsAndReadsTheSixInputs()
    {
        const QString path = Path("loop.txt");
        WriteBytes(Std(path), test::Golden("example_en.txt"));
        FillExample();
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        const FileDialogOptions &options = platform.fileDialogs.at(0);
        QVERIFY(!options.save);
        QCOMPARE(options.filter, QStringLiteral("TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||"));
        QCOMPARE(options.defaultExtension, QStringLiteral("txt"));
        QVERIFY(options.mustExist);
        QCOMPARE(Inputs(), (QStringList{"7", "76.000", "5.000", "0.500", "360", "10"}));
        QCOMPARE(Field(IDC_INDUCTANCE), QString());
        QCOMPARE(Field(IDC_FMAX_REAL), QString());
        QCOMPARE(dlg->CurrentFile(), QStringLiteral("loop.txt"));
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - loop.txt"));
        // Later reports name the opened file.
        QVERIFY(dlg->BuildReport().rfind(Std(kCaption) + " - loop.txt\n\n", 0) == 0);
    }

    void openShowsTheReaderMessageAndStillNamesTheFile()
    {
        std::string bytes = test::Golden("example_it.txt");
        bytes.replace(bytes.find("[pF] : 10\r\n"), 11, "[pF] : <b>ten</b>\r\n");
        const QString path = Path("bad.txt");
        WriteBytes(Std(path), bytes);
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        ExpectOneMessage(QStringLiteral("Line 25 error 2.\n\n> <b>ten</b><"), MessageIcon::Warning);
        QCOMPARE(Inputs(), (QStringList{"7", "76.000", "5.000", "0.500", "360", ""}));
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - bad.txt"));
    }

    void openOfAMissingFileLeavesTheFormReset()
    {
        FillExample();
        // The name carries markup, an entity and "%1". Both the message and the current file name
        // must show it unchanged, with no markup rendering or argument substitution.
        const QString path = Path("<b>missing &amp; %1.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        ExpectOneMessage(path + QStringLiteral(" was not found."), MessageIcon::Warning);
        QVERIFY(AllEmpty());
        // A missing file still becomes the current file, unlike the endless-file case below, where
        // the name is dropped.
        QCOMPARE(dlg->CurrentFile(), QStringLiteral("<b>missing &amp; %1.txt"));
    }

    void aSilentPipeNeitherOpensNorSavesAndNothingWaits()
    {
        // A named pipe with a writer that never speaks, and no reader.
        const QString path = Path("pipe.txt");
        // A FIFO in the temporary folder, made with owner read and write and read-only for others.
        QCOMPARE(mkfifo(Std(path).c_str(), 0644), 0);
        // On Linux, opening a FIFO O_RDWR returns at once and keeps a writer attached. A reader
        // that opened it would therefore wait for data that never comes instead of seeing end of
        // file.
        const int writer = open(Std(path).c_str(), O_RDWR);
        QVERIFY(writer >= 0);
        FillExample();
        QElapsedTimer clock;
        clock.start();
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        // Opening is refused with the access-denied text, the form stays reset, and no read ever
        // starts.
        ExpectOneMessage(QStringLiteral("Access to ") + path + QStringLiteral(" was denied."), MessageIcon::Warning);
        QVERIFY(AllEmpty());
        close(writer);
        FillExample();
        Answer(path);
        // With the writer closed, Save As onto the pipe is refused the same way.
        dlg->OnCommand(ID_FILE_SAVE_AS);
        ExpectOneMessage(QStringLiteral("Access to ") + path + QStringLiteral(" was denied."), MessageIcon::Warning);
        // Both commands together must finish well within 5 s, so neither waited on the pipe.
        QVERIFY(clock.elapsed() < 5000);
        struct stat info {};
        // The path is still a FIFO, so the refused save did not replace it with a regular file.
        QCOMPARE(lstat(Std(path).c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void openThatFailsWhileReadingIsAbandoned()
    {
        // An endless regular file (sparse, as large as the file system
        // takes, no line end in it) opens, and reading it is given up after
        // 1 MiB: a read error, not a missing file, and no freeze.
        FillExample();
        const QString path = Path("endless.txt");
        QFile endless(path);
        QVERIFY(endless.open(QIODevice::WriteOnly));
        endless.close();
        // The empty file is extended to the largest off_t, or to 1 TiB where the file system
        // refuses that. It stays sparse, so no disk space is used.
        QVERIFY(truncate(Std(path).c_str(), std::numeric_limits<off_t>::max()) == 0 ||
                truncate(Std(path).c_str(), off_t{1} << 40) == 0);
        QElapsedTimer clock;
        clock.start();
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        // A read given up partway is the generic error with the Stop icon, not the missing-file
        // warning.
        ExpectOneMessage(QStringLiteral("An unknown error occurred while accessing ") + path + QStringLiteral("."),
                         MessageIcon::Stop);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(AllEmpty());
        // Unlike a missing file or a bad line, this failure leaves no current file and a bare
        // caption.
        QCOMPARE(dlg->CurrentFile(), QString());
        QCOMPARE(dlg->windowTitle(), kCaption);
    }

    void filesOfTheKernelsOwnAreNotOpened()
    {
        // Reading them may never end (/proc/self/pagemap) or take something
        // away (/proc/kmsg): they are refused before the first byte.
        for (const QString &path : {QStringLiteral("/proc/self/mem"), QStringLiteral("/proc/self/pagemap")}) {
            // The form is refilled on each pass so that AllEmpty proves each refused open still
            // reset it.
            FillExample();
            Answer(path);
            dlg->OnCommand(ID_FILE_OPEN);
            ExpectOneMessage(QStringLiteral("Access to ") + path + QStringLiteral(" was denied."), MessageIcon::Warning);
            QVERIFY(AllEmpty());
        }
    }

    void cancellingChangesNothing()
    {
        FillExample();
        const QString path = Path("loop.txt");
        Answer(path);
        // A first real save creates the file, so that the cancelled commands have both a current
        // file and file bytes that could have changed.
        dlg->OnCommand(ID_FILE_SAVE_AS);
        platform.messages.clear();
        const QStringList before = Inputs();
        const QString inductance = Field(IDC_INDUCTANCE);
        const std::string bytes = ReadBytes(Std(path));
        for (int command : {ID_FILE_OPEN, ID_FILE_SAVE_AS}) {
            // An empty path answers the dialog as a cancel. One is queued for each of Open and
            // Save As.
            Answer(QString()); // the user cancels
            dlg->OnCommand(command);
        }
        // Three dialogs were shown: the first save and the two cancelled ones. Neither cancel
        // touched the form, the name, the caption or the file.
        QCOMPARE(platform.fileDialogs.size(), size_t(3));
        QCOMPARE(Inputs(), before);
        QCOMPARE(Field(IDC_INDUCTANCE), inductance);
        QCOMPARE(dlg->CurrentFile(), QStringLiteral("loop.txt"));
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - loop.txt"));
        QCOMPARE(ReadBytes(Std(path)), bytes);
    }

    void saveIntoAMissingFolderStillNamesTheFile()
    {
        FillExample();
        const QString path = Path("nofolder/loop.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        // The folder does not exist, so opening the target fails with the incorrect-path text. The
        // caption already names loop.txt all the same.
        ExpectOneMessage(path + QStringLiteral(" contains an incorrect path."), MessageIcon::Warning);
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - loop.txt"));
    }

    void saveOntoAFullDiskKeepsTheOldFileAndTheCaption()
    {
        const std::string folder = dir->File("small");
        // A 64 KiB tmpfs lets the disk fill up quickly. Mounting needs rights the test may lack,
        // hence the skip.
        test::TmpfsMount mount(folder, "size=64k");
        if (!mount.Mounted())
            QSKIP("a small tmpfs needs root and mount rights");
        const QString path = QString::fromStdString(folder + "/loop.txt");
        WriteBytes(Std(path), "old\r\n");
        // After Fill() the save cannot get room for the new report.
        mount.Fill();
        FillExample();
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        // The old bytes survive. The caption and current file fall back to none, unlike the
        // missing-folder case.
        ExpectOneMessage(QStringLiteral("Disk full while accessing ") + path + QLatin1Char('.'), MessageIcon::Stop);
        QCOMPARE(ReadBytes(Std(path)), std::string("old\r\n"));
        QCOMPARE(dlg->CurrentFile(), QString());
        QCOMPARE(dlg->windowTitle(), kCaption);
        // Only the filler and the old file are listed, so the failed save left no other file in
        // the folder.
        QCOMPARE(test::Listing(folder), (std::set<std::string>{"filler", "loop.txt"}));
    }

    void aNameOutsideTheCodePageIsWrittenAsQuestionMarks()
    {
        dlg->OnRButtonDown();
        // One character of the name has a Windows-1252 byte and one has none. The file itself is
        // created under the full name, which the title also shows.
        const QString path = Path("citt\u00e0 \u4e2d.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        ExpectOneMessage(QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
        QCOMPARE(dlg->windowTitle(), kCaption + QStringLiteral(" - citt\u00e0 \u4e2d.txt"));
        const std::string bytes = ReadBytes(Std(path));
        // In the report's first line the first character becomes its single byte and the other
        // becomes '?', followed by CRLF.
        QVERIFY(bytes.rfind(Std(kCaption) + " - citt\xE0 ?.txt\r\n", 0) == 0);
    }

    // Each row sets the edge field's text, puts the cursor at the given position, pastes the
    // clipboard and expects the text after. Only what comes before the first line break is pasted:
    // "1|2" with the cursor at 1 and "5\rx" pasted gives "15|2". A break alone pastes nothing.
    void pastedLineBreaksStayOutOfTheFieldsAndTheFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("after");
        QTest::newRow("number and line feed") << QString() << 0 << QStringLiteral("76\n") << QStringLiteral("76");
        QTest::newRow("two lines") << QString() << 0 << QStringLiteral("76\r\n52") << QStringLiteral("76");
        QTest::newRow("into a text") << QStringLiteral("1|2") << 1 << QStringLiteral("5\rx") << QStringLiteral("15|2");
        QTest::newRow("only a break") << QStringLiteral("76") << 2 << QStringLiteral("\n") << QStringLiteral("76");
    }

    void pastedLineBreaksStayOutOfTheFieldsAndTheFile()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, clipboard);
        QFETCH(QString, after);
        dlg->OnRButtonDown();
        auto *edge = qobject_cast<QLineEdit *>(dlg->Control(IDC_EDGE));
        QVERIFY(edge);
        edge->setText(before);
        edge->setCursorPosition(cursor);
        QGuiApplication::clipboard()->setText(clipboard);
        edge->setFocus();
        // The paste goes through the real key sequence, so the field's own paste handling is what
        // is checked.
        QTest::keySequence(edge, QKeySequence::Paste);
        QCOMPARE(edge->text(), after);

        const QString path = Path("pasted.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        ExpectOneMessage(QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
        const std::string bytes = ReadBytes(Std(path));
        // Every report holds 34 line feeds. The same count here shows the pasted text added no
        // line to the saved file.
        QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 34);
    }

    void aNameWithLineBreaksStillMakesAReportThatOpens()
    {
        dlg->OnRButtonDown();
        // A file name containing LF and CR. The report's first line must still be one line.
        const QString path = Path("re\npor\rt.txt");
        Answer(path);
        dlg->OnCommand(ID_FILE_SAVE_AS);
        ExpectOneMessage(QStringLiteral("Salvato in\n\n") + path, MessageIcon::Information);
        const std::string bytes = ReadBytes(Std(path));
        QCOMPARE(std::count(bytes.begin(), bytes.end(), '\n'), 34);
        // The breaks in the name are written as spaces. The line count stays 34, so the value
        // lines keep their places.
        QVERIFY(bytes.rfind(Std(kCaption) + " - re por t.txt\r\n\r\n", 0) == 0);
        Answer(path);
        dlg->OnCommand(ID_FILE_OPEN);
        QVERIFY(platform.messages.empty());
        QCOMPARE(dlg->Form().GetText(IDC_EDGE), std::string("76.000"));
    }
};

// Runs all slots above in one executable with its own application object. The .moc include
// supplies the Q_OBJECT code for the class.
QTEST_MAIN(ReportCommandsTest)
#include "reportcommands_test.moc"
