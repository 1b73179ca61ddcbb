// The decision writer: the files of a decision and nothing else. First the
// draft, composed into the suggestion file, and the fact file; then, once
// the judge is done with it, the decision file with the .docx and the
// reasons beside it. The decision editor, the review of the answers and
// what is composed again after a change are the run's (app/run.h).
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/reasons_file.h"
#include "consult/context.h"
#include "document/docx.h"

namespace kovi {

inline constexpr const char* kSuggestionFile = "SUGGESTN.KVI";

// The file stem of a case number: its first two characters and everything
// from the seventh on, trailing blanks removed, with "/", "\", control
// characters of every kind, the marks that turn the text's direction and
// bytes that are not UTF-8 made "_". nullopt when the case number is
// shorter than six.
std::optional<std::string> file_stem(std::string_view case_number);

// The draft as composed, and the names the decision's files take.
struct Draft {
  std::string text;
  // The stem of the files: the case's own, or "KOVI" when the folder
  // refuses its names as too long.
  std::string stem;
  std::string decision_file;  // stem + "D.KVI"
  std::string fact_file;      // stem + "F.KVI"
  // The paragraphs the fact base keeps that the decision leaves out: the
  // draft omits them and the reasons say so.
  std::set<std::string> left_out;
  // The exhibits the weighings read, the .docx's appendix (exhibit_list,
  // app/export.h); nullopt when there is none to list. Not made by
  // write_draft: the caller makes it while the draft is written.
  std::optional<DocxTable> exhibits;
};

// Composes the draft into the suggestion file (what was composed is kept
// even when composing stops at a missing value) and writes the fact file as
// the fact base stands, so that it is kept however the editing ends.
// nullopt when the decision cannot be written: `error` says which field or
// file and why (and, when the decision could not be composed, to which file
// the fact base was saved first).
std::optional<Draft> write_draft(Context& ctx, std::string* error);

// The earlier decision kept when the decision file was replaced.
struct EarlierDecision {
  std::optional<std::string> kept;  // stem + "D.BAK" (numbered)
};

// What writing the decision came to.
struct DecisionWritten {
  enum class End {
    written,  // the decision file and its companions are written
    failed,   // the run ends without them; `error` says why
    // The decision file could not be written nor the text saved beside it:
    // the text is only in the caller's hands. `error` names the decision
    // file and why, `rescue_reason` why the text could not go beside it.
    unsaved,
  };
  End end = End::failed;
  std::string error;
  std::string rescue_reason;
  // Written: where the work went, a line "kovi: ..." each.
  std::string closing;
};

// Writes the decision as edited to the decision file, with the .docx and
// the reasons beside it. The decision file there at that moment (whoever
// wrote it), when its content differs from the new text, is kept as stem +
// "D.BAK" (numbered, never over a file) before it is replaced. Once the
// decision file is written the decision is: a companion that cannot be
// written gets a warning in the closing lines with the reason, and an
// earlier file of its name is removed, so that none contradicts the
// decision. When the decision file cannot be written the edited text goes
// to a new stem + "D.SAV" beside it (never over a file) and the error
// names it.
DecisionWritten write_decision(Files& files, const Draft& draft, const std::string& edited,
                               const DecisionReasons& reasons, EarlierDecision& earlier);

// The last resort for an edited text that could not be saved beside the
// case (an unsaved end): a new file in the system's temporary folder. The
// message the run ends with.
std::string save_to_temporary_folder(Files& files, const Draft& draft, const std::string& edited,
                                     const DecisionWritten& unsaved);

}  // namespace kovi
