// SPDX-License-Identifier: GPL-3.0-or-later
// QtCanvas: the GraphCanvas that paints with a QPainter, or only measures
// text for a paint device when it has no painter.
#pragma once

#include "graph/canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QPolygon>

#include <optional>

class QPainter;
class QPaintDevice;

namespace quadrix {

class QtCanvas final : public GraphCanvas {
public:
    // painter, when given, must be active on device. The canvas starts with a
    // solid black pen of width 1, the device's default font, black text on an
    // opaque white background, as a fresh device context does.
    // joinLines = true draws each run of LineTo calls as one polyline (for
    // vector output, where the curve is then one path of all its points).
    QtCanvas(QPainter *painter, QPaintDevice *device, bool joinLines = false);
    ~QtCanvas() override;
    QtCanvas(const QtCanvas &) = delete;
    QtCanvas &operator=(const QtCanvas &) = delete;

    void FillRect(const GraphRect &r, Rgb color) override;
    GraphPen Pen() const override { return m_pen; }
    void SetPen(const GraphPen &pen) override;
    GraphFont Font() const override { return m_font; }
    void SetFont(const GraphFont &font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetTextColor(Rgb color) override;
    void SetTransparent(bool transparent) override;
    int TextWidth(const std::string &text) override;
    void DrawText(const std::string &text, const GraphRect &r, unsigned flags) override;
    void TextOut(int x, int y, const std::string &text) override;

    // The QFont of a GraphFont on a device: a height h > 0 asks for a cell
    // (ascent + descent) of h pixels, so the em size is h times the face's
    // em / (ascent + descent). Height 0 gives the default font.
    static QFont ToQFont(const GraphFont &font, const QPaintDevice *device);

private:
    void ApplyPen();
    void UseTextPen();
    void ApplyBackground();
    // The QFont of the selected font, made when first needed: the fitting
    // selects many heights and only measures them.
    const QFont &CurrentQFont();
    QFontMetrics &Metrics();
    QFontMetricsF &MetricsF();
    void FlushLines();
    void SelectIntoPainter();

    QPainter *m_painter;
    QPaintDevice *m_device;
    GraphPen m_pen;
    GraphFont m_font;
    std::optional<QFont> m_qfont;
    std::optional<QFontMetrics> m_metrics;
    std::optional<QFontMetricsF> m_metricsF;
    bool m_joinLines = false;
    QPolygon m_polyline;
    bool m_painterFontStale = false;
    bool m_painterHasTextPen = false;
    QColor m_background = Qt::white;
    QColor m_textColor = Qt::black;
    bool m_transparent = false;
    QPoint m_position;
};

} // namespace quadrix
