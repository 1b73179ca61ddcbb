/*
 * Tells the kind of claim from the fact base alone: the date of death is read first, and the two
 * names are compared only once a death is recorded. Nothing is asked or stored here.
 */
#include "law/claim_kind.h"

#include <optional>
#include <string>

#include "base/trim.h"
#include "facts/case_record.h"
#include "law/findings.h"

namespace kovi {

ClaimantNamed claimant_named(const FactBase& facts) {
  const std::optional<std::string> miner = case_value(facts, fields::miner);
  const std::optional<std::string> claimant = case_value(facts, fields::claimant);
  // Two blank names would otherwise compare equal and pass for the miner's own claim.
  if (!miner || !claimant || is_blank_field(*miner) || is_blank_field(*claimant)) {
    return ClaimantNamed::unknown;
  }
  // Letter case counts: "DOE  " matches "DOE", but "Doe" is another.
  return trim_trailing_blanks(*miner) == trim_trailing_blanks(*claimant) ? ClaimantNamed::the_miner
                                                                         : ClaimantNamed::another;
}

ClaimKind claim_kind(const FactBase& facts) {
  const std::optional<std::string> death = case_value(facts, fields::date_of_death);
  if (!death || is_blank_date(*death)) return ClaimKind::living_miner;
  switch (claimant_named(facts)) {
    case ClaimantNamed::another:
      return ClaimKind::survivor;
    case ClaimantNamed::the_miner:
      return ClaimKind::deceased_miners_own;
    case ClaimantNamed::unknown:
      break;
  }
  // Until survivors_claim is recorded this gives deceased_miners_own, so the answer can change
  // during a consultation.
  return facts.fact({std::string(names::survivors_claim)}) ? ClaimKind::survivor
                                                           : ClaimKind::deceased_miners_own;
}

}  // namespace kovi
