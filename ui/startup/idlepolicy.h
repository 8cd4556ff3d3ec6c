// SPDX-License-Identifier: GPL-3.0-or-later
// What the program lets go of while it is not the active one, so that a
// program left in the background sleeps.
#pragma once

namespace quadrix {

// Styles keep the pictures of what they drew (Fusion: its buttons and
// frames; the application style: the edit fields' panels) in the pixmap
// cache, whose flush timer wakes the program 30 s after a picture was kept.
// From this call on, the cache is emptied once the program is no longer the
// active one, which stops the timer, and again whenever the event loop is
// about to wait while the program stays inactive: the repaint in the
// inactive colours that follows the switch keeps new pictures. Called once,
// after the application object is made; calling it again changes nothing.
void LetGoOfPicturesWhileInactive();

} // namespace quadrix
