#include "app/write_decision.h"

#include <optional>
#include <string>

#include "app/reasons_file.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "document/compose.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "ui/editor.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// A character that may not stand in a file name of the current folder.
bool unsafe_in_file_name(char32_t c) {
  return c == '/' || c == '\\' || c < 32 || c == 127;
}

// A value of the case record in a message, in double quotes. Messages reach
// the terminal, so control characters are written as escapes.
std::string quoted(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (b < 32 || b == 127) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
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

bool write_decision(Context& ctx, std::string* error) {
  Runtime& rt = ctx.rt;
  Files& files = rt.files();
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
  if (!composition.complete) return fail(compose_failure(ctx.facts, composition.missing));
  std::string draft = std::move(composition.text);

  std::optional<std::string> case_number = case_value(ctx.facts, "case_number");
  if (!case_number) return fail(compose_failure(ctx.facts, "case_number"));
  std::optional<std::string> stem = file_stem(*case_number);
  if (!stem) {
    return fail(std::string(kCaseFileName) + ": the case number " + quoted(*case_number) +
                " is too short to name the decision files (case_number needs at least six "
                "characters)");
  }
  const std::string decision_file = *stem + "D.KVI";
  const std::string fact_file = *stem + "F.KVI";

  // The fact base as it stands at the end of the consultation, before any
  // editing, so that it is kept however the editing ends.
  if (!files.write_atomic(fact_file, format_fact_base(ctx.facts), &reason)) {
    return fail(fact_file + ": " + reason);
  }

  const DecisionReasons reasons(ctx, *stem);  // F2 in the editor shows them
  open_window(rt, windows::kDecisionEditor, "Edit the decision before saving");
  EditRequest request;
  request.text = std::move(draft);
  request.left_header = "Suggested decision";
  request.right_header = decision_file;
  request.message = "Edit this decision and then press F10";
  request.start = 0;
  request.help_file = kHelpFile;
  // However the editing ends, the text the editor gives back is the decision.
  const EditResult edited = edit_text(rt, request);

  const bool saved = files.write_atomic(decision_file, edited.text, &reason);
  rt.remove_window();
  if (saved) return reasons.write(files, decision_file, error);  // beside the decision
  // The judge's edits are not lost with the decision file: they go to a new
  // file beside it, never over an existing one.
  std::string message = decision_file + ": " + reason;
  std::string rescue_error;
  if (std::optional<std::string> rescued =
          files.write_new(*stem + "D", ".SAV", edited.text, &rescue_error)) {
    return fail(message + "; the edited decision was saved to " + *rescued);
  }
  return fail(message +
              "; the edited decision could not be saved elsewhere either: " + rescue_error);
}

}  // namespace kovi
