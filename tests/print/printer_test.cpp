// SPDX-License-Identifier: GPL-3.0-or-later
// The print job against a recording device: font, page geometry, page
// breaks and the results of refused calls.
#include "recordingdevice.h"

#include "report/pdfcheck.h"
#include "report/printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quadrix {
namespace {

using test::PrintLog;
using test::RecordingDevice;
using test::RecordingSetup;

// Each test builds one of these; the log is shared with the device so that tests can still read it
// after resetting the printer, which is when any unfinished job gets aborted.
struct Job {
    std::shared_ptr<PrintLog> log = std::make_shared<PrintLog>();
    std::unique_ptr<CPrinter> printer = std::make_unique<CPrinter>();

    explicit Job(RecordingSetup setup)
    {
        // SelectPrinter answers 1 when the factory yields a device; as the first test shows, it
        // answers 0 when the factory yields none or is null.
        const int chosen = printer->SelectPrinter([&] { return std::make_unique<RecordingDevice>(setup, log); });
        EXPECT_EQ(chosen, 1);
    }
};

// A page of 200 pixels per inch (margins of 100) with lines 10 pixels high.
RecordingSetup SmallPage(int vertRes)
{
    RecordingSetup setup;
    setup.logPixelsX = 200;
    setup.logPixelsY = 200;
    // With margins of 100 pixels at 200 dpi, the page limit for a line's top is vertRes - 100.
    setup.vertRes = vertRes;
    setup.cellHeight = 8;
    setup.internalLeading = 2;
    return setup;
}

std::vector<std::string> Pieces(int count)
{
    std::vector<std::string> pieces;
    for (int i = 0; i < count; ++i)
        pieces.push_back("line " + std::to_string(i));
    return pieces;
}

TEST(CPrinter, CancelledDialogLeavesNoPrinter)
{
    CPrinter printer;
    EXPECT_EQ(printer.SelectPrinter([] { return nullptr; }), 0);
    EXPECT_EQ(printer.GetPrinterName(), "");
    EXPECT_EQ(printer.SelectPrinter(nullptr), 0);
    // Without a printer nothing can be started.
    EXPECT_EQ(printer.StartDocument("doc"), -1);
}

TEST(CPrinter, TakesTheChosenPrinterAndItsName)
{
    RecordingSetup setup;
    setup.name = "Ufficio-Laser";
    Job job(setup);
    EXPECT_EQ(job.printer->GetPrinterName(), "Ufficio-Laser");
    EXPECT_TRUE(job.log->calls.empty());
}

TEST(CPrinter, FontHeightIsTwelvePointsRoundedToThePixel)
{
    struct Case {
        int logPixelsY;
        int height;
    };
    // The expected height is 12 * dpi / 72 rounded half up: 75 dpi gives 12.5, so 13; 100 gives
    // 16.67, so 17; 74 gives 12.33, so 12; 3 gives 0.5, so 1; 1 gives 0.17, so 0.
    const Case cases[] = {{72, 12},   {75, 13},    {96, 16}, {100, 17}, {150, 25}, {300, 50},
                          {600, 100}, {1200, 200}, {74, 12}, {1, 0},    {3, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(CPrinter::PointFontHeight(120, c.logPixelsY), c.height) << c.logPixelsY << " dpi";
}

TEST(CPrinter, StartDocumentSelectsCourierNewThenStartsTheJob)
{
    RecordingSetup setup;
    setup.logPixelsY = 300;
    Job job(setup);
    // StartDocument answers 0 on success; the font comes before StartDoc, and no page is started
    // yet. Its height is 12 * 300 / 72 = 50 pixels.
    ASSERT_EQ(job.printer->StartDocument("quadrix"), 0);
    EXPECT_EQ(job.log->fontFace, "Courier New");
    EXPECT_EQ(job.log->fontHeight, 50);
    EXPECT_EQ(job.log->calls, (std::vector<std::string>{"SelectFont", "StartDoc quadrix"}));
}

TEST(CPrinter, FirstLineAtHalfAnInchAndLinesOneCellPlusLeadingApart)
{
    RecordingSetup setup;
    setup.logPixelsX = 301; // halves truncate
    setup.logPixelsY = 599;
    setup.cellHeight = 57;
    setup.internalLeading = 7;
    Job job(setup);
    ASSERT_EQ(job.printer->StartDocument("doc"), 0);
    for (const char *text : {"uno", "", "tre"})
        ASSERT_EQ(job.printer->PrintLine(text), 0);
    ASSERT_EQ(job.printer->EndDocument(), 0);

    // The margin is half of each resolution: 301 / 2 = 150 across and 599 / 2 = 299 down. The line
    // step is cellHeight + internalLeading = 57 + 7 = 64, and the empty piece still takes its
    // step.
    ASSERT_EQ(job.log->pages.size(), 1u);
    const auto &lines = job.log->pages[0];
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].x, 150);
    EXPECT_EQ(lines[0].y, 299);
    EXPECT_EQ(lines[1].x, 150);
    EXPECT_EQ(lines[1].y, 299 + 64);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[2].y, 299 + 128);
    EXPECT_EQ(lines[2].text, "tre");
    EXPECT_EQ(job.log->calls.back(), "EndDoc");
    EXPECT_EQ(job.log->drawnOutsidePage, 0);
}

