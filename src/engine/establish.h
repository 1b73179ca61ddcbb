// Establishing findings: from the fact base, by the rules, or by asking.
#pragma once

#include <string_view>

#include "engine/context.h"

namespace kovi {

// Succeeds when the finding holds, possibly after deriving or asking it.
bool establish_finding(Context& ctx, const Finding& finding);
// Puts the finding's question and stores the answer; false when no question
// could be put or it was left with Esc.
bool ask_finding(Context& ctx, const Finding& finding);
// The fallback "Is [...] a fact ?" question, put once.
bool ask_yes_no(Context& ctx, const Finding& finding);
void record_answer(Context& ctx, std::string_view name, std::string_view answer);
void record_selection(Context& ctx, std::string_view name, const Strings& numbers);

}  // namespace kovi
