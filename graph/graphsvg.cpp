// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graphsvg.h"

#include "graph/qtcanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace quadrix {

QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size, const GraphOverlay &overlay)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    // One user unit is one pixel of the window.
    generator.setResolution(96);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Quadrix - Grafico"));
    QPainter painter(&generator);
    {
        // Each run of lines is joined into one polyline, so that the curve is
        // a single path of its points; the canvas draws what it still holds
        // when it goes.
        QtCanvas canvas(&painter, &generator, true);
        PaintGraphPicture(form, layout, size, canvas, overlay);
    }
    painter.end();
    return buffer.data();
}

} // namespace quadrix
