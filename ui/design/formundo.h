// SPDX-License-Identifier: GPL-3.0-or-later
// One level of undo for the fills that replace the whole form at once (the
// example of a right click, Open, "Use this design"): the texts of every
// field before the fill, put back on request. The fields' own Ctrl+Z is not
// involved: it undoes typing in one field.
#pragma once

#include "calc/loopform.h"

#include <optional>
#include <string>
#include <vector>

namespace quadrix
{

class FormUndo
{
public:
    // Keeps the texts of all the fields, replacing what was kept.
    void Remember(const LoopForm &form);
    bool Available() const { return m_texts.has_value(); }
    // Puts the kept texts back and forgets them; false when nothing was kept.
    bool Restore(LoopForm &form);

private:
    std::optional<std::vector<std::string>> m_texts;
};

} // namespace quadrix
