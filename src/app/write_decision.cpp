#include "app/write_decision.h"

#include <functional>
#include <new>
#include <optional>
#include <string>

#include "app/export.h"
#include "app/reasons_file.h"
#include "app/saving.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "document/compose.h"
#include "document/docx.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "platform/visible_text.h"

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

// The fact base saved before a run ends without its decision, beside the
// case or, when that cannot be written, in the system's temporary folder:
// the line that says where, and `what` the judge does with it.
std::string keep_answers(Files& files, const FactBase& facts, std::string_view what) {
  const Saved saved = save_fact_base_anywhere(files, facts);
  if (!saved.name) return "\nkovi: the answers could not be saved: " + saved.error;
  std::string kept = "\nkovi: ";
  if (!saved.error.empty()) kept += saved.error + "; ";
  return kept + "the answers are saved in " + *saved.name + ": " + std::string(what);
}

// A write fault on the first files of the decision (the draft, the fact
// file) ends the run without it; the answers and the paragraphs typed are
// kept first, as on a hang-up.
std::string keep_work(Files& files, const FactBase& facts) {
  return keep_answers(files, facts,
                      "use it as " + std::string(kCaseFileName) + " to take the case up");
}

// The same decision for a word processor, stem + "D.docx" beside the
// decision file, made and written piece by piece as safely as the other
// files; false with the reason.
bool write_docx_beside(Files& files, const std::string& name, std::string_view text,
                       const std::optional<DocxTable>& exhibits, std::string* reason) {
  switch (write_docx(files, name, text, exhibits ? &*exhibits : nullptr, reason)) {
    case DocxWritten::written:
      return true;
    case DocxWritten::too_large:
      *reason = "the decision is too large for a .docx";
      return false;
    case DocxWritten::out_of_memory:
      *reason = "out of memory";
      return false;
    case DocxWritten::not_written:
      return false;
  }
  return false;
}

// A companion of the decision file (the .docx, the reasons), written once
// the decision file is. When it cannot be, the decision stands: the line
// says why the companion was not written, and a file of that name from an
// earlier decision, which would now contradict this one, is removed (and
// the line says so). `what` names the companion in the line.
std::string write_companion(Files& files, const std::string& name, std::string_view what,
                            const std::function<bool(std::string* reason)>& write) {
  std::string reason;
  try {
    if (write(&reason)) return "kovi: " + std::string(what) + " saved to " + name + "\n";
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
  }
  std::string line = "kovi: warning: " + std::string(what) + " could not be written to " + name +
                     ": " + reason + "\n";
  if (files.free_name(name, "") == name) return line;  // no earlier one
  std::string why;
  if (files.remove(name, &why)) {
    return line + "kovi: the earlier " + name +
           " was removed, so that it does not contradict the decision\n";
  }
  return line + "kovi: warning: the earlier " + name + " could not be removed (" + why +
         "): it does not hold this decision\n";
}

