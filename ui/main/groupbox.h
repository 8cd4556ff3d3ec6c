// SPDX-License-Identifier: GPL-3.0-or-later
// CGroupBox: a group box drawn as dialog templates draw one: an etched frame
// filling the control's rectangle, whose top line runs through the middle of
// the title, the title cut into it near the left end. (Qt's styles put the
// frame below the title, where it would cross the first row of controls.)
#pragma once

#include <QGroupBox>

namespace quadrix {

class CGroupBox : public QGroupBox {
public:
    CGroupBox(const QString &title, QWidget *parent = nullptr);

    // The top line of the frame, in the box's own coordinates.
    int FrameTop() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quadrix
