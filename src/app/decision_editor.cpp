#include "app/decision_editor.h"

#include <algorithm>
#include <vector>

#include "app/saving.h"
#include "base/utf8.h"
#include "base/wrap.h"
#include "platform/keys.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kTitle = "Edit the decision before saving";

// The question of an Esc on an edited draft, with the file the edits would
// be kept in.
std::string abandon_question(const std::string& kept) {
  return "Abandon your edits and save the draft as composed? Your edits are kept in " + kept +
         " (Y/N)";
}

// Esc in the decision editor: nothing to lose when the text is the draft;
// otherwise Y keeps the edits in a new stem + "D.SAV" (never over a file)
// before the draft is saved. When they cannot be kept, the judge is told so
// and goes back to editing.
bool abandon_edits(Runtime& rt, const Draft& draft, const std::string& text,
                   std::optional<std::string>* kept_in) {
  if (text == draft.text) return true;
  Files& files = rt.files();
  if (!confirm(rt, abandon_question(files.free_name(draft.stem + "D", ".SAV")))) return false;
  const Saved saved = save_new(files, draft.stem + "D", ".SAV", text);
  if (!saved.name) {
    confirm(rt, "Your edits cannot be kept in " + saved.error + ". They stay in the editor.");
    return false;
  }
  *kept_in = saved.name;
  return true;
}

}  // namespace

EditResult edit_decision(Runtime& rt, const Draft& draft, const DeskView& view,
                         std::optional<std::string>* abandoned_to) {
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
  request.abandon = [&](const std::string& text) {
    return abandon_edits(rt, draft, text, abandoned_to);
  };
  EditResult edited = edit_text(rt, request);
  rt.remove_window();
  return edited;
}

bool confirm(Runtime& rt, const std::string& question) {
  open_window(rt, windows::kConfirm, "");
  const Size size = rt.window_size();
  const int width = std::max(size.cols - 2, 1);
  // A question longer than its field takes the next lines, centred as one.
  std::vector<std::string> lines = wrap_words(question, static_cast<std::size_t>(width));
  if (lines.size() > static_cast<std::size_t>(size.rows)) {
    lines.resize(static_cast<std::size_t>(size.rows));
  }
  const int first = (size.rows - static_cast<int>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rt.write_field(first + static_cast<int>(i), 1, width, lines[i]);
  }
  const int last = first + static_cast<int>(lines.size()) - 1;
  const int end =
      static_cast<int>(lines.size() == 1 ? question.size() : utf8::length(lines.back()));
  rt.set_cursor(last, std::min(size.cols - 1, end + 2));
  const Key key = read_key(rt);
  rt.remove_window();
  return key.kind == KeyKind::chr && (key.ch == U'Y' || key.ch == U'y');
}

}  // namespace kovi