// Where the work went, a line "kovi: ..." each: the decision file, its
// companions (or why one was not written), the fact file, the draft and an
// earlier decision kept.
std::string closing_lines(const Draft& draft, const std::string& companions,
                          const EarlierDecision& earlier) {
  std::string closing = "kovi: the decision saved to " + draft.decision_file + "\n";
  closing += companions;
  closing += "kovi: the fact file saved to " + draft.fact_file + "\n";
  closing += std::string("kovi: the draft saved to ") + kSuggestionFile + "\n";
  if (earlier.kept) closing += "kovi: the earlier decision kept as " + *earlier.kept + "\n";
  return closing;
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

std::optional<Draft> write_draft(Context& ctx, std::string* error) {
  Files& files = ctx.rt().files();
  auto fail = [&](std::string message) -> std::optional<Draft> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  Draft draft;
  draft.left_out = ctx.paragraphs_left_out();
  Composition composition = compose_decision(ctx.facts(), ctx.rt().today(), draft.left_out);
  std::string reason;
  if (!files.write_atomic(kSuggestionFile, composition.text, &reason)) {
    return fail(std::string(kSuggestionFile) + ": " + reason + keep_work(files, ctx.facts()));
  }
  // A decision that cannot be composed keeps the answers, as a case file.
  if (!composition.complete) {
    const std::string& field = composition.missing;
    const std::string what = field == kSystemDate ? "set the system date"
                             : case_value(ctx.facts(), field).has_value()
                                 ? "correct the value in it"
                                 : "add the value to it";
    return fail(compose_failure(ctx.facts(), field) +
                keep_answers(files, ctx.facts(), what + " and use it as " + kCaseFileName));
  }
  draft.text = std::move(composition.text);

  std::optional<std::string> case_number = case_value(ctx.facts(), "case_number");
  if (!case_number) {
    return fail(compose_failure(ctx.facts(), "case_number") +
                keep_answers(files, ctx.facts(),
                             std::string("add the value to it and use it as ") + kCaseFileName));
  }
  std::optional<std::string> own_stem = file_stem(*case_number);
  if (!own_stem) {
    return fail(std::string(kCaseFileName) + ": the case number " + quoted(*case_number) +
                " is too short to name the decision files (case_number needs at least six "
                "characters)");
  }
  draft.stem = usable_stem(files, *own_stem);
  draft.decision_file = draft.stem + "D.KVI";
  draft.fact_file = draft.stem + "F.KVI";

  // Written as it is made: the fact file's text is never held whole.
  const auto fact_text = [&](const PieceSink& put) { return write_fact_base(ctx.facts(), put); };
  if (!files.write_atomic_pieces(draft.fact_file, fact_text, &reason)) {
    return fail(draft.fact_file + ": " + reason + keep_work(files, ctx.facts()));
  }
  return draft;
}

DecisionWritten write_decision(Files& files, const Draft& draft, const std::string& edited,
                               const DecisionReasons& reasons, EarlierDecision& earlier) {
  DecisionWritten out;
  std::string failure;
  // The decision being replaced as it is now, not as it was when the run
  // began: another run (or another editor) may have written it meanwhile.
  // Kept when its text differs from the new one.
  earlier.kept.reset();
  std::string unread;
  if (const std::optional<std::string> replaced = files.read(draft.decision_file, &unread);
      replaced && *replaced != edited) {
    const Saved backup = save_new(files, draft.stem + "D", ".BAK", *replaced);
    earlier.kept = backup.name;
    if (!backup.name) failure = backup.error;
  }
  std::string reason;
  if (failure.empty()) {
    if (files.write_atomic(draft.decision_file, edited, &reason)) {
      // The decision is written: its companions' fate no longer decides
      // the run's.
      const std::string docx = docx_file_name(draft.decision_file);
      std::string companions = write_companion(
          files, docx, "the decision for a word processor",
          [&](std::string* why) { return write_docx_beside(files, docx, edited, draft.exhibits, why); });
      companions += write_companion(
          files, reasons.file_name(), "the reasons of the decision", [&](std::string* why) {
            return files.write_atomic(reasons.file_name(), reasons.text(), why);
          });
      out.end = DecisionWritten::End::written;
      out.closing = closing_lines(draft, companions, earlier);
      return out;
    }
    failure = draft.decision_file + ": " + reason;
    // The earlier decision file is still there: no copy of it is needed.
    if (earlier.kept && files.remove(*earlier.kept, nullptr)) earlier.kept.reset();
  }
  // The judge's edits are not lost with the decision file: they go to a
  // new file beside it, never over an existing one.
  const Saved rescued = save_new(files, draft.stem + "D", ".SAV", edited);
  if (rescued.name) {
    out.end = DecisionWritten::End::failed;
    out.error = failure + "; the edited decision was saved to " + *rescued.name;
    return out;
  }
  out.end = DecisionWritten::End::unsaved;
  out.error = failure;
  out.rescue_reason = rescued.reason;
  return out;
}

std::string save_to_temporary_folder(Files& files, const Draft& draft, const std::string& edited,
                                     const DecisionWritten& unsaved) {
  std::string last_resort = unsaved.error;
  last_resort += "; the edited decision could not be saved elsewhere either: ";
  last_resort += unsaved.rescue_reason;
  if (std::optional<std::string> temporary = files.temporary_folder()) {
    const Saved last = save_new(files, *temporary + draft.stem + "D", ".SAV", edited);
    if (last.name) last_resort += "; it was saved to " + *last.name;
  }
  return last_resort;
}

}  // namespace kovi
