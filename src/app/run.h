// The run of the program from the case file to the decision file: the
// consultation, then the desk (the decision editor, the review of the
// answers, the decision written), which runs whether or not the
// consultation got through, then the fact base emptied.
#pragma once

#include <optional>
#include <string>

#include "app/resume.h"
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

// How a run goes: on the terminal or not, and whether a stopped
// consultation of the case is taken up (app/resume.h).
struct RunMode {
  bool interactive = false;
  TakeUp take_up = TakeUp::none;
};

// The whole run: clear the screen, run the consultation, empty the fact base
// (its memory is left to the end of the process, FactBase::leave_to_exit).
RunOutcome run_program(Context& ctx, RunMode mode = {});
// The case file loaded (or a stopped consultation taken up in its place),
// the consultation, then the desk, which works from whatever the case record
// and the fact base hold. On the terminal a refused claim waits for a key
// before the decision editor covers the refusal. Once the decision is
// written, the files taken up are renamed as taken up.
RunOutcome run_consultation(Context& ctx, RunMode mode = {});

// How the desk runs, and what it wrote.
struct DecisionWriting {
  // On the terminal, a decision file that cannot be written (nor its text
  // saved beside it) keeps the editor open with the reason on its message
  // line, and F10 tries again; in batch mode the text goes to the system's
  // temporary folder as a last resort.
  bool interactive = false;
  // The text the decision editor opens on the first time in place of the
  // draft: the D.SAV of a stopped consultation taken up.
  std::optional<std::string> resumed_text;
  // Where the work went, a line "kovi: ..." each: the decision file and its
  // companions, the fact file, the draft, an earlier decision kept as stem +
  // "D.BAK" and the files the judge's edits were kept in.
  std::string closing;
};

// The desk: the draft composed and written with the fact file
// (write_draft), the decision editor on it, F4's review of the answers
// (a changed answer composes the draft again), and the decision written
// (write_decision). Succeeds after the decision file is written; on failure
// `error` says which field or file and why. A stop once the decision editor
// has opened (in the editor, at the review's question, in the review, in a
// question put again, while a file is written) carries the decision
// editor's text out with the RunAborted, for the program to keep in stem +
// "D.SAV".
bool run_decision_desk(Context& ctx, std::string* error, DecisionWriting* writing = nullptr);

}  // namespace kovi
