// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as a picture of a whole client area: for the window's copy and
// save commands and for quadrix-cli. Every picture is painted by DrawGraph,
// the code that paints the window, through a QtCanvas on an image or on an
// SVG document (graphsvg.h).
#pragma once

#include "graph/canvas.h"
#include "graph/tuningcurve.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;
class QPaintDevice;

namespace quadrix {

class LoopForm;

// What the window does on a resize to a client area of size: margins of a
// twelfth of each side, both fonts fitted to them, measured on device.
GraphLayout FitGraphLayout(const LoopForm &form, QSize size, const QPaintDevice *device);

// The plot rectangle of a client area of size: the area less the margins.
GraphRect PlotRectOf(QSize size, const GraphLayout &layout);

// The whole client area as the window paints it: black, then DrawGraph.
// dpr is the device pixel ratio: the image has size * dpr pixels.
// overlay, when given, draws over the picture on the same plot rectangle (the
// refined curve, when the window shows it).
using GraphOverlay = std::function<void(GraphCanvas &canvas, const GraphRect &P)>;
QImage RenderGraphImage(const LoopForm &form, const GraphLayout &layout, QSize size, qreal dpr = 1.0,
                        const GraphOverlay &overlay = {});

// Paints the whole client area of size on canvas as the window does (for
// pictures of other kinds, graphsvg.h).
void PaintGraphPicture(const LoopForm &form, const GraphLayout &layout, QSize size, GraphCanvas &canvas,
                       const GraphOverlay &overlay);

// The bytes of a PNG file of image; empty when it could not be encoded.
QByteArray EncodePng(const QImage &image);

} // namespace quadrix
