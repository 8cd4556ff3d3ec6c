// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and SVG pictures, the only parts of the window program that need
// Qt Print Support and Qt Svg. The program keeps them in a module of its own
// (modules/libquadrix-printsvg.so beside the program file), loaded when first
// needed, so that starting the program loads neither library.
#pragma once

#include "graph/graphpicture.h"
#include "version.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstddef>
#include <memory>

class QWidget;

namespace quadrix {

class LoopForm;
class PrintDevice;

struct PrintSvgFunctions {
    // kPrintSvgVersion and sizeof(PrintSvgFunctions) of the build that made
    // the module: a module of another build is refused.
    const char *version;
    std::size_t size;
    // The system's print dialog over a printer (over a PDF file in the home
    // folder when the system has no printer); the device chosen, or nullptr
    // when the dialog was cancelled.
    std::unique_ptr<PrintDevice> (*selectPrinter)(QWidget *owner);
    // RenderGraphSvg (graph/graphsvg.h).
    QByteArray (*renderGraphSvg)(const LoopForm &form, const GraphLayout &layout, QSize size,
                                 const GraphOverlay &overlay);
};

inline constexpr char kPrintSvgVersion[] = QUADRIX_VERSION;

// The functions: those given to UsePrintSvg, else the module's, loaded on
// the first call. nullptr when the module cannot be loaded; error (when
// given) then tells why.
const PrintSvgFunctions *PrintSvg(QString *error = nullptr);

// Gives the functions to use instead of the module's: for a program that
// links them in (printsvgimpl.h).
void UsePrintSvg(const PrintSvgFunctions *functions);

// Loads the module from path; nullptr, with the reason in error, when it
// cannot be loaded or comes from another build. A module loaded stays
// loaded.
const PrintSvgFunctions *LoadPrintSvgModule(const QString &path, QString *error);

// Where the program looks for the module: in the folder "modules" beside
// its own file.
QString PrintSvgModulePath();

} // namespace quadrix
