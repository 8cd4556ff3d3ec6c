// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/groupbox.h"

#include <QFontMetrics>
#include <QPainter>

namespace quadrix {

CGroupBox::CGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

int CGroupBox::FrameTop() const { return QFontMetrics(font()).height() / 2; }

namespace {

// The outline QPainter::drawRect(r) draws with a one-pixel pen of colour,
// drawn as four filled lines: the same pixels at a fraction of the cost
// (the pen's outline goes through the stroker). Rectangles at the edge or
// too small for that are left to drawRect.
void Outline(QPainter &painter, const QRect &r, const QColor &colour)
{
    if (r.x() < 0 || r.y() < 0 || r.width() < 2 || r.height() < 2) {
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    }
    painter.fillRect(QRect(r.x(), r.y(), r.width() + 1, 1), colour);
    painter.fillRect(QRect(r.x(), r.y() + r.height(), r.width() + 1, 1), colour);
    painter.fillRect(QRect(r.x(), r.y() + 1, 1, r.height() - 1), colour);
    painter.fillRect(QRect(r.x() + r.width(), r.y() + 1, 1, r.height() - 1), colour);
}

} // namespace

void CGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QPalette &colours = palette();
    const QRect frame = rect().adjusted(0, FrameTop(), 0, 0);
    // Etched: a shadow line with a light line one pixel right and below.
    Outline(painter, frame.adjusted(1, 1, -1, -1), colours.color(QPalette::Light));
    Outline(painter, frame.adjusted(0, 0, -2, -2), colours.color(QPalette::Dark));

    const QString text = title();
    if (text.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    const int width = std::min(metrics.horizontalAdvance(text), frame.width() - 2 * indent - 2 * gap);
    const QRect titleRect(indent + gap, 0, std::max(width, 0), metrics.height());
    painter.fillRect(titleRect.adjusted(-gap, 0, gap, 0), colours.color(backgroundRole()));
    painter.setPen(colours.color(foregroundRole()));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace quadrix
