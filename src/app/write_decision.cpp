#include "app/write_decision.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "app/export.h"
#include "app/review.h"
#include "app/saving.h"
#include "app/reasons_file.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "document/compose.h"
#include "document/docx.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "platform/keys.h"
#include "platform/visible_text.h"
#include "ui/editor.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// F4 in the decision editor reviews the answers.
constexpr int kReviewKey = 4;

// A character that may not stand in a file name of the current folder.
bool unsafe_in_file_name(char32_t c) {
  return c == '/' || c == '\\' || hidden_control(c);
}

// A value of the case record in a message, in double quotes. Messages reach
// the terminal, so control characters of every kind are written as escapes.
std::string quoted(std::string_view value) {
  std::string out = "\"";
  for (const char32_t c : utf8::decode(value)) {
    if (c == U'"' || c == U'\\') {
      out += '\\';
      utf8::append(out, c);
    } else if (c == U'\n') {
      out += "\\n";
    } else if (hidden_control(c)) {
      out += escaped(c);
    } else {
      utf8::append(out, c);
    }
  }
  return out + "\"";
}

// Why composing stopped: a value that is not there, or a date that is there
// but cannot be read.
std::string compose_failure(const FactBase& facts, const std::string& field) {
  if (field == kSystemDate) return "the system date cannot be written as a date of issue";
  std::string message = std::string(kCaseFileName) + ": ";
  if (std::optional<std::string> value = case_value(facts, field)) {
    return message + "the " + field + " value " + quoted(*value) + " is not a date";
  }
  if (field.empty()) return message + "the decision could not be composed";
  return message + "the case record has no value for " + field;
}

// The fact base saved before a run ends without its decision, and what the
// judge does with it; `what` says what to put right in it.
std::string keep_answers(Files& files, const FactBase& facts, std::string_view what) {
  const Saved saved = save_fact_base(files, facts);
  if (!saved.name) return "\nkovi: the answers could not be saved: " + saved.error;
  return "\nkovi: the answers are saved in " + *saved.name + ": " + std::string(what) +
         " and use it as " + kCaseFileName;
}

// The same decision for a word processor, stem + "D.docx" beside the
// decision file, written as safely as the other files.
bool write_docx_beside(Files& files, const std::string& decision_file, std::string_view text,
                       const FactBase& facts, std::string* error) {
  const std::string name = docx_file_name(decision_file);
  const std::optional<DocxTable> exhibits = exhibit_list(facts);
  const std::optional<std::string> docx = decision_docx(text, exhibits ? &*exhibits : nullptr);
  std::string reason = "the decision is too large for a .docx";
  if (docx && files.write_atomic(name, *docx, &reason)) return true;
  if (error) *error = name + ": " + reason;
  return false;
}

// Asks a question of Y or N in a window over the screen; true for Y.
bool confirm(Runtime& rt, const std::string& question) {
  open_window(rt, windows::kConfirm, "");
  const Size size = rt.window_size();
  rt.write_field(size.rows / 2, 1, size.cols - 2, question);
  rt.set_cursor(size.rows / 2, std::min(size.cols - 1, static_cast<int>(question.size()) + 2));
  const Key key = read_key(rt);
  rt.remove_window();
  return key.kind == KeyKind::chr && (key.ch == U'Y' || key.ch == U'y');
}

