// The rule table: invocation of the interim presumption, its rebuttal and
// entitlement under Part 410 of the regulations.
#pragma once

#include "consult/context.h"

namespace kovi {

// Succeeds when the rules derive the finding. Only one-element findings with
// rules are handled; for any other finding it fails at once, doing nothing.
bool apply_rules(Context& ctx, const Finding& finding);

}  // namespace kovi
