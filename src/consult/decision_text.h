// Attaching paragraphs of decision text to findings.
#pragma once

#include <string_view>

#include "consult/context.h"

namespace kovi {

inline constexpr std::string_view kNoPrompt = "no_prompt";
inline constexpr std::string_view kPrompt = "prompt";

// Offers the catalogue paragraph of (name, selector) in the text window for
// editing and stores it; does nothing when the catalogue has none.
void offer_suggested_text(Context& ctx, const Finding& finding, std::string_view selector);
// Stores a paragraph built from lines, in mode "no_prompt" (extending the
// newest paragraph of that name, unseen) or "prompt" (after editing); false
// for any other mode.
bool add_decision_text(Context& ctx, std::string_view name, const Strings& lines,
                       std::string_view mode);
// offer_suggested_text([statement], "rebutted") for each statement in order.
void offer_rebuttal_texts(Context& ctx, const Strings& statements);

}  // namespace kovi
