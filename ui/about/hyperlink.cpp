// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/hyperlink.h"

#include "ui/startup/icons.h"
#include "ui/platform/platform.h"

#include <QMouseEvent>
#include <QPalette>

namespace quadrix {

CHyperLink::CHyperLink(Platform &platform, const QString &address, QWidget *parent)
    : QLabel(parent), m_platform(platform)
{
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
}

void CHyperLink::mousePressEvent(QMouseEvent *event)
{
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
    if (!m_platform.ShellOpen(address))
        m_platform.SetClipboardText(address);
}

} // namespace quadrix
