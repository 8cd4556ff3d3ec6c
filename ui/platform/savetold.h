// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a file the user chose, and telling the user when it failed: the one
// way reports, pictures, curve data and NEC decks are written from a window.
#pragma once

#include "report/reportfile.h"

#include <QString>

#include <string>
#include <string_view>

class QWidget;

namespace quadrix {

class Platform;

// The name of a path as the system knows it.
std::string SystemPath(const QString &path);

// Writes bytes to path as a report is written (beside the target, renamed
// into place) and, when that failed, says why in a message box over owner:
// a warning when the file could not be opened for writing, a stop when
// writing it failed. Nothing is said on success. Returns what became of it.
SaveResult SaveTellingFailure(Platform &platform, QWidget *owner, const QString &path, std::string_view bytes);

} // namespace quadrix
