// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as a picture of a whole client area: for the window's copy and
// save commands and for quadrix-cli. Every picture is painted by DrawGraph,
// the code that paints the window, through a canvas of its kind: QtCanvas on
// an image, SvgCanvas on an SVG document.
#pragma once

#include "graph/canvas.h"
#include "graph/tuningcurve.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <memory>

class QBuffer;
class QPainter;
class QPaintDevice;
class QSvgGenerator;

namespace quadrix {

class LoopForm;
class QtCanvas;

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

// The same picture as an SVG document of size pixels.
QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size,
                          const GraphOverlay &overlay = {});

// The bytes of a PNG file of image; empty when it could not be encoded.
QByteArray EncodePng(const QImage &image);

// A GraphCanvas that writes an SVG document: the drawing goes through a
// QtCanvas on a QSvgGenerator, with each run of lines joined into one
// polyline, so that the curve is a single path of its points.
class SvgCanvas final : public GraphCanvas {
public:
    explicit SvgCanvas(QSize size);
    ~SvgCanvas() override;

    // Ends the document and gives its bytes; the canvas draws nothing more.
    QByteArray Finish();

    void FillRect(const GraphRect &r, Rgb color) override;
    GraphPen Pen() const override;
    void SetPen(const GraphPen &pen) override;
    GraphFont Font() const override;
    void SetFont(const GraphFont &font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetTextColor(Rgb color) override;
    void SetTransparent(bool transparent) override;
    int TextWidth(const std::string &text) override;
    void DrawText(const std::string &text, const GraphRect &r, unsigned flags) override;
    void TextOut(int x, int y, const std::string &text) override;

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QSvgGenerator> m_generator;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QtCanvas> m_canvas;
};

} // namespace quadrix
