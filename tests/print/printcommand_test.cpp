// SPDX-License-Identifier: GPL-3.0-or-later
// The Print command of the main dialog: the print dialog's answer, the report
// handed to the printer piece by piece, the confirmation or the failure
// message, and real PDF output read back with poppler's tools.
#include "recordingdevice.h"
#include "support/dialogfixture.h"

#include "report/printer.h"
#include "report/qtprintdevice.h"
#include "ui/main/language.h"
#include "ui/platform/platform.h"
#include "ui/main/quadrixdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

using namespace quadrix;

namespace {

// The report cut at its line feeds, as the Print command cuts it.
std::vector<std::string> Pieces(const std::string &report)
{
    // Every text after a line feed becomes a piece, even an empty one: "a\nb\n" gives "a", "b" and
    // "". An empty report gives one empty piece, and a report that ends in a line feed always ends
    // with an empty piece, which the tests below count.
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = report.find('\n', start);
        if (end == std::string::npos) {
            pieces.push_back(report.substr(start));
            return pieces;
        }
        pieces.push_back(report.substr(start, end - start));
        start = end + 1;
    }
}

// Only trailing blanks are dropped; the leading ones stay because the PDF pages are compared
// column by column against the report's own indentation.
QString RightTrimmed(const QString &text)
{
    QString result = text;
    while (!result.isEmpty() && result.back().isSpace())
        result.chop(1);
    return result;
}

// A PDF printer of 1200 pixels per inch writing to path.
std::unique_ptr<QPrinter> PdfPrinter(const QString &path)
{
    // At high resolution, these PDF printers report 1200 pixels per inch (checked below), and the
    // page sizes and line pitches traced in the tests are in those pixels.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return printer;
}

} // namespace

class PrintCommandTest : public QObject, public test::DialogFixture {
    Q_OBJECT

private:
    // It is shared by every recording device made during one test function; init replaces it, so
    // each test reads only its own calls.
    std::shared_ptr<test::PrintLog> log;
    // It holds every PDF written here and is removed with its contents when the test object goes
    // away.
    QTemporaryDir dir;

    void ChooseRecorder(const test::RecordingSetup &setup = {})
    {
        // The device is made only when the command asks for a printer. It reads log through this
        // at that moment, so it writes to the log of the test that is running.
        platform.choosePrinter = [this, setup] { return std::make_unique<test::RecordingDevice>(setup, log); };
    }

    void ChoosePdf(const QString &path, std::function<void(QPrinter &)> adjust = {})
    {
        // adjust runs on the bare QPrinter before it is wrapped, so a changed page layout is
        // already in place when the device reads its resolution and page height.
        platform.choosePrinter = [path, adjust] {
            auto printer = PdfPrinter(path);
            if (adjust)
                adjust(*printer);
            return MakeQtPrintDevice(std::move(printer));
        };
    }

    // The one message the command showed; consumed.
    test::ShownMessage TakeMessage()
    {
        // A count other than one is turned into a message whose text names the count, so the
        // caller's comparison fails and shows how many appeared.
        if (platform.messages.size() != 1)
            return {QStringLiteral("%1 messages").arg(platform.messages.size()), MessageIcon::Stop};
        const test::ShownMessage message = platform.messages.front();
        platform.messages.clear();
        return message;
    }

    // Output is empty when the tool is missing, still running after 30 s, or exits with an error;
    // the comparisons that follow then fail instead of the test stopping. Only the missing tool is
    // reported with a warning.
    static QByteArray Run(const QString &program, const QStringList &arguments)
    {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty()) {
            qWarning("%s is missing (poppler-utils)", qPrintable(program));
            return {};
        }
        QProcess process;
        process.start(path, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {};
        return process.readAllStandardOutput();
    }

