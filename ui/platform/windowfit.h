// SPDX-License-Identifier: GPL-3.0-or-later
// Windows that fit: a window made no larger than the screen it opens on and
// placed wholly on it.
#pragma once

class QWidget;

namespace quadrix {

// Makes a top-level window no larger than the available area of the screen
// that holds `owner` (the window's own screen when owner is nullptr), less
// its frame as far as the window system has told it, and moves it so that
// it lies wholly on that screen. Where the window system places windows
// itself (Wayland) the move has no effect, and none is needed.
void FitOnOwnersScreen(QWidget *window, const QWidget *owner);

} // namespace quadrix
