// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures, embedded in the executable: the application icon
// (the window icon of the main dialog and of the graph window), the web icon
// of the about box and the hand cursor of web addresses.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quadrix {

// IDR_MAINFRAME: a square spiral of nested outlines, as the turns of a
// square frame seen face on; every size from 16 to 256 pixels.
QIcon AppIcon();

// IDI_WEB: a navy globe with a grey shadow.
QIcon WebIcon();

// IDC_LINK_CURSOR: a 32 x 32 pointing hand, hot spot at the tip of the index
// finger.
QCursor LinkCursor();

// Decodes a PNG picture file (an embedded one, as a rule). The format is
// named, not guessed, so no image plugin is loaded to look at the file.
QPixmap ReadPngPicture(const QString &path);

} // namespace quadrix
