#include "app/write_decision.h"

#include <optional>
#include <string>

#include "app/saving.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "document/compose.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "platform/visible_text.h"
#include "ui/editor.h"
#include "ui/windows.h"

namespace kovi {

namespace {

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
  Runtime& rt = ctx.rt;
  Files& files = rt.files();
  DecisionWriting batch;
  DecisionWriting& how = writing != nullptr ? *writing : batch;
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };

  // The draft, composed into the suggestion file. What was composed is kept
  // even when composing stops at a missing value.
  Composition composition = compose_decision(ctx.facts, rt.today());
  std::string reason;
  if (!files.write_atomic(kSuggestionFile, composition.text, &reason)) {
    return fail(std::string(kSuggestionFile) + ": " + reason);
  }
  // A decision that cannot be composed keeps the answers, as a case file.
  if (!composition.complete) {
    const std::string& field = composition.missing;
    const char* what = field == kSystemDate                       ? "set the system date"
                       : case_value(ctx.facts, field).has_value() ? "correct the value in it"
                                                                  : "add the value to it";
    return fail(compose_failure(ctx.facts, field) + keep_answers(files, ctx.facts, what));
  }
  std::string draft = std::move(composition.text);

  std::optional<std::string> case_number = case_value(ctx.facts, "case_number");
  if (!case_number) {
    return fail(compose_failure(ctx.facts, "case_number") +
                keep_answers(files, ctx.facts, "add the value to it"));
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
  if (!files.write_atomic(fact_file, format_fact_base(ctx.facts), &reason)) {
    return fail(fact_file + ": " + reason);
  }

  open_window(rt, windows::kDecisionEditor, "Edit the decision before saving");
  EditRequest request;
  request.text = std::move(draft);
  request.left_header = "Suggested decision";
  request.right_header = decision_file;
  request.message = "Edit this decision and then press F10";
  request.start = 0;
  request.help_file = kHelpFile;
  // The decision file of an earlier run, kept when the new text differs.
  std::string read_error;
  const std::optional<std::string> earlier = files.read(decision_file, &read_error);
  std::optional<std::string> kept;
  for (;;) {
    // However the editing ends, the text the editor gives back is the decision.
    const EditResult edited = edit_text(rt, request);

    std::string failure;
    bool made_backup = false;
    if (earlier && !kept && *earlier != edited.text) {
      const Saved backup = save_new(files, stem + "D", ".BAK", *earlier);
      kept = backup.name;
      made_backup = backup.name.has_value();
      if (!backup.name) failure = backup.error;
    }
    if (failure.empty()) {
      if (files.write_atomic(decision_file, edited.text, &reason)) {
        rt.remove_window();
        how.closing = "kovi: the decision saved to " + decision_file + "\n";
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
    const Saved rescued = save_new(files, stem + "D", ".SAV", edited.text);
    if (rescued.name) {
      rt.remove_window();
      return fail(failure + "; the edited decision was saved to " + *rescued.name);
    }
    const std::string& rescue_error = rescued.reason;
    if (how.interactive) {
      // Nowhere to put the text: the editor stays open with it, and F10
      // tries again once there is room.
      request.text = edited.text;
      request.message = failure + " - F10 tries again";
      continue;
    }
    rt.remove_window();
    std::string message = failure;
    message += "; the edited decision could not be saved elsewhere either: ";
    message += rescue_error;
    if (std::optional<std::string> temporary = files.temporary_folder()) {
      const Saved last = save_new(files, *temporary + stem + "D", ".SAV", edited.text);
      if (last.name) message += "; it was saved to " + *last.name;
    }
    return fail(message);
  }
}

}  // namespace kovi
