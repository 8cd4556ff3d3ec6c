// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/windowfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quadrix {

void FitOnOwnersScreen(QWidget *window, const QWidget *owner)
{
    // Child widgets are left alone, because only a top-level window has a screen position of its
    // own.
    if (!window || !window->isWindow())
        return;
    QScreen *screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The least size as the window's layout has it now.
    if (QLayout *layout = window->layout())
        layout->activate();
    const QRect available = screen->availableGeometry();
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // The frame is the gap between the outer and client rectangles. It stays zero until the window
    // system has reported a frame.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect room = available.marginsRemoved(frame);
    if (room.isEmpty())
        return;
    // The minimum size wins over the room. With room 1000x700, size 1200x600 and minimum 800x650,
    // the result is 1000x650.
    const QSize size = window->size().boundedTo(room.size()).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    QPoint at = window->pos() + QPoint(frame.left(), frame.top()); // where the client area is
    // The max keeps the clamp's bounds ordered. For a window as wide as or wider than the room,
    // the window sticks to the left edge. The +1 is needed because QRect's right is left+width-1.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    // move places the frame, so the client position is shifted back by the frame's margins.
    window->move(at - QPoint(frame.left(), frame.top()));
}

} // namespace quadrix
