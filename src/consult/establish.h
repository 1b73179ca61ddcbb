// Establishing findings: from the fact base, by the rules, or by asking.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "consult/context.h"
#include "law/questions.h"

namespace kovi {

// Succeeds when the finding holds, possibly after deriving or asking it.
bool establish_finding(Context& ctx, const Finding& finding);
// Puts the finding's question and stores the answer. True when a question was
// answered (a multiple selection left empty or with Esc included: the finding
// is then recorded as false); false after Esc in a single-choice menu, an
// answer other than "yes" to the yes/no question, or when no question could
// be put.
bool ask_finding(Context& ctx, const Finding& finding);
// The fallback "Is [...] a fact ?" question, put once.
bool ask_yes_no(Context& ctx, const Finding& finding);
void record_answer(Context& ctx, std::string_view name, std::string_view answer);

// What follows an answer, as when the question is answered in the
// consultation: the answer recorded, echoed in the consultation window and
// its paragraph offered.
void answer_single(Context& ctx, const Finding& finding, const Question& question,
                   const std::string& answer);
// The selection (item numbers, the last chosen first) recorded; for a
// selection that is not empty, the statements echoed and their paragraphs
// offered (true); false for the empty selection, recorded as the finding
// being false.
bool answer_selection(Context& ctx, const Finding& finding, const Question& question,
                      const std::vector<int>& chosen);
void answer_yes_no(Context& ctx, const Finding& finding, bool yes);

}  // namespace kovi
