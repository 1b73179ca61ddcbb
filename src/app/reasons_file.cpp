/*
 * Holds the reasons report as one text fixed at construction, which both the F2 window and the
 * written file use; what the context records later does not reach it.
 */
#include "app/reasons_file.h"

#include <utility>

#include "consult/reasons.h"
#include "ui/text_view.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kTitle = "Reasons for the decision: Esc or F2 returns to the editor";

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b", and empty text gives no lines.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string decision_reasons_text(const Context& ctx) {
  return reasons_report(ctx.record(), ctx.facts(), ctx.trace().text(), ctx.paragraphs_left_out());
}

DecisionReasons::DecisionReasons(Context& ctx, const std::string& stem,
                                 const std::set<std::string>& left_out)
    : DecisionReasons(
          ctx, stem,
          reasons_report(ctx.record(), ctx.facts(), ctx.trace().text(), left_out)) {}

// scope_ is the last member declared, so *this is handed over only once file_ and text_ are set,
// and scope_ is destroyed before them.
DecisionReasons::DecisionReasons(Context& ctx, const std::string& stem, std::string text)
    : file_(stem + "R.KVI"), text_(std::move(text)), scope_(ctx.rt(), *this) {}

bool DecisionReasons::intercept(Runtime& rt, const Key& key) {
  if (!key.is_fkey(2)) return false;
  TextView view;
  view.window = windows::kReasons;
  view.title = std::string(kTitle);
  view.lines = lines_of(text_);
  view.close_fkey = 2;
  show_text_view(rt, view);
  return true;
}

std::vector<KeyHelp> DecisionReasons::key_help() const {
  return {{"F2", "Reasons"}};
}

// Call it only after the decision file is saved, since the error text says that it was; error may
// be null.
bool DecisionReasons::write(Files& files, const std::string& decision_file,
                            std::string* error) const {
  std::string reason;
  if (files.write_atomic(file_, text_, &reason)) return true;
  if (error != nullptr) {
    *error = file_ + ": " + reason + "; the decision itself was saved to " + decision_file;
  }
  return false;
}

}  // namespace kovi
