// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's Print command: the report, line by line, on the printer
// chosen in the print dialog.
#include "quadrixdlg.h"

#include "report/printer.h"
#include "ui/platform.h"

#include <QCoreApplication>

#include <string>

namespace quadrix {

namespace {

// Cuts the report at each line feed; the line feeds belong to no piece, so a
// report that ends with one has an empty last piece.
template <typename Visit> bool ForEachPiece(const std::string &report, Visit visit)
{
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = report.find('\n', start);
        if (!visit(report.substr(start, end == std::string::npos ? std::string::npos : end - start)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

void CQuadrixDlg::OnFilePrint()
{
    CPrinter printer;
    if (!printer.SelectPrinter([this] { return m_platform.SelectPrinter(this); }))
        return;

    // Any refusal of the printer stops the job; the user is told it failed
    // rather than that it was printed.
    bool printed = printer.StartDocument(QCoreApplication::applicationName().toStdString()) == 0;
    if (printed) {
        const std::string report = BuildReport();
        printed = ForEachPiece(report, [&printer](const std::string &piece) { return printer.PrintLine(piece) == 0; });
    }
    if (printed)
        printed = printer.EndDocument() == 0;

    const QString name = QString::fromStdString(printer.GetPrinterName());
    if (printed)
        m_platform.MessageBox(this, QStringLiteral("Stampato su\n\n") + name, MessageIcon::Information);
    else
        m_platform.MessageBox(this, QStringLiteral("Stampa non riuscita su\n\n") + name, MessageIcon::Warning);
}

} // namespace quadrix
