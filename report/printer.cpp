// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/printer.h"

#include <utility>

namespace quadrix {

// m_bDocOpen is cleared before EndDoc is tried, so only a job that was never ended, or whose last
// page could not be ended, is aborted here.
CPrinter::~CPrinter()
{
    if (m_pDC && m_bDocOpen)
        m_pDC->AbortDoc();
}

int CPrinter::SelectPrinter(const PrinterChooser &choose)
{
    // On cancel m_pDC is left as it was, so a previously chosen device is kept.
    std::unique_ptr<PrintDevice> device = choose ? choose() : nullptr;
    if (!device)
        return 0;
    m_pDC = std::move(device);
    m_strPrinterName = m_pDC->Name();
    return 1;
}

int CPrinter::PointFontHeight(int tenthsOfPoint, int logPixelsY)
{
    // Rounds halves away from zero; |product / 720| always fits an int.
    const long long product = static_cast<long long>(logPixelsY) * tenthsOfPoint;
    // Rounds dpi times tenths over 720, since an inch holds 720 tenths of a point; 12 point at 600
    // dpi gives (72000 + 360) / 720 = 100 pixels.
    const long long rounded = product >= 0 ? (product + 360) / 720 : -((-product + 360) / 720);
    return static_cast<int>(rounded);
}

int CPrinter::StartDocument(const std::string &documentName)
{
    if (!m_pDC)
        return -1;
    // Whether or not the font could be made, the job goes on in the
    // device's own font, as a printer driver would.
    m_pDC->SelectFont(kFontFace, PointFontHeight(kFontTenthsOfPoint, m_pDC->LogPixelsY()));
    if (!m_pDC->StartDoc(documentName))
        return -1;
    m_bDocOpen = true;

    const PrintTextMetrics metrics = m_pDC->TextMetrics();
    m_nLineHeight = metrics.height + metrics.internalLeading;
    // Half an inch in pixels; 600 dpi gives a 300-pixel margin.
    m_nTopMargin = m_pDC->LogPixelsY() / 2;
    m_nLeftMargin = m_pDC->LogPixelsX() / 2;
    m_nPageHeight = m_pDC->VertRes();
    m_nCurrentY = m_nTopMargin;
    m_bPageOpen = 0;
    return 0;
}

int CPrinter::PrintLine(const std::string &text)
{
    if (!m_pDC || !m_bDocOpen)
        return -2;
    bool started = false;
    if (!m_bPageOpen) {
        if (!m_pDC->StartPage())
            return -2;
        started = true;
    } else if (static_cast<long long>(m_nCurrentY) > static_cast<long long>(m_nPageHeight) - m_nTopMargin) {
        if (!m_pDC->EndPage())
            return -1;
        m_bPageOpen = 0;
        if (!m_pDC->StartPage())
            return -2;
        started = true;
    }
    if (started) {
        m_nCurrentY = m_nTopMargin;
        m_bPageOpen = 1;
    }
    m_pDC->TextOut(m_nLeftMargin, m_nCurrentY, text);
    m_nCurrentY += m_nLineHeight;
    return 0;
}

int CPrinter::EndDocument()
{
    if (!m_pDC || !m_bDocOpen)
        return -2;
    if (!m_pDC->EndPage())
        return -1;
    m_bPageOpen = 0;
    m_bDocOpen = false;
    if (!m_pDC->EndDoc())
        return -2;
    return 0;
}

bool PrintReport(CPrinter &printer, const std::string &documentName, const std::string &report)
{
    if (printer.StartDocument(documentName) != 0)
        return false;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = report.find('\n', start);
        // For "a\nb\n" the pieces are "a", "b" and ""; an empty report still prints one empty
        // line.
        const std::string piece = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (printer.PrintLine(piece) != 0)
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return printer.EndDocument() == 0;
}

} // namespace quadrix
