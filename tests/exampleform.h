// SPDX-License-Identifier: GPL-3.0-or-later
// The example loop of 7 turns, 76 cm, 5 mm, 0.5 mm, 360 pF and 10 pF, with the
// inductance and both ends of the tuning range computed unless asked not to.
#pragma once

#include "calc/loopcalc.h"

namespace quadrix::test {

inline MemoryLoopForm ExampleForm(bool calculated = true)
{
    MemoryLoopForm form;
    FillExampleInputs(form);
    if (calculated) {
        CalcInductance(form);
        CalcFrequency(form, true);
        CalcFrequency(form, false);
    }
    return form;
}

} // namespace quadrix::test
