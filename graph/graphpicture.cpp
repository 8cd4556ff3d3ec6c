// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graphpicture.h"

#include "graph/fontfit.h"
#include "graph/qtcanvas.h"

#include <QBuffer>
#include <QPainter>

namespace quadrix {

GraphLayout FitGraphLayout(const LoopForm &form, QSize size, const QPaintDevice *device)
{
    GraphLayout layout;
    // Integer division: a 1200 x 600 area gives margins of 100 and 50.
    layout.marginX = size.width() / 12;
    layout.marginY = size.height() / 12;
    // With no painter the canvas draws nothing and only measures text on device. The cast is
    // needed because QtCanvas takes a non-const device.
    QtCanvas measure(nullptr, const_cast<QPaintDevice *>(device));
    // When marginY is 0 or less, both fonts keep the values layout was built with.
    FitGraphFonts(form, measure, layout.marginX, layout.marginY, &layout.labelFont, &layout.numberFont);
    return layout;
}

GraphRect PlotRectOf(QSize size, const GraphLayout &layout)
{
    // For 1200 x 600 with margins 100 and 50, the plot is {100, 50, 1100, 550}.
    return GraphRect{layout.marginX, layout.marginY, size.width() - layout.marginX, size.height() - layout.marginY};
}

void PaintGraphPicture(const LoopForm &form, const GraphLayout &layout, QSize size, GraphCanvas &canvas,
                       const GraphOverlay &overlay)
{
    // The window's background erase, then its paint.
    canvas.FillRect(GraphRect{0, 0, size.width(), size.height()}, kGraphBackground);
    DrawGraph(form, canvas, PlotRectOf(size, layout), layout);
    if (overlay)
        overlay(canvas, PlotRectOf(size, layout));
}

QImage RenderGraphImage(const LoopForm &form, const GraphLayout &layout, QSize size, qreal dpr,
                        const GraphOverlay &overlay)
{
    // The negated test also turns a NaN ratio into 1.
    if (!(dpr > 0))
        dpr = 1.0;
    // An 800 x 600 area at ratio 1.5 gives 1200 x 900 pixels. The ratio set below keeps painting
    // in area units.
    QImage image(size * dpr, QImage::Format_RGB32);
    // A null image (empty size or failed allocation) is returned as it is, and EncodePng turns it
    // into an empty array.
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The canvas is declared after the painter, so it is destroyed first, and its destructor's
    // FlushLines still has a live painter.
    QtCanvas canvas(&painter, &image);
    PaintGraphPicture(form, layout, size, canvas, overlay);
    return image;
}

QByteArray EncodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed save both give an empty array, never partial bytes.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace quadrix
