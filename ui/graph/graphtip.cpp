// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/graphtip.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace quadrix {

GraphTip::GraphTip(QWidget *window)
    // The tip asks for the stays-on-top, frameless and bypass hints a tooltip
    // gets anyway: on X11, a tooltip without them has its native window made
    // anew when first shown, and the new window loses the empty input shape
    // that lets the pointer through.
    : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                         Qt::X11BypassWindowManagerHint),
      m_delay(new QTimer(this)), m_autoPop(new QTimer(this)), m_window(window)
{
    setObjectName(QStringLiteral("graphTip"));
    // Never shown (the tip has no frame); names the window for the window
    // system's tools.
    setWindowTitle(QStringLiteral("Quadrix readout"));
    // The pointer passes through the tip, so the graph keeps its moves and
    // never sees the pointer leave for the tip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMaximumWidth(kMaxWidth);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(2);
    m_delay->setSingleShot(true);
    m_delay->setInterval(kInitialDelayMs);
    connect(m_delay, &QTimer::timeout, this, &GraphTip::ShowTip);
    m_autoPop->setSingleShot(true);
    m_autoPop->setInterval(kAutoPopMs);
    connect(m_autoPop, &QTimer::timeout, this, &QWidget::hide);
    if (window)
        window->installEventFilter(this);
}

void GraphTip::SetAutoPopDelay(int ms) { m_autoPop->setInterval(ms); }

void GraphTip::SetToolText(const std::string &text)
{
    m_text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!isVisible())
        return;
    if (m_text.isEmpty()) {
        m_autoPop->stop();
        hide();
        return;
    }
    Layout();
}

void GraphTip::Relay(QPoint globalPos)
{
    m_pos = globalPos;
    // A popup menu (the graph's context menu) is never covered by the tip.
    if (m_text.isEmpty() || QApplication::activePopupWidget()) {
        m_delay->stop();
        m_autoPop->stop();
        hide();
        return;
    }
    if (isVisible()) {
        Layout();
        m_autoPop->start(); // the pointer is not at rest
    } else if (!m_delay->isActive()) {
        m_delay->start();
    }
}

void GraphTip::Layout()
{
    const int frame = 2 * (margin() + frameWidth());
    setText(Wrap(m_text, font(), kMaxWidth - frame));
    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(m_pos);
    if (!screen && m_window)
        screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(m_pos - QPoint(4000, 4000), QSize(8000, 8000));
    setGeometry(Placement(m_pos, size(), area));
}

void GraphTip::HideNow()
{
    m_delay->stop();
    m_autoPop->stop();
    hide();
}

void GraphTip::ShowTip()
{
    if (m_text.isEmpty() || (m_window && !m_window->isVisible()) || QApplication::activePopupWidget())
        return;
    Layout();
    show();
    m_autoPop->start();
}

QRect GraphTip::Placement(QPoint pointer, QSize size, const QRect &screen)
{
    int x = pointer.x();
    int y = pointer.y() + kBelow;
    if (x + size.width() > screen.x() + screen.width())
        x = pointer.x() - kLeft - size.width();
    if (y + size.height() > screen.y() + screen.height())
        y = pointer.y() - kAbove - size.height();
    // A tip larger than the room on either side still stays on the screen.
    x = std::max(screen.x(), std::min(x, screen.x() + screen.width() - size.width()));
    y = std::max(screen.y(), std::min(y, screen.y() + screen.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

QString GraphTip::Wrap(const QString &text, const QFont &font, int width)
{
    QStringList out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(std::max(1, width));
            // The blank at a break ends the line before it and is not shown.
            out << line.mid(piece.textStart(), piece.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        if (!any)
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

bool GraphTip::PointerOverWindow() const
{
    return m_window && m_window->rect().contains(m_window->mapFromGlobal(QCursor::pos(m_window->screen())));
}

bool GraphTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // Some window systems report a leave when another window (even one
        // that lets the pointer through) comes up under the pointer: only a
        // pointer that is really gone hides the tip.
        if (PointerOverWindow())
            break;
        [[fallthrough]];
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        m_delay->stop();
        m_autoPop->stop();
        hide();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace quadrix
