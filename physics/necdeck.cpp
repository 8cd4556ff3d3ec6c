// SPDX-License-Identifier: GPL-3.0-or-later
// Placeholder body: the deck is filled in behind this interface.
#include "necdeck.h"

namespace quadrix::physics {

std::string NecDeck(const RefinedInputs &) { return std::string(); }

} // namespace quadrix::physics
