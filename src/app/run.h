// The run of the program from the case file to the decision file: the
// consultation, then the decision writer, which runs whether or not the
// consultation got through, then the fact base emptied.
#pragma once

#include <string>

#include "consult/context.h"
#include "facts/fact_base.h"

namespace kovi {

// How a run ended: the exit status and, for any status but 0, the message
// that names the file or the field and the reason.
struct RunOutcome {
  int status = 0;
  std::string message;
  // After status 0: where the work went, a line "kovi: ..." each.
  std::string closing;
};

// The whole run: clear the screen, run the consultation, empty the fact base.
// Interactive: on the terminal (see run_consultation).
RunOutcome run_program(Context& ctx, bool interactive = false);
// The case file loaded, the consultation, then the decision writer, which
// works from whatever the case record and the fact base hold. On the
// terminal a refused claim waits for a key before the decision editor
// covers the refusal, and a decision file that cannot be written keeps the
// editor open.
RunOutcome run_consultation(Context& ctx, bool interactive = false);

}  // namespace kovi
