// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which the eye reads the main dialog: the groups from the left
// column to the right and top to bottom, each followed by what lies inside
// it, row by row, left to right within a row. Screen readers walk the
// dialog's controls in this order.
#pragma once

#include <QRect>

#include <vector>

namespace quadrix {

struct PlacedControl {
    int id;
    QRect rect;
    bool group; // a group box: a frame around other controls
};

// The ids of controls in reading order. A control inside no group comes
// after the groups, in the same row order.
std::vector<int> ReadingOrder(const std::vector<PlacedControl> &controls);

} // namespace quadrix
