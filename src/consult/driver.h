// The consultation driver: the consultation window titled with the case,
// the claim-date check and the top finding `eligible`.
#pragma once

#include "consult/context.h"

namespace kovi {

// The consultation proper: the window titled with the case number and the
// claimant, the claim-date check and the attempt to establish `eligible`.
// False as soon as a step fails; what was recorded on the way stays in the
// fact base for the decision writer. claim_refused, when given, tells
// whether the claim-date check refused the claim.
bool consult(Context& ctx, bool* claim_refused = nullptr);

// True when the claim was filed before April 1, 1980; otherwise writes the
// five-line refusal and gives false.
bool check_claim_date(Context& ctx);

}  // namespace kovi
