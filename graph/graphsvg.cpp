// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/graphsvg.h"

#include "graph/qtcanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

namespace quadrix {

QByteArray RenderGraphSvg(const LoopForm &form, const GraphLayout &layout, QSize size, const GraphOverlay &overlay)
{
    SvgCanvas canvas(size);
    PaintGraphPicture(form, layout, size, canvas, overlay);
    return canvas.Finish();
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
