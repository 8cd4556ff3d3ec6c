// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/qtcanvas.h"

#include <QFontMetricsF>
#include <QList>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace quadrix {

namespace {

QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QString ToText(const std::string &text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QRect ToRect(const GraphRect &r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The design metrics of a face, read once from the font file at a large
// reference size: the em over the cell height (ascent + descent), which
// turns a cell height into the font's size.
class FaceMetrics {
public:
    explicit FaceMetrics(const QString &face)
    {
        QFont font(face);
        font.setPixelSize(kReference);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setKerning(false);
        m_raw = QRawFont::fromFont(font);
        const double cell = m_raw.isValid() ? m_raw.ascent() + m_raw.descent() : 0.0;
        m_emPerCell = cell > 0 ? kReference / cell : 1.0;
    }

    static FaceMetrics &Of(const QString &face)
    {
        // Kept until the process ends, and never destroyed after the
        // application object that owns the font engines.
        static auto *faces = new std::map<QString, std::unique_ptr<FaceMetrics>>;
        std::unique_ptr<FaceMetrics> &slot = (*faces)[face];
        if (!slot)
            slot = std::make_unique<FaceMetrics>(face);
        return *slot;
    }

    double EmPerCell() const { return m_emPerCell; }
    bool IsValid() const { return m_raw.isValid(); }

private:
    static constexpr int kReference = 2048;
    QRawFont m_raw;
    double m_emPerCell = 1.0;
};

double EmPixels(int cellHeight, const QString &face) { return cellHeight * FaceMetrics::Of(face).EmPerCell(); }

} // namespace

QFont QtCanvas::ToQFont(const GraphFont &font, const QPaintDevice *device)
{
    if (font.face.empty() && font.height == 0)
        return QFont();
    const QString face = ToText(font.face);
    QFont q(face);
    // Drawn as TextWidth measures: unhinted advances, no kerning.
    q.setKerning(false);
    q.setHintingPreference(QFont::PreferNoHinting);
    if (font.height > 0) {
        // Fractional sizes are kept: a cell of 40 pixels is an em of about
        // 35.8 pixels in Arial's metrics, not 35 or 36.
        const double em = EmPixels(font.height, face);
        const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
        q.setPointSizeF(em * 72.0 / dpi);
    }
    return q;
}

QtCanvas::QtCanvas(QPainter *painter, QPaintDevice *device, bool joinLines)
    : m_painter(painter), m_device(device), m_joinLines(joinLines && painter)
{
    if (m_painter) {
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setFont(CurrentQFont());
        m_painter->setBrush(Qt::NoBrush);
        ApplyPen();
        ApplyBackground();
    }
}

QtCanvas::~QtCanvas() { FlushLines(); }

void QtCanvas::FlushLines()
{
    if (m_polyline.size() < 2) {
        m_polyline.clear();
        return;
    }
    if (m_painterHasTextPen)
        ApplyPen();
    m_painter->drawPolyline(m_polyline);
    m_polyline.clear();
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
    else if (m_pen.style == PenStyle::Dash)
        pen.setDashPattern({8.0, 5.0});
    m_painter->setPen(pen);
    m_painterHasTextPen = false;
}

void QtCanvas::UseTextPen()
{
    // QPainter draws text with its pen: switch only when lines were drawn
    // since the last text, not twice for every string.
    if (!m_painterHasTextPen) {
        m_painter->setPen(m_textColor);
        m_painterHasTextPen = true;
    }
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
    FlushLines();
    if (m_painter) {
        m_painter->fillRect(ToRect(r), m_background);
        ApplyBackground();
    }
}

void QtCanvas::SetPen(const GraphPen &pen)
{
    FlushLines();
    m_pen = pen;
    ApplyPen();
}

void QtCanvas::SetFont(const GraphFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    m_qfont.reset();
    m_metrics.reset();
    m_metricsF.reset();
    m_painterFontStale = m_painter != nullptr;
}

const QFont &QtCanvas::CurrentQFont()
{
    if (!m_qfont)
        m_qfont = ToQFont(m_font, m_device);
    return *m_qfont;
}

QFontMetrics &QtCanvas::Metrics()
{
    if (!m_metrics)
        m_metrics.emplace(CurrentQFont(), m_device);
    return *m_metrics;
}

QFontMetricsF &QtCanvas::MetricsF()
{
    if (!m_metricsF)
        m_metricsF.emplace(CurrentQFont(), m_device);
    return *m_metricsF;
}

void QtCanvas::SelectIntoPainter()
{
    if (m_painter && m_painterFontStale) {
        m_painter->setFont(CurrentQFont());
        m_painterFontStale = false;
    }
}

void QtCanvas::MoveTo(int x, int y)
{
    FlushLines();
    m_position = QPoint(x, y);
}

void QtCanvas::LineTo(int x, int y)
{
    const QPoint to(x, y);
    if (m_joinLines) {
        if (m_polyline.isEmpty())
            m_polyline << m_position;
        m_polyline << to;
    } else if (m_painter) {
        if (m_painterHasTextPen)
            ApplyPen();
        m_painter->drawLine(m_position, to);
    }
    m_position = to;
}

void QtCanvas::SetTextColor(Rgb color)
{
    // QPainter's pen carries the text colour; lines take theirs from m_pen
    // again before they are drawn.
    m_textColor = ToColor(color);
    if (m_painter && m_painterHasTextPen)
        m_painter->setPen(m_textColor);
}

void QtCanvas::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    ApplyBackground();
}

int QtCanvas::TextWidth(const std::string &text)
{
    // Measured with the very font and metrics that draw it (unhinted
    // advances, not rounded character by character), rounded up: a text
    // always fits the width it measures, and a visible one never measures 0.
    const double width = std::ceil(MetricsF().horizontalAdvance(ToText(text)));
    if (!(width > 0))
        return 0;
    return static_cast<int>(std::min(width, 1073741824.0));
}

void QtCanvas::DrawText(const std::string &text, const GraphRect &r, unsigned flags)
{
    if (!m_painter)
        return;
    FlushLines();
    int align = (flags & kTextRight) ? Qt::AlignRight : Qt::AlignLeft;
    if (flags & kTextBottom)
        align |= Qt::AlignBottom;
    else if (flags & kTextVCenter)
        align |= Qt::AlignVCenter;
    else
        align |= Qt::AlignTop;
    if (flags & kTextSingleLine)
        align |= Qt::TextSingleLine;
    SelectIntoPainter();
    UseTextPen();
    m_painter->drawText(ToRect(r), align, ToText(text));
}

void QtCanvas::TextOut(int x, int y, const std::string &text)
{
    if (!m_painter)
        return;
    FlushLines();
    SelectIntoPainter();
    const int ascent = Metrics().ascent();

    const QTransform old = m_painter->worldTransform();
    UseTextPen();
    QTransform t = old;
    t.translate(x, y);
    if (m_font.escapement != 0)
        t.rotate(-m_font.escapement / 10.0);
    m_painter->setWorldTransform(t);
    m_painter->drawText(QPoint(0, ascent), ToText(text));
    m_painter->setWorldTransform(old);
}

} // namespace quadrix
