#include "app/decision_editor.h"

#include <algorithm>

#include "platform/keys.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kTitle = "Edit the decision before saving";

}  // namespace

EditResult edit_decision(Runtime& rt, const Draft& draft, const DeskView& view) {
  open_window(rt, windows::kDecisionEditor, kTitle);
  EditRequest request;
  request.text = view.text;
  request.left_header = "Suggested decision";
  request.right_header = draft.decision_file;
  request.message = view.message;
  request.start = view.cursor;
  request.help_file = kHelpFile;
  request.exit_fkeys = {kReviewKey};
  request.extra_keys = {{"F4", "Review"}};
  EditResult edited = edit_text(rt, request);
  rt.remove_window();
  return edited;
}

bool confirm(Runtime& rt, const std::string& question) {
  open_window(rt, windows::kConfirm, "");
  const Size size = rt.window_size();
  rt.write_field(size.rows / 2, 1, size.cols - 2, question);
  rt.set_cursor(size.rows / 2, std::min(size.cols - 1, static_cast<int>(question.size()) + 2));
  const Key key = read_key(rt);
  rt.remove_window();
  return key.kind == KeyKind::chr && (key.ch == U'Y' || key.ch == U'y');
}

}  // namespace kovi
