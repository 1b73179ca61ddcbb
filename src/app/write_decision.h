// The decision writer: the suggestion file, the fact file, final editing and
// the decision file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/context.h"

namespace kovi {

inline constexpr const char* kSuggestionFile = "SUGGESTN.KVI";

// The file stem of a case number: its first two characters and everything
// from the seventh on, trailing blanks removed, with "/", "\", control
// characters of every kind, the marks that turn the text's direction and
// bytes that are not UTF-8 made "_". nullopt when the case number is
// shorter than six.
std::optional<std::string> file_stem(std::string_view case_number);

// How the decision is written, and what it wrote.
struct DecisionWriting {
  // On the terminal, a decision file that cannot be written (nor its text
  // saved beside it) keeps the editor open with the reason on its message
  // line, and F10 tries again; in batch mode the text goes to the system's
  // temporary folder as a last resort.
  bool interactive = false;
  // Where the work went, a line "kovi: ..." each: the decision file, the
  // fact file, the draft and an earlier decision kept as stem + "D.BAK".
  std::string closing;
};

// Succeeds after the decision file is written; on failure `error` says which
// field or file and why (and, when the decision could not be composed, to
// which file the fact base was saved first). An earlier decision file whose
// content differs from the new text is kept as stem + "D.BAK" (numbered,
// never over a file) before it is replaced. The stem is "KOVI" when the
// folder refuses the names of the case's own stem as too long.
bool write_decision(Context& ctx, std::string* error, DecisionWriting* writing = nullptr);

}  // namespace kovi
