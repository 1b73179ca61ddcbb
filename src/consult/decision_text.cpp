#include "consult/decision_text.h"

#include <optional>
#include <string>

#include "base/lists.h"
#include "base/reflow.h"
#include "law/rule_base.h"
#include "law/suggestions.h"
#include "platform/runtime.h"

namespace kovi {

namespace {

constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";

// Offers a paragraph to the judge for editing and stores what comes back
// under the name, however the editing ended.
void edit_paragraph(Context& ctx, std::string_view title, std::string_view name,
                    std::string_view text) {
  const std::string offered = reflow_text(text);
  const ConsultationRecord::PromptScope shown(
      ctx.record(), {Prompt::Kind::paragraph, std::string(name), std::string(title)});
  std::string result;
  try {
    result = ctx.judge().paragraph({name, title, offered});
  } catch (RunAborted& aborted) {
    // The run is ending from outside: keep what was typed in the fact base,
    // which the program entry saves, and let the abort go on.
    ctx.add_front(make_logtext(name, aborted.edited_text.value_or(offered)));
    aborted.edited_text.reset();
    throw;
  }
  ctx.add_front(make_logtext(name, result));
  ctx.write(kIncluded);
}

}  // namespace

void offer_suggested_text(Context& ctx, const Finding& finding, std::string_view selector) {
  if (finding.empty()) return;
  const std::optional<Suggestion> suggestion =
      ctx.rule_base().suggestion(finding.front(), selector);
  if (!suggestion) return;
  edit_paragraph(ctx, suggestion->title, finding.front(), join_with_blank(suggestion->lines));
}

bool add_decision_text(Context& ctx, std::string_view name, const Strings& lines,
                       std::string_view mode) {
  if (mode == kNoPrompt) {
    // A paragraph kept from before stands as it was kept.
    if (std::optional<std::string> kept = ctx.kept_paragraph(name)) {
      ctx.add_front(make_logtext(name, *kept));
      return true;
    }
    // Unseen: extends the newest paragraph of the name, or starts one.
    const std::string joined = join_with_blank(lines);
    const std::optional<std::string> old = ctx.facts().first_logtext(name);
    const std::string text = old ? *old + joined : joined;
    ctx.add_front(make_logtext(name, reflow_text(text)));
    return true;
  }
  if (mode == kPrompt) {
    edit_paragraph(ctx, "Text to be inserted in the Decision", name, join_with_blank(lines));
    return true;
  }
  return false;
}

void offer_rebuttal_texts(Context& ctx, const Strings& statements) {
  for (const std::string& statement : statements) {
    offer_suggested_text(ctx, {statement}, "rebutted");
  }
}

}  // namespace kovi
