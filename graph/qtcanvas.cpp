#include "graph/qtcanvas.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <map>

namespace quadrix {

namespace {

QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QString ToText(const std::string &text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect ToRect(const GraphRect &r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Em size over cell height (ascent + descent) of a face, measured once at a
// large size where the rounding of the metrics does not matter.
double EmPerCellHeight(const QString &face)
{
    static std::map<QString, double> ratios;
    const auto it = ratios.find(face);
    if (it != ratios.end())
        return it->second;
    QFont font(face);
    constexpr int kReference = 2048;
    font.setPixelSize(kReference);
    const QFontMetricsF metrics(font);
    const double cell = metrics.ascent() + metrics.descent();
    const double ratio = cell > 0 ? kReference / cell : 1.0;
    ratios.emplace(face, ratio);
    return ratio;
}

} // namespace

QFont QtCanvas::ToQFont(const GraphFont &font, const QPaintDevice *device)
{
    if (font.face.empty() && font.height == 0)
        return QFont();
    const QString face = ToText(font.face);
    QFont q(face);
    if (font.height > 0) {
        // Fractional sizes are kept: a cell of 40 pixels is an em of about
        // 35.8 pixels in Arial's metrics, not 35 or 36.
        const double em = font.height * EmPerCellHeight(face);
        const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
        q.setPointSizeF(em * 72.0 / dpi);
    }
    return q;
}

QtCanvas::QtCanvas(QPainter *painter, QPaintDevice *device)
    : m_painter(painter), m_device(device), m_qfont(ToQFont(GraphFont{}, device))
{
    if (m_painter) {
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setFont(m_qfont);
        m_painter->setPen(ToColor(Rgb{}));
        m_painter->setBrush(Qt::NoBrush);
        ApplyPen();
        ApplyBackground();
    }
}

void QtCanvas::ApplyPen()
{
    if (!m_painter)
        return;
    QPen pen(ToColor(m_pen.color));
    pen.setCosmetic(true);
    pen.setWidth(std::max(1, m_pen.width));
    pen.setCapStyle(Qt::FlatCap); // the end pixel of a line is not drawn
    if (m_pen.style == PenStyle::Dot)
        pen.setDashPattern({3.0, 3.0});
    m_painter->setPen(pen);
}

void QtCanvas::ApplyBackground()
{
    if (!m_painter)
        return;
    m_painter->setBackground(m_background);
    m_painter->setBackgroundMode(m_transparent ? Qt::TransparentMode : Qt::OpaqueMode);
}

void QtCanvas::FillRect(const GraphRect &r, Rgb color)
{
    m_background = ToColor(color);
    if (m_painter) {
        m_painter->fillRect(ToRect(r), m_background);
        ApplyBackground();
    }
}

void QtCanvas::SetPen(const GraphPen &pen)
{
    m_pen = pen;
    ApplyPen();
}

void QtCanvas::SetFont(const GraphFont &font)
{
    if (font == m_font && m_metrics)
        return;
    m_font = font;
    m_qfont = ToQFont(font, m_device);
    m_metrics.reset();
    if (m_painter)
        m_painter->setFont(m_qfont);
}

void QtCanvas::MoveTo(int x, int y) { m_position = QPoint(x, y); }

void QtCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    if (m_painter)
        m_painter->drawLine(m_position, to);
    m_position = to;
}

void QtCanvas::SetTextColor(Rgb color)
{
    // The pen carries the text colour in QPainter; lines take theirs from
    // m_pen again whenever a pen is selected.
    m_textColor = ToColor(color);
}

void QtCanvas::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    ApplyBackground();
}

int QtCanvas::TextWidth(const std::string &text)
{
    if (!m_metrics)
        m_metrics.emplace(m_qfont, m_device);
    return m_metrics->horizontalAdvance(ToText(text));
}

void QtCanvas::DrawText(const std::string &text, const GraphRect &r, unsigned flags)
{
    if (!m_painter)
        return;
    int align = (flags & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & kTextBottom)
        align |= Qt::AlignBottom;
    else if (flags & kTextVCenter)
        align |= Qt::AlignVCenter;
    else
        align |= Qt::AlignTop;
    if (flags & kTextSingleLine)
        align |= Qt::TextSingleLine;
    const QPen linePen = m_painter->pen();
    m_painter->setPen(m_textColor);
    m_painter->drawText(ToRect(r), align, ToText(text));
    m_painter->setPen(linePen);
}

void QtCanvas::TextOut(int x, int y, const std::string &text)
{
    if (!m_painter)
        return;
    if (!m_metrics)
        m_metrics.emplace(m_qfont, m_device);
    const QPen linePen = m_painter->pen();
    const QTransform old = m_painter->worldTransform();
    m_painter->setPen(m_textColor);
    QTransform t = old;
    t.translate(x, y);
    if (m_font.escapement != 0)
        t.rotate(-m_font.escapement / 10.0);
    m_painter->setWorldTransform(t);
    m_painter->drawText(QPoint(0, m_metrics->ascent()), ToText(text));
    m_painter->setWorldTransform(old);
    m_painter->setPen(linePen);
}

} // namespace quadrix
