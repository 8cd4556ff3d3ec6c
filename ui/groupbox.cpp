// SPDX-License-Identifier: GPL-3.0-or-later
#include "groupbox.h"

#include <QFontMetrics>
#include <QPainter>

namespace quadrix {

CGroupBox::CGroupBox(const QString &title, QWidget *parent) : QGroupBox(title, parent) {}

// Half the font's line height, so the frame's top edge runs through the middle of the title text;
// with a 16 px line the frame starts 8 px down.
int CGroupBox::FrameTop() const { return QFontMetrics(font()).height() / 2; }

void CGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QPalette &colours = palette();
    const QRect frame = rect().adjusted(0, FrameTop(), 0, 0);
    // Etched: a shadow line with a light line one pixel right and below.
    painter.setPen(colours.color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));

    const QString text = title();
    if (text.isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    // The title is cut so that the indent and the gap on both sides still fit inside the frame;
    // std::max on the next line keeps the width at zero or more when the box is narrower than
    // those margins.
    const int width = std::min(metrics.horizontalAdvance(text), frame.width() - 2 * indent - 2 * gap);
    const QRect titleRect(indent + gap, 0, std::max(width, 0), metrics.height());
    // Filling the title's rectangle, widened by the gap on each side, in the background colour
    // erases the etched lines behind the title.
    painter.fillRect(titleRect.adjusted(-gap, 0, gap, 0), colours.color(backgroundRole()));
    painter.setPen(colours.color(foregroundRole()));
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

} // namespace quadrix
