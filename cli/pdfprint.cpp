// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pdfprint.h"

#include "report/printer.h"
#include "report/qtprintdevice.h"
#include "cli/offscreen.h"
#include "report/reportfile.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrinter>

#include <memory>
#include <utility>

namespace quadrix {

namespace {

constexpr const char *kDocumentName = "Quadrix";

} // namespace

bool PrintReportToPdf(const std::string &report, const std::string &path, std::string &message)
{
    const std::unique_ptr<QGuiApplication> application = StartOffscreen();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The printer needs a name to print to a file; the PDF goes to `path`
    // itself, byte for byte, whatever encoding the name is in.
    printer->setOutputFileName(QFile::decodeName(path.c_str()));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setDocName(QString::fromLatin1(kDocumentName));

    bool printed = false;
    std::string name = path;
    {
        CPrinter job;
        if (job.SelectPrinter([&printer, &path] { return MakeQtPrintDevice(std::move(printer), path); })) {
            name = job.GetPrinterName();
            printed = PrintReport(job, kDocumentName, AsStored(report));
        }
    }
    if (!printed)
        message = "Stampa non riuscita su\n\n" + name;
    return printed;
}

} // namespace quadrix
