// SPDX-License-Identifier: GPL-3.0-or-later
// A window's pixel buffer made, and its memory claimed, before the first
// paint.
#pragma once

class QWidget;

namespace quadrix {

// Has the backing store of a top-level window made at the window's size and
// asks the system for all of its memory in one call (Linux 5.14 and later).
// The first paint fills every pixel of the buffer; untouched, each of its
// pages would cost a fault of its own when first written to, which on a
// virtual machine is dear (about 12 us each measured here: a 573x356 window
// has 200 pages). Done only on X11 (xcb) with a raster window, where the
// buffer is known to exist before the first paint; on every other platform
// (Wayland among them), or when the system declines, nothing is asked of the
// backing store and the paint touches the pages as usual. Returns whether the
// memory was claimed.
bool ClaimWindowPixels(QWidget *window);

} // namespace quadrix
