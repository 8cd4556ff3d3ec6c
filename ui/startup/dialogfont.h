// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog font: the installed face that stands for the template's font,
// a narrow face for captions that would be cut off, the dialog base units,
// and a stand-in default font while the main dialog makes its controls.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace quadrix {

// What the dialog font comes to, worked out once per process and reused by
// every dialog made later: the face that stands for the template's font, the
// narrow face for captions that would be cut off, and the dialog base units.
struct DialogFace {
    QString family; // empty: none installed, Qt resolves the template's name
    QString narrow; // empty: no narrow face installed
    int baseUnitX = 6;
    int baseUnitY = 13;
};

const DialogFace &TheDialogFace();
QFont DialogFont(const DialogFace &face);

// Arial-like faces run wider than the template's font: a caption that would
// be cut off by its control is shown in the narrow face of the same family.
void FitCaption(QWidget *control, const QString &text);

// After a change of the desktop's theme: a default font that was the
// desktop's follows it, as Qt's own would had the stand-in never set one.
void FollowDesktopFont();

// Qt's edit fields lay out their text, still empty, in the application's
// default font while they are being made, before they take the font of
// their window. While a stand-in lives, the dialog font is the default, so
// that making the controls needs no face but the dialog's: the default
// face, which the main window never shows, is not loaded at start-up. Only
// controls inside the dialog, which take the dialog's font, are made
// meanwhile; then the default is put back as it was.
class DefaultFontStandIn {
public:
    explicit DefaultFontStandIn(const QFont &font);
    ~DefaultFontStandIn();
    DefaultFontStandIn(const DefaultFontStandIn &) = delete;
    DefaultFontStandIn &operator=(const DefaultFontStandIn &) = delete;

private:
    const QFont m_default;
};

} // namespace quadrix
