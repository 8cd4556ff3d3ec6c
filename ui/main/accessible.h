// SPDX-License-Identifier: GPL-3.0-or-later
// How the program's own kinds of controls show to screen readers.
//
// - A result field (a QLabel marked with MarkResultField) is a read-only text
//   named by its caption, with its number as its text, not a label whose name
//   is the number.
// - The about box's web address (CHyperLink) is a link named by its address,
//   which a screen reader can follow with its "press" action.
#pragma once

class QLabel;

namespace quadrix {

// Installs the interfaces above; safe to call more than once. Call it before
// the controls are first asked for (before they are shown).
void InstallAccessibleFactory();

// Marks a label as a result field.
void MarkResultField(QLabel *label);

} // namespace quadrix
