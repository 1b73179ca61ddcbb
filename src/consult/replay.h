// The consultation run again, out of sight, once the judge has changed an
// answer in review: from the case file as it was read, with every question
// answered and every paragraph left as the fact base holds them now. It
// goes as a first run given those answers would go, so its record of the
// consultation and its trace take the place of the ones of the run: the
// reasons of the decision and WHY then speak of the consultation that
// stands, not of the one before the change as well.
#pragma once

#include "consult/context.h"

namespace kovi {

// False, changing nothing, when the case file cannot be read again or the
// consultation run again would wait for a key.
bool replay_consultation(Context& ctx);

}  // namespace kovi
