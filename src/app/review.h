// "Review your answers", opened with F4 from the decision editor: one row per
// answer the judge gave, in the order given (the years found, the rebuttal
// selection and the dependents among them, a question left unanswered
// marked as such), then the paragraphs the judge changed, by their heading.
// Enter on a row puts its question again (or opens the paragraph again);
// Esc or F4 goes back unchanged.
#pragma once

#include "consult/answers.h"
#include "consult/context.h"

namespace kovi {

// True when an answer or a paragraph was changed: the consultation has then
// been taken up with it, and the decision is to be composed again.
// before_change is called once the judge has given another answer, before
// anything changes (false: nothing changes).
bool review_answers(Context& ctx, const BeforeChange& before_change);

}  // namespace kovi
