// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin object of libquadrix-printsvg.so, the module of printing and SVG
// pictures that the window program loads when first needed (printsvg.h). Its
// metadata (printsvgmodule.json, made by CMake) names the build it came from.
#include "ui/printsvg/printsvgimpl.h"

#include <QObject>
#include <QtPlugin>

namespace quadrix {

class PrintSvgModule final : public QObject, public PrintSvgPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.trevalis.Quadrix.PrintSvg/1" FILE "printsvgmodule.json")
    Q_INTERFACES(quadrix::PrintSvgPlugin)

public:
    const PrintSvgFunctions *Functions() const override { return &PrintSvgImplementation(); }
};

} // namespace quadrix

#include "printsvgmodule.moc"
