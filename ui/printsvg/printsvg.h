// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and SVG pictures, the only parts of the window program that need
// Qt Print Support and Qt Svg. The program keeps them in a module of its own
// (modules/libquadrix-printsvg.so beside the program file), a Qt plugin
// loaded when first needed, so that starting the program loads neither
// library.
#pragma once

#include "graph/graphpicture.h"
#include "version.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QtPlugin>

#include <memory>

class QWidget;

namespace quadrix {

class LoopForm;
class PrintDevice;

struct PrintSvgFunctions {
    // The system's print dialog over a printer (over a PDF file in the home
    // folder when the system has no printer); the device chosen, or nullptr
    // when the dialog was cancelled.
    std::unique_ptr<PrintDevice> (*selectPrinter)(QWidget *owner);
    // RenderGraphSvg (graph/graphsvg.h).
    QByteArray (*renderGraphSvg)(const LoopForm &form, const GraphLayout &layout, QSize size,
                                 const GraphOverlay &overlay);
};

// What the module's plugin object offers. C++ objects cross between the
// program and the module, so the module must come from the very same build:
// Qt checks its own version and build key from the plugin's metadata, and
// LoadPrintSvgModule compares the metadata's "build" (kPrintSvgBuild: the
// program's version, compiler and build options) before the library is
// loaded at all.
class PrintSvgPlugin {
public:
    virtual ~PrintSvgPlugin() = default;
    virtual const PrintSvgFunctions *Functions() const = 0;
};

// The build the program was made by; the module's metadata must say the same.
extern const char kPrintSvgBuild[];

// The functions: those given to UsePrintSvg, else the module's, loaded on
// the first call. nullptr when the module cannot be loaded; error (when
// given) then tells why.
const PrintSvgFunctions *PrintSvg(QString *error = nullptr);

// Gives the functions to use instead of the module's: for a program that
// links them in (printsvgimpl.h).
void UsePrintSvg(const PrintSvgFunctions *functions);

// Loads the module from path; nullptr, with the reason in error, when it
// cannot be loaded, is not the module, or comes from another build (then it
// is not even loaded). A module loaded stays loaded.
const PrintSvgFunctions *LoadPrintSvgModule(const QString &path, QString *error);

// Where the program looks for the module: in the folder "modules" beside
// its own file.
QString PrintSvgModulePath();

} // namespace quadrix

// Changed whenever PrintSvgPlugin or PrintSvgFunctions change.
#define QUADRIX_PRINTSVG_IID "org.trevalis.Quadrix.PrintSvg/1"
Q_DECLARE_INTERFACE(quadrix::PrintSvgPlugin, QUADRIX_PRINTSVG_IID)
