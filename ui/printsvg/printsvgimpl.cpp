// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/printsvg/printsvgimpl.h"

#include "graph/graphsvg.h"
#include "report/printdevice.h"
#include "report/qtprintdevice.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace quadrix {

namespace {

std::unique_ptr<PrintDevice> SelectPrinter(QWidget *owner)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QCoreApplication::applicationName());
    // Without printers a PDF file is the only way out: propose one in the
    // home folder, named after the program. With printers the default
    // printer stays chosen.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer->setOutputFileName(QDir::home().filePath(QCoreApplication::applicationName() + QStringLiteral(".pdf")));
    QPrintDialog dialog(printer.get(), owner);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return MakeQtPrintDevice(std::move(printer));
}

QByteArray RenderSvg(const LoopForm &form, const GraphLayout &layout, QSize size, const GraphOverlay &overlay)
{
    return RenderGraphSvg(form, layout, size, overlay);
}

const PrintSvgFunctions kFunctions{&SelectPrinter, &RenderSvg};

} // namespace

const PrintSvgFunctions &PrintSvgImplementation() { return kFunctions; }

} // namespace quadrix
