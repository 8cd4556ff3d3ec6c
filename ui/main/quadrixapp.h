// SPDX-License-Identifier: GPL-3.0-or-later
// CQuadrixApp: starts the main dialog and ends the program when it closes.
#pragma once

namespace quadrix {

class Platform;

class CQuadrixApp {
public:
    explicit CQuadrixApp(Platform &platform) : m_platform(platform) {}

    // Runs the main dialog modally; returns false: the program then ends.
    bool InitInstance();

private:
    Platform &m_platform;
};

} // namespace quadrix
