#include "consult/driver.h"

#include <optional>

#include "base/trim.h"
#include "consult/establish.h"
#include "facts/case_record.h"
#include "law/rule_base.h"
#include "ui/windows.h"

namespace kovi {

namespace {

bool consult_case(Context& ctx, bool* claim_refused) {
  const std::optional<std::string> case_number = case_value(ctx.facts(), fields::case_number);
  if (!case_number) return false;
  const std::optional<std::string> claimant = case_value(ctx.facts(), fields::claimant);
  if (!claimant) return false;
  open_window(ctx.rt(), windows::kConsultation, *case_number + trim_trailing_blanks(*claimant));
  if (!check_claim_date(ctx)) {
    if (claim_refused != nullptr) *claim_refused = true;
    return false;
  }
  return ctx.establish({std::string(ctx.rule_base().claim)});
}

}  // namespace

bool consult(Context& ctx, bool* claim_refused) {
  if (claim_refused != nullptr) *claim_refused = false;
  // A case taken up (or changed in review) runs over the case records, its
  // answers kept aside; whatever happens, what was kept comes back.
  if (!ctx.begin_consultation()) return consult_case(ctx, claim_refused);
  bool held = false;
  try {
    held = consult_case(ctx, claim_refused);
  } catch (...) {
    ctx.end_consultation(false);
    throw;
  }
  ctx.end_consultation(true);
  return held;
}

bool check_claim_date(Context& ctx) {
  // No rule base decides a claim filed outside every period the program
  // knows, or on a date that cannot be read.
  if (rule_base_for(ctx.facts()) != nullptr) return true;
  ctx.write(claim_rule_base(ctx.facts()).refusal);
  return false;
}

}  // namespace kovi