    // The text of each page, one entry per line, as poppler reads it back
    // with the columns of a 12-point fixed-pitch font; the left margin
    // common to all lines is taken off, and blanks at the ends of lines.
    static std::vector<QStringList> PdfPages(const QString &path)
    {
        // -fixed lays the text out in columns 7.2 points wide, the advance of a 12-point
        // fixed-pitch face (0.6 em), so spacing in the PDF turns back into the report's blanks.
        const QString text = QString::fromUtf8(Run(
            QStringLiteral("pdftotext"), {QStringLiteral("-fixed"), QStringLiteral("7.2"), path, QStringLiteral("-")}));
        // pdftotext ends every page with a form feed, so the split leaves an empty last entry,
        // which is dropped.
        QStringList pageTexts = text.split(QLatin1Char('\f'));
        if (!pageTexts.isEmpty() && pageTexts.back().trimmed().isEmpty())
            pageTexts.removeLast();
        std::vector<QStringList> pages;
        // The indent is the smallest over all pages, not over each page, so the lines of different
        // pages keep their columns relative to one another; -1 means no line with text has been
        // seen yet.
        qsizetype indent = -1;
        for (const QString &pageText : pageTexts) {
            QStringList lines;
            for (const QString &line : pageText.split(QLatin1Char('\n')))
                lines << RightTrimmed(line);
            while (!lines.isEmpty() && lines.back().isEmpty())
                lines.removeLast();
            for (const QString &line : lines) {
                if (line.isEmpty())
                    continue;
                // Blank lines are skipped above, so every line that reaches this point has text
                // and lead is never negative.
                const qsizetype lead = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
                indent = indent < 0 ? lead : qMin(indent, lead);
            }
            pages.push_back(lines);
        }
        // The left margin of the page shows up as leading columns on every line; taking off only
        // the common minimum leaves the report's own indentation.
        for (QStringList &lines : pages)
            for (QString &line : lines)
                line.remove(0, indent);
        return pages;
    }

