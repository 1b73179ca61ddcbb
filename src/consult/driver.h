// Program entry and the run of a consultation.
#pragma once

#include <string>

#include "consult/context.h"

namespace kovi {

// How a run ended: the exit status and, for any status but 0, the message
// that names the file or the field and the reason.
struct RunOutcome {
  int status = 0;
  std::string message;
};

// The whole run: clear the screen, run the consultation, empty the fact base.
RunOutcome run_program(Context& ctx);
// Both alternatives of the consultation; the outcome of the decision writer.
RunOutcome run_consultation(Context& ctx);
// True when the claim was filed before April 1, 1980; otherwise writes the
// five-line refusal and gives false.
bool check_claim_date(Context& ctx);
void clear_fact_base(FactBase& facts);

}  // namespace kovi
