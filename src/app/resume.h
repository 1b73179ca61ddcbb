// Taking up a consultation that was stopped: a stop saves the fact base to
// stem + "F.SAV" (or a numbered one) and the text of the decision editor to
// stem + "D.SAV" beside it. On the terminal the newest such save of the
// case, when it is newer than the case file (and than the case's decision
// file, which would have superseded it), is offered ("A stopped
// consultation of 86-ABC-123 was saved in 86-123F.SAV on December 25, 2026
// at 22:58: take it up? (Y/N)"); `kovi --resume` takes the newest up
// without asking; batch mode offers nothing. Taking it up is running on its
// records in place of the case file's, as copying it over blcase.kvi would,
// without touching blcase.kvi; its D.SAV opens in the decision editor in
// place of the draft. Once the decision is written, the files taken up are
// renamed with ".DONE" appended, so that the next run does not offer them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/context.h"
#include "platform/runtime.h"

namespace kovi {

// A stopped consultation saved beside the case.
struct StoppedConsultation {
  std::string fact_file;  // "86-123F.SAV"
  FileTime saved;
  // The D.SAV written with it (not older than it, at most a minute newer),
  // and its text.
  std::optional<std::string> decision_file;
  std::optional<std::string> decision_text;
};

// The names a stop saves the fact base under for the stem: stem + "F.SAV",
// stem + "F1.SAV", ...; and the text of the decision editor: with "D".
bool is_save_name(std::string_view name, const std::string& stem, char kind);

// The newest F.SAV of the stem in the folder (with the D.SAV written with
// it); with newer_than, only one changed after that time.
std::optional<StoppedConsultation> newest_stopped(Files& files, const std::string& stem,
                                                  std::optional<FileTime> newer_than);

// The question that offers it, with the case number and when it was saved
// (local time).
std::string take_up_question(std::string_view case_number, const StoppedConsultation& stopped);

enum class TakeUp {
  none,     // batch mode: the case file as it is
  offer,    // the terminal: the newest save newer than the case file is offered
  at_once,  // --resume: the newest save is taken up without asking
};

// With the case file loaded into the fact base: offers or takes up a stopped
// consultation of the case as `how` says. Taken up, the fact base holds the
// F.SAV's records in place of the case file's and *taken says what was
// taken. False with `error` when --resume finds no save of the case or one
// that cannot be read.
bool take_up_stopped(Context& ctx, TakeUp how, std::optional<StoppedConsultation>* taken,
                     std::string* error);

// Once the decision is written: the files taken up get ".DONE" appended to
// their names (numbered, never over a file). The lines "kovi: ..." that say
// so.
std::string mark_taken_up(Files& files, const StoppedConsultation& taken);

}  // namespace kovi
