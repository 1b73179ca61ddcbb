/*
 * Opens the two explaining windows over a question when F2 or F3 is pressed. ExplainKeys catches
 * the keys and hands over to show_why or show_trace, which build their text afresh from the
 * context at each press.
 */
#include "consult/explain_keys.h"

#include "base/wrap.h"
#include "consult/why.h"
#include "ui/text_view.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kWhyTitle = "Why: Esc or F2 returns to the question";
constexpr std::string_view kTraceTitle = "Trace: Esc or F3 returns to the question";
constexpr std::string_view kNoTrace = "Nothing has been written to the consultation window yet.";

}  // namespace

// scope_ is declared after ctx_, so ctx_ is already set when this object is handed over to it, and
// scope_ is destroyed first.
ExplainKeys::ExplainKeys(Context& ctx) : ctx_(ctx), scope_(ctx.rt(), *this) {}

bool ExplainKeys::intercept(Runtime& /*rt*/, const Key& key) {
  if (key.is_fkey(2)) {
    show_why(ctx_);
    return true;
  }
  if (key.is_fkey(3)) {
    show_trace(ctx_);
    return true;
  }
  return false;
}

std::vector<KeyHelp> ExplainKeys::key_help() const {
  return {{"F2", "Why"}, {"F3", "Trace"}};
}

void show_why(Context& ctx) {
  TextView view;
  view.window = windows::kWhy;
  view.fit_height = true;
  view.title = std::string(kWhyTitle);
  view.lines = why_rows(why_now(ctx.record()), static_cast<std::size_t>(windows::kWhy.width - 2));
  view.close_fkey = 2;
  show_text_view(ctx.rt(), view);
}

void show_trace(Context& ctx) {
  TextView view;
  view.window = windows::kTrace;
  view.title = std::string(kTraceTitle);
  view.lines = wrap_text(ctx.trace().text(), static_cast<std::size_t>(windows::kTrace.width - 2),
                         ConsultationTrace::kIndent);
  // An empty trace still gets one line, so the window says why it is bare.
  if (view.lines.empty()) view.lines.emplace_back(kNoTrace);
  view.close_fkey = 3;
  view.start_at_end = true;
  show_text_view(ctx.rt(), view);
}

}  // namespace kovi
