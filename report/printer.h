// SPDX-License-Identifier: GPL-3.0-or-later
// CPrinter: one print job of the report, from the choice of the printer to
// the end of the job. It prints line by line in 12-point "Courier New" with
// half-inch top and left margins and starts a new page before a line whose
// top would lie below the page height less the top margin (the bottom margin
// equals the top one).
#pragma once

#include "report/printdevice.h"

#include <functional>
#include <memory>
#include <string>

namespace quadrix {

class CPrinter {
public:
    // Shows the print dialog: the chosen printer, or nullptr on cancel.
    using PrinterChooser = std::function<std::unique_ptr<PrintDevice>()>;

    CPrinter() = default;
    CPrinter(const CPrinter &) = delete;
    CPrinter &operator=(const CPrinter &) = delete;
    // Drops a job that was started and not ended, then the device.
    virtual ~CPrinter();

    // 1 when a printer was chosen (this object then owns it), 0 on cancel.
    int SelectPrinter(const PrinterChooser &choose);

    // Selects the font, starts the job under documentName and fixes the page
    // geometry: 0, or -1 when the device refused to start the job.
    int StartDocument(const std::string &documentName);

    // Prints one line, starting or changing pages as needed: 0, -1 when the
    // current page could not be ended, -2 when a new page could not be
    // started; on failure the line is not printed.
    int PrintLine(const std::string &text);

    // Ends the page and the job: 0, -1 when the page could not be ended (the
    // job is then left open), -2 when the job could not be ended.
    int EndDocument();

    std::string GetPrinterName() const { return m_strPrinterName; }

    // The font's height in pixels for a point size in tenths of a point on a
    // device of logPixelsY pixels per inch, rounded to the nearest pixel.
    static int PointFontHeight(int tenthsOfPoint, int logPixelsY);

    static constexpr const char *kFontFace = "Courier New";
    static constexpr int kFontTenthsOfPoint = 120;

private:
    std::unique_ptr<PrintDevice> m_pDC;
    int m_nTopMargin = 0;
    int m_nLeftMargin = 0;
    int m_nPageHeight = 0;
    int m_nCurrentY = 0;
    int m_nLineHeight = 0;
    int m_bPageOpen = 0;
    std::string m_strPrinterName;
    bool m_bDocOpen = false; // a started job not yet ended
};

// One whole job of a report: StartDocument, one PrintLine for each piece of
// the report cut at its line feeds (a report that ends with one has an empty
// last piece), EndDocument. Stops at the first refusal of the printer; true
// only when the whole job was printed and ended.
bool PrintReport(CPrinter &printer, const std::string &documentName, const std::string &report);

} // namespace quadrix
