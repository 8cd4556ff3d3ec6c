// SPDX-License-Identifier: GPL-3.0-or-later
// The graph as an SVG document, in a library of its own: only the programs
// that write SVG pictures need Qt Svg.
#pragma once

#include "graph/graphpicture.h"

#include <QByteArray>
#include <QSize>

#include <memory>

class QBuffer;
class QPainter;
class QSvgGenerator;

namespace quadrix {

class LoopForm;
class QtCanvas;

// The picture of RenderGraphImage as an SVG document of size pixels.
QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size,
                          const GraphOverlay &overlay = {});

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
