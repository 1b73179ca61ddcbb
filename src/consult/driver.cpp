#include "consult/driver.h"

#include <optional>

#include "base/trim.h"
#include "consult/establish.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/rules.h"
#include "law/trace_lines.h"
#include "ui/windows.h"

namespace kovi {

namespace {

bool consult_case(Context& ctx, bool* claim_refused) {
  const std::optional<std::string> case_number = case_value(ctx.facts(), "case_number");
  if (!case_number) return false;
  const std::optional<std::string> claimant = case_value(ctx.facts(), "claimant");
  if (!claimant) return false;
  open_window(ctx.rt(), windows::kConsultation, *case_number + trim_trailing_blanks(*claimant));
  if (!check_claim_date(ctx)) {
    if (claim_refused != nullptr) *claim_refused = true;
    return false;
  }
  return ctx.establish({std::string(names::eligible)});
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
  if (filed_in_interim_period(ctx.facts())) return true;
  ctx.write(trace::kLateClaim);
  return false;
}

}  // namespace kovi