// Lines k = 0, 1, 2 of a page have their tops at 100, 110, 120; the limit is
// the page height less the 100 pixels of the top margin.
TEST(CPrinter, PageBreaksOnlyBeforeALineWhoseTopIsBelowTheLimit)
{
    struct Case {
        int vertRes;
        std::vector<int> linesPerPage; // for 5 lines
    };
    // For 240 the limit is 140, exactly the fifth top (100 + 4 * 10), so all five lines share one
    // page. For 0 the limit is -100, yet each page still takes its first line.
    const Case cases[] = {
        // The third top (120) lies exactly on the limit: still printed.
        {220, {3, 2}},
        // One pixel less: it goes to the next page.
        {219, {2, 2, 1}},
        {210, {2, 2, 1}},
        // The second top (110) lies below 109.
        {209, {1, 1, 1, 1, 1}},
        {240, {5}},
        // A page shorter than its margins: one line each.
        {0, {1, 1, 1, 1, 1}},
    };
    for (const Case &c : cases) {
        Job job(SmallPage(c.vertRes));
        ASSERT_EQ(job.printer->StartDocument("doc"), 0);
        for (const std::string &piece : Pieces(5))
            ASSERT_EQ(job.printer->PrintLine(piece), 0);
        ASSERT_EQ(job.printer->EndDocument(), 0);

        // Whatever the break pattern, every page restarts at the top margin and steps 10 pixels
        // per line.
        std::vector<int> perPage;
        for (const auto &page : job.log->pages) {
            perPage.push_back(static_cast<int>(page.size()));
            ASSERT_FALSE(page.empty());
            EXPECT_EQ(page.front().y, 100) << "first line of a page at the top margin";
            for (std::size_t i = 0; i < page.size(); ++i)
                EXPECT_EQ(page[i].y, 100 + 10 * static_cast<int>(i));
        }
        EXPECT_EQ(perPage, c.linesPerPage) << "page height " << c.vertRes;
        // Every page opened must be closed, either by a break or by EndDocument, so the StartPage
        // and EndPage counts match the page count.
        int starts = 0, ends = 0;
        for (const std::string &call : job.log->calls) {
            starts += call == "StartPage";
            ends += call == "EndPage";
        }
        EXPECT_EQ(starts, static_cast<int>(c.linesPerPage.size()));
        EXPECT_EQ(ends, starts);
    }
}

TEST(CPrinter, EmptyLastPieceIsPrintedAndCanOpenAPage)
{
    // 34 lines fill the page exactly; the 35th piece, empty, opens page 2.
    Job job(SmallPage(200 + 33 * 10));
    ASSERT_EQ(job.printer->StartDocument("doc"), 0);
    std::vector<std::string> pieces = Pieces(34);
    pieces.push_back("");
    for (const std::string &piece : pieces)
        ASSERT_EQ(job.printer->PrintLine(piece), 0);
    ASSERT_EQ(job.printer->EndDocument(), 0);

    // A page height of 530 gives a limit of 430, which is the top of the 34th line (100 + 33 *
    // 10). The 35th top, 440, passes it, so the empty piece still opens page 2 at 100.
    ASSERT_EQ(job.log->pages.size(), 2u);
    EXPECT_EQ(job.log->pages[0].size(), 34u);
    ASSERT_EQ(job.log->pages[1].size(), 1u);
    EXPECT_EQ(job.log->pages[1][0].text, "");
    EXPECT_EQ(job.log->pages[1][0].y, 100);
}

TEST(CPrinter, RefusedJobIsReportedAndNothingIsDrawn)
{
    RecordingSetup setup;
    setup.failStartDoc = true;
    Job job(setup);
    EXPECT_EQ(job.printer->StartDocument("doc"), -1);
    // Once StartDoc is refused (-1), later calls answer -2 and reach no device.
    EXPECT_EQ(job.printer->PrintLine("x"), -2);
    EXPECT_EQ(job.printer->EndDocument(), -2);
    job.printer.reset();
    // Destroying the printer after a refused StartDoc sends no AbortDoc and no page calls.
    EXPECT_EQ(job.log->calls, (std::vector<std::string>{"SelectFont", "StartDoc doc"}));
}

