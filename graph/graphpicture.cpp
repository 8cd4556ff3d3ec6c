// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graphpicture.h"

#include "graph/fontfit.h"
#include "graph/qtcanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace quadrix {

GraphLayout FitGraphLayout(const LoopForm &form, QSize size, const QPaintDevice *device)
{
    GraphLayout layout;
    layout.marginX = size.width() / 12;
    layout.marginY = size.height() / 12;
    QtCanvas measure(nullptr, const_cast<QPaintDevice *>(device));
    FitGraphFonts(form, measure, layout.marginX, layout.marginY, &layout.labelFont, &layout.numberFont);
    return layout;
}

GraphRect PlotRectOf(QSize size, const GraphLayout &layout)
{
    return GraphRect{layout.marginX, layout.marginY, size.width() - layout.marginX, size.height() - layout.marginY};
}

namespace {

void PaintPicture(const LoopForm &form, const GraphLayout &layout, QSize size, GraphCanvas &canvas,
                  const GraphOverlay &overlay)
{
    // The window's background erase, then its paint.
    canvas.FillRect(GraphRect{0, 0, size.width(), size.height()}, kGraphBackground);
    DrawGraph(form, canvas, PlotRectOf(size, layout), layout);
    if (overlay)
        overlay(canvas, PlotRectOf(size, layout));
}

} // namespace

QImage RenderGraphImage(const LoopForm &form, const GraphLayout &layout, QSize size, qreal dpr,
                        const GraphOverlay &overlay)
{
    if (!(dpr > 0))
        dpr = 1.0;
    QImage image(size * dpr, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::black);
    QPainter painter(&image);
    QtCanvas canvas(&painter, &image);
    PaintPicture(form, layout, size, canvas, overlay);
    return image;
}

QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size, const GraphOverlay &overlay)
{
    SvgCanvas canvas(size);
    PaintPicture(form, layout, size, canvas, overlay);
    return canvas.Finish();
}

QByteArray EncodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

SvgCanvas::SvgCanvas(QSize size)
    : m_buffer(std::make_unique<QBuffer>()), m_generator(std::make_unique<QSvgGenerator>())
{
    m_buffer->open(QIODevice::WriteOnly);
    m_generator->setOutputDevice(m_buffer.get());
    // One user unit is one pixel of the window.
    m_generator->setResolution(96);
    m_generator->setSize(size);
    m_generator->setViewBox(QRect(QPoint(0, 0), size));
    m_generator->setTitle(QStringLiteral("Quadrix - Grafico"));
    m_painter = std::make_unique<QPainter>(m_generator.get());
    m_canvas = std::make_unique<QtCanvas>(m_painter.get(), m_generator.get(), true);
}

SvgCanvas::~SvgCanvas() { Finish(); }

QByteArray SvgCanvas::Finish()
{
    if (m_painter) {
        m_canvas.reset(); // draws what it still holds
        m_painter->end();
        m_painter.reset();
    }
    return m_buffer->data();
}

void SvgCanvas::FillRect(const GraphRect &r, Rgb color)
{
    if (m_canvas)
        m_canvas->FillRect(r, color);
}
GraphPen SvgCanvas::Pen() const { return m_canvas ? m_canvas->Pen() : GraphPen{}; }
void SvgCanvas::SetPen(const GraphPen &pen)
{
    if (m_canvas)
        m_canvas->SetPen(pen);
}
GraphFont SvgCanvas::Font() const { return m_canvas ? m_canvas->Font() : GraphFont{}; }
void SvgCanvas::SetFont(const GraphFont &font)
{
    if (m_canvas)
        m_canvas->SetFont(font);
}
void SvgCanvas::MoveTo(int x, int y)
{
    if (m_canvas)
        m_canvas->MoveTo(x, y);
}
void SvgCanvas::LineTo(int x, int y)
{
    if (m_canvas)
        m_canvas->LineTo(x, y);
}
void SvgCanvas::SetTextColor(Rgb color)
{
    if (m_canvas)
        m_canvas->SetTextColor(color);
}
void SvgCanvas::SetTransparent(bool transparent)
{
    if (m_canvas)
        m_canvas->SetTransparent(transparent);
}
int SvgCanvas::TextWidth(const std::string &text) { return m_canvas ? m_canvas->TextWidth(text) : 0; }
void SvgCanvas::DrawText(const std::string &text, const GraphRect &r, unsigned flags)
{
    if (m_canvas)
        m_canvas->DrawText(text, r, flags);
}
void SvgCanvas::TextOut(int x, int y, const std::string &text)
{
    if (m_canvas)
        m_canvas->TextOut(x, y, text);
}

} // namespace quadrix
