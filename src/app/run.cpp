#include "app/run.h"

#include "app/exit_status.h"
#include "app/write_decision.h"
#include "consult/case_file.h"
#include "consult/driver.h"
#include "consult/explain_keys.h"

namespace kovi {

RunOutcome run_program(Context& ctx) {
  ctx.rt.clear_window();
  RunOutcome outcome = run_consultation(ctx);
  ctx.facts.clear();
  return outcome;
}

RunOutcome run_consultation(Context& ctx) {
  // A case file that cannot be read ends the run before anything is written.
  std::string error;
  if (!load_case_file(ctx.rt.files(), ctx.facts, &error)) return {kStatusBadInput, error};

  // F2 and F3 explain the consultation wherever a key is read.
  const ExplainKeys explain(ctx);
  // Whether or not the consultation gets through, the decision writer works
  // from what the case record and the fact base hold.
  consult(ctx);

  if (!write_decision(ctx, &error)) return {kStatusNotWritten, error};
  return {};
}

}  // namespace kovi
