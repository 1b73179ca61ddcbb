#include "consult/decision_text.h"

#include <optional>
#include <string>

#include "base/lists.h"
#include "base/reflow.h"
#include "base/utf8.h"
#include "law/suggestions.h"
#include "ui/editor.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";

// Shows a paragraph in the text window for editing and stores what the
// editor gives back under the name, whatever key ended the editing.
void edit_paragraph(Context& ctx, std::string_view title, std::string_view name,
                    std::string_view text) {
  open_window(ctx.rt, windows::kText, title);
  EditRequest request;
  request.text = reflow_text(text);
  request.left_header = "Suggested text for Decision";
  request.right_header = std::string(name);
  request.message = "Please enter text to include in the decision";
  request.start = utf8::length(request.text);  // the cursor at the end of the paragraph
  request.help_file = kHelpFile;
  const ConsultationRecord::PromptScope shown(
      ctx.record, {Prompt::Kind::paragraph, std::string(name), std::string(title)});
  EditResult result;
  if (ctx.standing != nullptr) {
    result.text = ctx.standing->paragraph(name, request.text);
  } else {
    try {
      result = edit_text(ctx.rt, request);
    } catch (RunAborted& aborted) {
      // The run is ending from outside: keep what was typed in the fact base,
      // which the program entry saves, and let the abort go on.
      ctx.facts.add_front(make_logtext(name, aborted.edited_text.value_or(request.text)));
      aborted.edited_text.reset();
      throw;
    }
  }
  ctx.facts.add_front(make_logtext(name, result.text));
  ctx.rt.remove_window();
  ctx.write(kIncluded);
}

}  // namespace

void offer_suggested_text(Context& ctx, const Finding& finding, std::string_view selector) {
  if (finding.empty()) return;
  const std::optional<Suggestion> suggestion = lookup_suggestion(finding.front(), selector);
  if (!suggestion) return;
  // A paragraph the case file brought (a case taken up) is kept as it stands.
  if (ctx.kept_paragraph(finding.front())) return;
  edit_paragraph(ctx, suggestion->title, finding.front(), join_with_blank(suggestion->lines));
}

bool add_decision_text(Context& ctx, std::string_view name, const Strings& lines,
                       std::string_view mode) {
  if ((mode == kNoPrompt || mode == kPrompt) && ctx.kept_paragraph(name)) return true;
  if (mode == kNoPrompt) {
    // Unseen: extends the newest paragraph of the name, or starts one.
    const std::string joined = join_with_blank(lines);
    const std::optional<std::string> old =
        ctx.starts_afresh(name) ? std::nullopt : ctx.facts.first_logtext(name);
    const std::string text = old ? *old + joined : joined;
    ctx.facts.add_front(make_logtext(name, reflow_text(text)));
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
