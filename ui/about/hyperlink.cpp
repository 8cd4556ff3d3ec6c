// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/hyperlink.h"

#include "ui/startup/icons.h"
#include "ui/platform/platform.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPalette>

namespace quadrix {

CHyperLink::CHyperLink(Platform &platform, const QString &address, QWidget *parent)
    : QLabel(parent), m_platform(platform)
{
    // Plain text keeps the address from being read as rich text.
    setTextFormat(Qt::PlainText);
    setText(address);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette palette = this->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    // Drawn on its parent's background, no fill of its own.
    setAutoFillBackground(false);
    setCursor(LinkCursor());
    // Tab gives it focus, but a click does not.
    setFocusPolicy(Qt::TabFocus);
}

void CHyperLink::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Return, Enter or Space without Shift, Ctrl or Alt activate the link; any other key goes to
    // QLabel.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
        Activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Around the text, not the whole control.
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The focus frame is drawn around the text as laid out with the label's alignment, widened a
    // pixel each side and clipped to the widget.
    const QRect text = fontMetrics().boundingRect(contentsRect(), static_cast<int>(alignment()), this->text());
    option.rect = text.adjusted(-1, 0, 1, 0) & rect();
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void CHyperLink::mousePressEvent(QMouseEvent *event)
{
    // Only the left button activates the link; other buttons keep QLabel's handling.
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    Activate();
    event->accept();
}

void CHyperLink::Activate()
{
    const QString address = text();
    // The clipboard is used only when the desktop fails to open the address.
    if (!m_platform.ShellOpen(address))
        m_platform.SetClipboardText(address);
}

} // namespace quadrix
