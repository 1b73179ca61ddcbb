#include "consult/driver.h"

#include <optional>

#include "app/write_decision.h"
#include "facts/case_record.h"
#include "consult/establish.h"
#include "base/date.h"
#include "base/trim.h"

namespace kovi {

namespace {

// The consultation proper: the consultation window titled with the case, the
// claim-date check and the top finding. False as soon as a step fails; what
// was recorded on the way stays in the fact base for the decision writer.
bool consult(Context& ctx) {
  const std::optional<std::string> case_number = case_value(ctx.facts, "case_number");
  if (!case_number) return false;
  const std::optional<std::string> claimant = case_value(ctx.facts, "claimant");
  if (!claimant) return false;
  const std::string title = *case_number + trim_trailing_blanks(*claimant);
  ctx.rt.open_window(1, 49, 73, title, 13, 0, 11, 80);
  if (!check_claim_date(ctx)) return false;
  return establish_finding(ctx, {"eligible"});
}

}  // namespace

RunOutcome run_program(Context& ctx) {
  ctx.rt.clear_window();
  RunOutcome outcome = run_consultation(ctx);
  clear_fact_base(ctx.facts);
  return outcome;
}

RunOutcome run_consultation(Context& ctx) {
  // A case file that cannot be read ends the run before anything is written.
  std::string error;
  if (!load_case_file(ctx.rt, ctx.facts, &error)) return {2, error};

  // Whether or not the consultation gets through, the decision writer works
  // from what the case record and the fact base hold.
  consult(ctx);

  if (!write_decision(ctx, &error)) return {1, error};
  return {};
}

bool check_claim_date(Context& ctx) {
  const std::optional<std::string> filed = case_value(ctx.facts, "date_claim_filed");
  const std::optional<double> filed_number = filed ? text_date_number(*filed) : std::nullopt;
  const std::optional<double> boundary = date_number(1980, 4, 1);
  if (filed_number && boundary && *filed_number < *boundary) return true;
  ctx.rt.write(
      "***** Sorry, KOVI, in it's current version, is only able to\n"
      "      process claims filed before April 1, 1980, the date upon\n"
      "      which the permanent medical standards at Part 718 of the\n"
      "      regulations.  For now, you are on your own with this case.\n"
      "\n");
  return false;
}

void clear_fact_base(FactBase& facts) {
  // The order in which the kinds are emptied.
  constexpr Kind kOrder[] = {Kind::nofact,  Kind::fact,         Kind::ruleexists, Kind::logtext,
                             Kind::insmode, Kind::lineinpstate, Kind::lineinpflag};
  for (Kind kind : kOrder) facts.remove_kind(kind);
}

}  // namespace kovi