// The decision editor on the text (the draft, or the judge's text when a
// save failed) until the judge is done: the text it gives back, however the
// editing ends. F4 reviews the answers; when a review changes one, nullopt:
// the edits of the draft were kept in a .BAK file, and the decision is to
// be composed again. The message line shows message.
std::optional<std::string> edit_decision(Context& ctx, const std::string& draft,
                                         const std::string& start_text, const std::string& message,
                                         const std::string& decision_file,
                                         const std::string& stem) {
  Runtime& rt = ctx.rt();
  std::string text = start_text;
  std::size_t cursor = 0;
  for (;;) {
    open_window(rt, windows::kDecisionEditor, "Edit the decision before saving");
    EditRequest request;
    request.text = text;
    request.left_header = "Suggested decision";
    request.right_header = decision_file;
    request.message = message;
    request.start = cursor;
    request.help_file = kHelpFile;
    request.exit_fkeys = {kReviewKey};
    request.extra_keys = {{"F4", "Review"}};
    const EditResult edited = edit_text(rt, request);
    rt.remove_window();
    if (edited.end != EditEnd::exit_key) return edited.text;

    text = edited.text;
    cursor = edited.cursor;
    const bool edits = text != draft;
    const std::string kept = rt.files().free_name(stem + "D", ".BAK");
    if (edits &&
        !confirm(rt, "Your edits of the draft are kept in " + kept + ". Review answers? (Y/N)")) {
      continue;
    }
    // The edits are kept before the change replaces the draft.
    const auto keep_edits = [&] {
      if (!edits) return true;
      std::string reason;
      if (rt.files().write_new(stem + "D", ".BAK", text, &reason)) return true;
      confirm(rt, "The edits cannot be kept in " + kept + ": " + reason);
      return false;
    };
    if (!review_answers(ctx, keep_edits)) continue;
    return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> file_stem(std::string_view case_number) {
  if (utf8::length(case_number) < 6) return std::nullopt;
  std::string stem(utf8::substr(case_number, 0, 2));
  stem += utf8::substr(case_number, 6);
  std::string safe;
  for (char32_t c : utf8::decode(trim_trailing_blanks(stem))) {
    utf8::append(safe, unsafe_in_file_name(c) ? U'_' : c);
  }
  return safe;
}

bool write_decision(Context& ctx, std::string* error, DecisionWriting* writing) {
  Runtime& rt = ctx.rt();
  Files& files = rt.files();
  DecisionWriting batch;
  DecisionWriting& how = writing != nullptr ? *writing : batch;
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  // The decision file of an earlier run, read once, before anything
  // replaces it; kept when the new text differs.
  bool earlier_read = false;
  std::optional<std::string> earlier;
  std::optional<std::string> kept;

  // Composed again each time a review of the answers changes one.
  for (;;) {
    // The draft, composed into the suggestion file. What was composed is
    // kept even when composing stops at a missing value.
    // The paragraphs the fact base keeps that the decision leaves out: the
    // draft omits them and the reasons say so.
    const std::set<std::string> left_out = ctx.paragraphs_left_out();
    Composition composition = compose_decision(ctx.facts(), rt.today(), left_out);
    std::string reason;
    if (!files.write_atomic(kSuggestionFile, composition.text, &reason)) {
      return fail(std::string(kSuggestionFile) + ": " + reason);
    }
    // A decision that cannot be composed keeps the answers, as a case file.
    if (!composition.complete) {
      const std::string& field = composition.missing;
      const char* what = field == kSystemDate                       ? "set the system date"
                         : case_value(ctx.facts(), field).has_value() ? "correct the value in it"
                                                                    : "add the value to it";
      return fail(compose_failure(ctx.facts(), field) + keep_answers(files, ctx.facts(), what));
    }
    const std::string draft = std::move(composition.text);

    std::optional<std::string> case_number = case_value(ctx.facts(), "case_number");
    if (!case_number) {
      return fail(compose_failure(ctx.facts(), "case_number") +
                  keep_answers(files, ctx.facts(), "add the value to it"));
    }
    std::optional<std::string> own_stem = file_stem(*case_number);
    if (!own_stem) {
      return fail(std::string(kCaseFileName) + ": the case number " + quoted(*case_number) +
                  " is too short to name the decision files (case_number needs at least six "
                  "characters)");
    }
    const std::string stem = usable_stem(files, *own_stem);
    const std::string decision_file = stem + "D.KVI";
    const std::string fact_file = stem + "F.KVI";

    // The fact base as it stands at the end of the consultation, before any
    // editing, so that it is kept however the editing ends.
    // Written as it is made: the fact file's text is never held whole.
    const auto fact_text = [&](const PieceSink& put) { return write_fact_base(ctx.facts(), put); };
    if (!files.write_atomic_pieces(fact_file, fact_text, &reason)) {
      return fail(fact_file + ": " + reason);
    }
    if (!earlier_read) {
      std::string ignored;
      earlier = files.read(decision_file, &ignored);
      earlier_read = true;
    }

    // The reasons of the decision as it stands; F2 in the editor shows them.
    const DecisionReasons reasons(ctx, stem, left_out);
    std::string text = draft;
    std::string message = "Edit this decision and then press F10";
    bool composed_again = false;
    for (;;) {
      const std::optional<std::string> edited =
          edit_decision(ctx, draft, text, message, decision_file, stem);
      // A review changed an answer: the decision is composed again.
      if (!edited) {
        composed_again = true;
        break;
      }

      std::string failure;
      bool made_backup = false;
      if (earlier && !kept && *earlier != *edited) {
        const Saved backup = save_new(files, stem + "D", ".BAK", *earlier);
        kept = backup.name;
        made_backup = backup.name.has_value();
        if (!backup.name) failure = backup.error;
      }
      if (failure.empty()) {
        if (files.write_atomic(decision_file, *edited, &reason)) {
          if (!write_docx_beside(files, decision_file, *edited, ctx.facts(), error)) return false;
          if (!reasons.write(files, decision_file, error)) return false;
          how.closing = "kovi: the decision saved to " + decision_file + "\n";
          how.closing += "kovi: the decision for a word processor saved to " +
                         docx_file_name(decision_file) + "\n";
          how.closing += "kovi: the reasons of the decision saved to " + reasons.file_name() + "\n";
          how.closing += "kovi: the fact file saved to " + fact_file + "\n";
          how.closing += std::string("kovi: the draft saved to ") + kSuggestionFile + "\n";
          if (kept) how.closing += "kovi: the earlier decision kept as " + *kept + "\n";
          return true;
        }
        failure = decision_file;
        failure += ": ";
        failure += reason;
        // The earlier decision file is still there: no copy of it is needed.
        if (made_backup && files.remove(*kept, nullptr)) kept.reset();
      }
      // The judge's edits are not lost with the decision file: they go to a
      // new file beside it, never over an existing one.
      const Saved rescued = save_new(files, stem + "D", ".SAV", *edited);
      if (rescued.name)
        return fail(failure + "; the edited decision was saved to " + *rescued.name);
      if (how.interactive) {
        // Nowhere to put the text: the editor stays open with it, and F10
        // tries again once there is room.
        text = *edited;
        message = failure + " - F10 tries again";
        continue;
      }
      std::string last_resort = failure;
      last_resort += "; the edited decision could not be saved elsewhere either: ";
      last_resort += rescued.reason;
      if (std::optional<std::string> temporary = files.temporary_folder()) {
        const Saved last = save_new(files, *temporary + stem + "D", ".SAV", *edited);
        if (last.name) last_resort += "; it was saved to " + *last.name;
      }
      return fail(last_resort);
    }
    if (composed_again) continue;
  }
}

}  // namespace kovi