    static int PdfPageCount(const QString &path)
    {
        const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {path}));
        // MultilineOption lets ^ match at the start of any line of pdfinfo's output. The result is
        // -1 when the tool failed or printed no page count.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // It builds the expected page text: the same cut and right-trim that is used on the printed
    // pieces, here as QStrings.
    QStringList ReportLines() const
    {
        QStringList lines;
        for (const std::string &piece : Pieces(dlg->BuildReport()))
            lines << RightTrimmed(QString::fromStdString(piece));
        // The report ends in a line feed, so 35 pieces become 34 lines.
        lines.removeLast(); // the empty piece after the last line feed
        return lines;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init()
    {
        // A fresh log is made before the dialog is built, so nothing from a previous test function
        // is counted.
        log = std::make_shared<test::PrintLog>();
        Make();
    }

    void cleanup() { End(); }

    void cancelPrintsNothingAndSaysNothing()
    {
        FillExample();
        dlg->OnCommand(ID_FILE_PRINT);
        // The print dialog was asked once and nothing was shown: a cancel is silent.
        QCOMPARE(platform.printDialogs, 1);
        QVERIFY(platform.messages.empty());

        // A dialog that hands back no printer counts as cancelled too.
        platform.choosePrinter = [] { return nullptr; };
        // This choosePrinter returns no device, and that is counted as a second dialog with still
        // no message.
        dlg->OnCommand(ID_FILE_PRINT);
        QCOMPARE(platform.printDialogs, 2);
    }

    void printsTheReportPieceByPiece_data()
    {
        QTest::addColumn<int>("language");
        // Row 0 keeps the dialog's starting language and row 1 switches to English. The
        // confirmation checked below is the same Italian text in both rows.
        QTest::newRow("Italian") << 0;
        QTest::newRow("English") << 1;
    }

    void printsTheReportPieceByPiece()
    {
        QFETCH(int, language);
        if (language != 0)
            dlg->OnLangEnglish();
        FillExample();
        ChooseRecorder();
        dlg->OnCommand(ID_FILE_PRINT);

        const std::vector<std::string> pieces = Pieces(dlg->BuildReport());
        // The last of the 35 pieces is the empty one after the final line feed. It is still sent
        // to the printer, as the check on lines.back() shows.
        QCOMPARE(pieces.size(), std::size_t(35));
        const std::vector<test::PrintedLine> lines = log->Lines();
        QCOMPARE(lines.size(), std::size_t(35));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].text, pieces[i]);
            QCOMPARE(lines[i].x, 300);
            // Each piece starts at the same left offset, one line pitch lower than the one before,
            // and all 35 fit on one page of the recorder's default setup.
            QCOMPARE(lines[i].y, 300 + 128 * static_cast<int>(i));
        }
        QCOMPARE(lines.back().text, std::string());
        QCOMPARE(log->fontFace, std::string("Courier New"));
        QCOMPARE(log->fontHeight, 100);
        const std::vector<std::string> expectedStart{
            "SelectFont", "StartDoc " + QCoreApplication::applicationName().toStdString(), "StartPage"};
        // The font is selected before the job starts, and the job's name is the application's
        // name.
        QCOMPARE(std::vector<std::string>(log->calls.begin(), log->calls.begin() + 3), expectedStart);
        const std::vector<std::string> expectedEnd{"TextOut", "EndPage", "EndDoc"};
        // The job ends right after the last piece's page, with no empty page after it.
        QCOMPARE(std::vector<std::string>(log->calls.end() - 3, log->calls.end()), expectedEnd);

        const test::ShownMessage message = TakeMessage();
        QCOMPARE(message.text, QStringLiteral("Stampato su\n\nRecorder"));
        QCOMPARE(message.icon, MessageIcon::Information);
    }

    void failureStopsThePrintAndSaysSo_data()
    {
        QTest::addColumn<bool>("failStartDoc");
        QTest::addColumn<int>("failStartPage");
        QTest::addColumn<int>("failEndPage");
        QTest::addColumn<bool>("failEndDoc");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<bool>("aborted");
        // Ten lines to a page: pages of 10, 10, 10 and 5 pieces.
        QTest::newRow("job refused") << true << -1 << -1 << false << 0 << false;
        QTest::newRow("first page refused") << false << 0 << -1 << false << 0 << true;
        QTest::newRow("page end refused at a break") << false << -1 << 0 << false << 10 << true;
        QTest::newRow("second page refused") << false << 1 << -1 << false << 10 << true;
        QTest::newRow("last page end refused") << false << -1 << 3 << false << 35 << true;
        QTest::newRow("job end refused") << false << -1 << -1 << true << 35 << false;
    }

    void failureStopsThePrintAndSaysSo()
    {
        QFETCH(bool, failStartDoc);
        QFETCH(int, failStartPage);
        QFETCH(int, failEndPage);
        QFETCH(bool, failEndDoc);
        QFETCH(int, drawn);
        QFETCH(bool, aborted);

        test::RecordingSetup setup;
        // This gives ten lines a page: the tenth starts at 300 + 9·128 = 1452, and the 5 spare
        // pixels leave no room for an eleventh 128 further down. So a refusal at page index 1, or
        // at the end of page 0, comes after 10 pieces.
        setup.vertRes = 600 + 128 * 9 + 5;
        setup.failStartDoc = failStartDoc;
        setup.failStartPage = failStartPage;
        setup.failEndPage = failEndPage;
        setup.failEndDoc = failEndDoc;
        FillExample();
        ChooseRecorder(setup);
        dlg->OnCommand(ID_FILE_PRINT);

        QCOMPARE(static_cast<int>(log->Lines().size()), drawn);
        // After a refusal, nothing may be drawn outside an open page.
        QCOMPARE(log->drawnOutsidePage, 0);
        // AbortDoc is checked as the very last call, so the job is abandoned, not ended.
        QCOMPARE(log->calls.back() == "AbortDoc", aborted);
        const test::ShownMessage message = TakeMessage();
        QCOMPARE(message.text, QStringLiteral("Stampa non riuscita su\n\nRecorder"));
        QCOMPARE(message.icon, MessageIcon::Warning);
    }

    void courierNewIsLiberationMonoWithItsMetrics()
    {
        // The fonts of fonts-liberation stand in for the Windows faces.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), QStringLiteral("Liberation Mono"));

        auto device = MakeQtPrintDevice(PdfPrinter(dir.filePath(QStringLiteral("metrics.pdf"))));
        QCOMPARE(device->LogPixelsX(), 1200);
        QCOMPARE(device->LogPixelsY(), 1200);
        QVERIFY(device->SelectFont("Courier New", 200));
        // Courier New's cell is 2521/2048 of its em: 227 pixels with 27 of
        // internal leading at 200 pixels.
        const PrintTextMetrics metrics = device->TextMetrics();
        QCOMPARE(metrics.height, 227);
        QCOMPARE(metrics.internalLeading, 27);
    }

    void printsTheExampleToPdf()
    {
        FillExample();
        const QString path = dir.filePath(QStringLiteral("example.pdf"));
        ChoosePdf(path);
        dlg->OnCommand(ID_FILE_PRINT);

        const test::ShownMessage message = TakeMessage();
        QCOMPARE(message.text, QStringLiteral("Stampato su\n\n") + path);
        QCOMPARE(message.icon, MessageIcon::Information);

        // The example's 34 lines fit on one default PDF page.
        QCOMPARE(PdfPageCount(path), 1);
        const std::vector<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), std::size_t(1));
        const QStringList expected = ReportLines();
        QCOMPARE(expected.size(), 34);
        QCOMPARE(pages[0], expected);
        // These lines hold accented letters and the micro sign, so they show that such characters
        // come back from the PDF as the report has them.
        QVERIFY(pages[0].contains(QStringLiteral("Capacità avvolgimento      [pF] : 122.241")));
        QVERIFY(pages[0].contains(QStringLiteral("Induttanza L               [µH] : 114.390")));

        const QString fonts = QString::fromUtf8(Run(QStringLiteral("pdffonts"), {path}));
        QVERIFY2(fonts.contains(QStringLiteral("LiberationMono")), qPrintable(fonts));
        // The checked font list holds the fixed-pitch substitute and no sans-serif face, which
        // shows that nothing was drawn in a default font.
        QVERIFY2(!fonts.contains(QStringLiteral("Sans")), qPrintable(fonts));
    }

    void shortPagesBreakBetweenLines()
    {
        dlg->OnLangEnglish();
        FillExample();
        const QString path = dir.filePath(QStringLiteral("short.pdf"));
        // A page 186 points high without margins: 3100 pixels, of which the
        // lines may start in the 1900 between the margins; at 254 pixels a
        // line that is eight lines to a page.
        const auto shortPage = [](QPrinter &printer) {
            // 186 points at 1200 pixels per inch is 186/72·1200 = 3100 pixels, the height checked
            // next.
            printer.setPageLayout(QPageLayout(QPageSize(QSizeF(612, 186), QPageSize::Point), QPageLayout::Portrait,
                                              QMarginsF(0, 0, 0, 0)));
        };
        {
            // This printer is used only to read the page height and goes away before the real job;
            // its file is never written.
            auto printer = PdfPrinter(dir.filePath(QStringLiteral("unused.pdf")));
            shortPage(*printer);
            QCOMPARE(MakeQtPrintDevice(std::move(printer))->VertRes(), 3100);
        }
        ChoosePdf(path, shortPage);
        dlg->OnCommand(ID_FILE_PRINT);
        QCOMPARE(TakeMessage().text, QStringLiteral("Stampato su\n\n") + path);

        const QStringList lines = ReportLines();
        // At eight lines a page, the 34 lines take pages of 8, 8, 8, 8 and 2.
        QCOMPARE(PdfPageCount(path), 5);
        const std::vector<QStringList> pages = PdfPages(path);
        QCOMPARE(pages.size(), std::size_t(5));
        for (std::size_t page = 0; page < pages.size(); ++page) {
            // Eight lines to a page, the first at the top margin; poppler
            // drops the empty lines at the foot of a page.
            QStringList expected = lines.mid(static_cast<qsizetype>(page) * 8, 8);
            while (!expected.isEmpty() && expected.back().isEmpty())
                expected.removeLast();
            // Each page must open on a line of text; otherwise the front comparison could not tell
            // whether the page break fell where expected.
            QVERIFY(!expected.front().isEmpty());
            QCOMPARE(pages[page].front(), expected.front());
            QCOMPARE(pages[page], expected);
        }
    }

    void realPrintDialogOffersFilesButNoRanges()
    {
        // The platform's own dialog, closed by "Cancel" as soon as it shows.
        const std::unique_ptr<Platform> real = MakeQtPlatform();
        bool seen = false;
        QPrintDialog::PrintDialogOptions options;
        // SelectPrinter does not return while the modal dialog is open; the timer still fires
        // inside the dialog's event loop, finds the dialog and rejects it.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            options = dialog->options();
            dialog->reject();
        });
        poll.start();
        const std::unique_ptr<PrintDevice> chosen = real->SelectPrinter(dlg.get());
        poll.stop();
        QVERIFY(seen);
        QVERIFY(!chosen);
        // Printing to a file and collating are offered. Page ranges, selections and the current
        // page are not.
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintToFile));
        QVERIFY(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintPageRange));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintSelection));
        QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    }

    void realPrintDialogPrintsToTheFileTyped()
    {
        // Through the platform's own dialog: the user types a PDF file's
        // name and confirms; the report goes there and the file is named.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("printers are installed: confirming the dialog would print on one");
        const std::unique_ptr<Platform> real = MakeQtPlatform();
        platform.choosePrinter = [&] { return real->SelectPrinter(dlg.get()); };
        const QString path = dir.filePath(QStringLiteral("typed.pdf"));
        QString proposed;
        bool typed = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // If the dialog has no line edit with this name, it is rejected; typed stays false and
            // the check after the print reports it.
            if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))) {
                proposed = file->text();
                file->setText(path);
                typed = true;
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        poll.start();
        FillExample();
        dlg->OnCommand(ID_FILE_PRINT);
        poll.stop();
        QVERIFY2(typed, "no file name field in the print dialog");
        // Before anything is typed, the file name proposed is the application's name with .pdf in
        // the home folder.
        QCOMPARE(proposed, QDir::home().filePath(QCoreApplication::applicationName() + QStringLiteral(".pdf")));
        const test::ShownMessage message = TakeMessage();
        QCOMPARE(message.text, QStringLiteral("Stampato su\n\n") + path);
        QCOMPARE(PdfPageCount(path), 1);
    }

    void unwritablePdfIsAFailure()
    {
        FillExample();
        // The parent folder does not exist, so the PDF cannot be opened. The failure message must
        // name the path, and no file may appear.
        const QString path = dir.filePath(QStringLiteral("missing-folder/report.pdf"));
        ChoosePdf(path);
        dlg->OnCommand(ID_FILE_PRINT);
        const test::ShownMessage message = TakeMessage();
        QCOMPARE(message.text, QStringLiteral("Stampa non riuscita su\n\n") + path);
        QCOMPARE(message.icon, MessageIcon::Warning);
        QVERIFY(!QFile::exists(path));
    }


    void charactersOutsideTheCodePagePrintAsTheFileHoldsThem()
    {
        FillExample();
        // The existing comment below says what these bytes are. They are typed into the form so
        // the report holds characters that the saved file's code page can only partly represent.
        dlg->Form().SetText(IDC_CMAX, "360 \xD0\x96\xE2\x82\xAC");
        ChooseRecorder();
        dlg->OnCommand(ID_FILE_PRINT);
        QCOMPARE(TakeMessage().text, QStringLiteral("Stampato su\n\nRecorder"));
        const std::vector<test::PrintedLine> lines = log->Lines();
        QCOMPARE(lines.size(), std::size_t(35));
        // Line 14: the saved file holds "?" for the Cyrillic letter and keeps
        // the euro sign, which Windows-1252 has.
        QCOMPARE(lines[13].text, std::string("Capacit\xC3\xA0 massima           [pF] : 360 ?\xE2\x82\xAC"));
    }

    void pdfOntoAFullDiskIsAFailureAndLeavesNoFile()
    {
        if (geteuid() != 0)
            QSKIP("a small full file system needs root to mount");
        const QString folder = dir.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkdir(folder));
        // The 64 KiB tmpfs is filled in 4 KiB blocks until a write or a flush fails, so the PDF
        // has no room at all.
        if (mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("cannot mount a tmpfs here");
        {
            QFile filler(folder + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        FillExample();
        const QString path = folder + QStringLiteral("/report.pdf");
        ChoosePdf(path);
        dlg->OnCommand(ID_FILE_PRINT);
        const test::ShownMessage message = TakeMessage();
        // The folder is listed before it is unmounted, because after the detach the path shows the
        // empty folder underneath. The checks come after the unmount because a failing QCOMPARE
        // returns at once and would leave the mount behind.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        QCOMPARE(message.text, QStringLiteral("Stampa non riuscita su\n\n") + path);
        QCOMPARE(message.icon, MessageIcon::Warning);
        // Only the filler remains: neither a partial PDF nor a temporary file was left behind.
        QCOMPARE(left, QStringList{QStringLiteral("filler")});
    }

    void aFullTemporaryFolderDoesNotStopAPdfWhereThereIsRoom()
    {
        if (geteuid() != 0)
            QSKIP("a small full file system needs root to mount");
        // The PDF is drawn beside its target, so only the target's room
        // counts; the temporary folder is not touched.
        const QString scratch = dir.filePath(QStringLiteral("scratch"));
        QVERIFY(QDir().mkdir(scratch));
        if (mount("tmpfs", QFile::encodeName(scratch).constData(), "tmpfs", 0, "size=8k") != 0)
            QSKIP("cannot mount a tmpfs here");
        QFile filler(scratch + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) {
        }
        filler.close();
        const QByteArray saved = qgetenv("TMPDIR");
        // The full scratch file system becomes the temporary folder for this job only. TMPDIR is
        // set back and the file system unmounted before any check can return early.
        qputenv("TMPDIR", QFile::encodeName(scratch));
        FillExample();
        const QString path = dir.filePath(QStringLiteral("roomy.pdf"));
        ChoosePdf(path);
        dlg->OnCommand(ID_FILE_PRINT);
        const test::ShownMessage message = TakeMessage();
        const QStringList left = QDir(scratch).entryList(QDir::Files | QDir::Hidden);
        qputenv("TMPDIR", saved);
        umount2(QFile::encodeName(scratch).constData(), MNT_DETACH);
        QCOMPARE(message.text, QStringLiteral("Stampato su\n\n") + path);
        // A PDF larger than 1000 bytes shows that a whole report was written, even though the
        // temporary folder had no room.
        QVERIFY(QFileInfo(path).size() > 1000);
        QCOMPARE(left, QStringList{QStringLiteral("filler")});
    }

    void anAbortedPdfJobLeavesNoFile()
    {
        // The job's PDF so far has no name, beside the target: nothing of it
        // shows in the folder, during the job or after it.
        const QString folder = dir.filePath(QStringLiteral("aborted"));
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/aborted.pdf");
        {
            CPrinter printer;
            QVERIFY(printer.SelectPrinter([&] { return MakeQtPrintDevice(PdfPrinter(path)); }));
            // StartDocument and PrintLine are expected to return 0 when they succeed; a job and
            // one line are under way before the printer is dropped.
            QCOMPARE(printer.StartDocument("Quadrix"), 0);
            QCOMPARE(printer.PrintLine("a line"), 0);
            // While the job is running, the folder shows no file at all.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        } // dropped before its end
        // Destroying the printer without ending the document leaves neither the target nor any
        // other file.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(PrintCommandTest)
#include "printcommand_test.moc"
