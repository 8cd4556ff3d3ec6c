// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's offscreen platform inside quadrix-cli, for the options that draw or
// print: they need fonts and a paint device but no display.
#pragma once

#include <QGuiApplication>

#include <memory>

namespace quadrix {

// A Gui application on the offscreen platform, or nothing when this process
// already has an application.
std::unique_ptr<QGuiApplication> StartOffscreen();

} // namespace quadrix
