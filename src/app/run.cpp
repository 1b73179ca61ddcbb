#include "app/run.h"

#include "app/exit_status.h"
#include "app/write_decision.h"
#include "consult/case_file.h"
#include "consult/driver.h"
#include "platform/keys.h"
#include "consult/explain_keys.h"

namespace kovi {

namespace {

constexpr std::string_view kSeeTheDecision = "Press any key to see the decision.";

}  // namespace

RunOutcome run_program(Context& ctx, bool interactive) {
  ctx.rt().clear_window();
  RunOutcome outcome = run_consultation(ctx, interactive);
  ctx.facts().clear();
  return outcome;
}

RunOutcome run_consultation(Context& ctx, bool interactive) {
  // A case file that cannot be read ends the run before anything is written.
  std::string error;
  if (!load_case_file(ctx.rt().files(), ctx.facts(), &error)) return {kStatusBadInput, error, {}};
  // The case file may be the fact file of an earlier run: the case is taken
  // up where it stood.
  ctx.take_up();

  // F2 and F3 explain the consultation wherever a key is read.
  const ExplainKeys explain(ctx);
  // Whether or not the consultation gets through, the decision writer works
  // from what the case record and the fact base hold.
  bool refused = false;
  consult(ctx, &refused);
  if (refused && interactive) {
    // The refusal stays in sight until the judge has read it.
    ctx.rt().write_field(ctx.rt().get_cursor().row, 0, ctx.rt().window_size().cols, kSeeTheDecision);
    ctx.rt().set_cursor(ctx.rt().get_cursor().row, static_cast<int>(kSeeTheDecision.size()));
    read_key(ctx.rt());
  }

  DecisionWriting writing;
  writing.interactive = interactive;
  if (!write_decision(ctx, &error, &writing)) return {kStatusNotWritten, error, {}};
  return {kStatusWritten, {}, writing.closing};
}

}  // namespace kovi
