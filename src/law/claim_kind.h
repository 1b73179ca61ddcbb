// The three kinds of claim the rule base tells apart, named once here:
// - a living miner's claim: the case record gives no date of death;
// - a survivor's claim: the miner has died and the claimant is someone else
//   (the case record names another claimant than the miner; when it names
//   no miner or no claimant, the judge is asked once: survivors_claim);
// - a deceased miner's own claim: the miner has died and is the claimant
//   (the claim pursued after death). It takes the deceased miner's
//   questions (biopsy and autopsy, affidavits, the rebuttal statements
//   without (b)(1)) but not what belongs to survivors (Sec. 727.204, the
//   rebuttal of both presumed facts, the survivor's month of benefits).
#pragma once

#include "facts/fact_base.h"

namespace kovi {

enum class ClaimKind { living_miner, survivor, deceased_miners_own };

// Whom the case record names as the claimant: the miner (the same name,
// trailing blanks aside), another person, or it cannot tell (no miner or no
// claimant, or a blank field).
enum class ClaimantNamed { the_miner, another, unknown };
ClaimantNamed claimant_named(const FactBase& facts);

// The kind of claim: living when the case record gives no date of death; a
// survivor's when it names another claimant, or cannot tell and the judge
// found survivors_claim; otherwise the deceased miner's own.
ClaimKind claim_kind(const FactBase& facts);

}  // namespace kovi