TEST(CPrinter, RefusedPagesAreReportedAndTheLineIsNotPrinted)
{
    struct Case {
        const char *what;
        int failStartPage;
        int failEndPage;
        int failingLine; // index of the line whose PrintLine fails
        // A refused StartPage gives -2, and a refused EndPage at a break gives -1.
        int result;
    };
    // Two lines per page (page height 210).
    const Case cases[] = {
        {"first page cannot start", 0, -1, 0, -2},
        {"page cannot end at a break", -1, 0, 2, -1},
        {"next page cannot start", 1, -1, 2, -2},
        {"third page cannot start", 2, -1, 4, -2},
    };
    for (const Case &c : cases) {
        RecordingSetup setup = SmallPage(210);
        setup.failStartPage = c.failStartPage;
        setup.failEndPage = c.failEndPage;
        Job job(setup);
        ASSERT_EQ(job.printer->StartDocument("doc"), 0);
        const std::vector<std::string> pieces = Pieces(6);
        int drawn = 0;
        for (int i = 0; i < c.failingLine; ++i) {
            ASSERT_EQ(job.printer->PrintLine(pieces[static_cast<std::size_t>(i)]), 0) << c.what;
            ++drawn;
        }
        EXPECT_EQ(job.printer->PrintLine(pieces[static_cast<std::size_t>(c.failingLine)]), c.result) << c.what;
        // The failing line is never drawn, so only the lines that succeeded are on record.
        EXPECT_EQ(static_cast<int>(job.log->Lines().size()), drawn) << c.what;
        EXPECT_EQ(job.log->drawnOutsidePage, 0) << c.what;
        // The job left unfinished is dropped with the printer.
        job.printer.reset();
        // A job left open when the printer is destroyed ends with AbortDoc.
        EXPECT_EQ(job.log->calls.back(), "AbortDoc") << c.what;
    }
}

TEST(CPrinter, EndDocumentReportsWhichStepWasRefused)
{
    struct Case {
        int failEndPage;
        bool failEndDoc;
        int result;
        std::vector<std::string> tail; // the calls from the end of the page on
    };
    const Case cases[] = {
        {-1, false, 0, {"EndPage", "EndDoc"}},
        {0, false, -1, {"EndPage", "AbortDoc"}},
        {-1, true, -2, {"EndPage", "EndDoc"}},
    };
    for (const Case &c : cases) {
        RecordingSetup setup;
        setup.failEndPage = c.failEndPage;
        setup.failEndDoc = c.failEndDoc;
        Job job(setup);
        ASSERT_EQ(job.printer->StartDocument("doc"), 0);
        ASSERT_EQ(job.printer->PrintLine("x"), 0);
        EXPECT_EQ(job.printer->EndDocument(), c.result);
        job.printer.reset();
        const auto &calls = job.log->calls;
        ASSERT_GE(calls.size(), c.tail.size());
        // The tail is compared against the last calls; the length is cast to long so it can be
        // subtracted from the iterator.
        EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(c.tail.size()), calls.end()), c.tail)
            << "result " << c.result;
    }
}

// A small PDF as a writer lays it out: header, one object, the cross
// reference at offset 45, the trailer.
const std::string kPdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                         "xref\n0 2\n0000000000 65535 f \n0000000009 00000 n \n"
                         "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n45\n%%EOF\n";

TEST(PdfCheck, OnlyAWholeDocumentPasses)
{
    // The mutations below rely on the cross reference starting at offset 45, so this guard stops
    // them from testing the wrong thing if kPdf changes.
    ASSERT_EQ(kPdf.substr(45, 4), "xref");
    std::string streamXref = kPdf;
    // The startxref offset now lands on an object header instead of the xref keyword, and the
    // check must accept that form.
    streamXref.replace(45, 4, "7 0 obj");
    std::string badOffset = kPdf;
    // Only the startxref value is changed, by matching it with its surrounding newlines so that
    // nothing else in the body is touched.
    badOffset.replace(badOffset.find("\n45\n"), 4, "\n9999\n");
    std::string wrongTarget = kPdf;
    wrongTarget.replace(wrongTarget.find("\n45\n"), 4, "\n10\n");
    struct Case {
        const char *name;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole", kPdf, true},
        {"blanks after the end", kPdf + "\r\n  \n", true},
        {"cross-reference stream", streamXref, true},
        {"empty", "", false},
        {"header only", "%PDF-1.4\n", false},
        {"cut in the middle", kPdf.substr(0, kPdf.size() / 2), false},
        {"cut inside %%EOF", kPdf.substr(0, kPdf.size() - 3), false},
        {"no header", kPdf.substr(1), false},
        {"offset past the end", badOffset, false},
        {"offset not at the cross reference", wrongTarget, false},
        {"zeros after a cut", kPdf.substr(0, 60) + std::string(200, '\0'), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfIsComplete(c.bytes), c.whole) << c.name;
}

} // namespace
} // namespace quadrix
