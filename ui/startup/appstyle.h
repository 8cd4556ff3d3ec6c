// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style: the one chosen (Qt's default, or -style on the
// command line), drawing exactly as that style does, but without decoding
// pictures at start-up that the first window does not show.
#pragma once

namespace quadrix {

// Wraps the application's style; called once, before the first window is
// made. Calling it again changes nothing.
void InstallApplicationStyle();

} // namespace quadrix
