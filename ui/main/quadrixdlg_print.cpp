// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog's Print command: the report, line by line, on the printer
// chosen in the print dialog.
#include "ui/main/quadrixdlg.h"

#include "report/printer.h"
#include "report/reportfile.h"
#include "ui/platform/platform.h"

#include <QCoreApplication>

#include <string>

namespace quadrix {

void CQuadrixDlg::OnFilePrint()
{
    CPrinter printer;
    if (!printer.SelectPrinter([this] { return m_platform.SelectPrinter(this); }))
        return;

    // Any refusal of the printer stops the job; the user is told it failed
    // rather than that it was printed. The printout is the report as a saved
    // file holds it: a character the file cannot hold prints as "?" there too.
    const bool printed =
        PrintReport(printer, QCoreApplication::applicationName().toStdString(), AsStored(BuildReport()));

    const QString name = QString::fromStdString(printer.GetPrinterName());
    if (printed)
        m_platform.MessageBox(this, QStringLiteral("Stampato su\n\n") + name, MessageIcon::Information);
    else
        m_platform.MessageBox(this, QStringLiteral("Stampa non riuscita su\n\n") + name, MessageIcon::Warning);
}

} // namespace quadrix
