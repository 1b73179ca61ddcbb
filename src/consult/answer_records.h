// The records of the judge's answers, written and read in this one place.
// An answer is kept in the fact base as the consultation records it:
//   a menu of one choice:  fact([name]) for "yes", else fact([name, choice]);
//   a multiple selection:  fact([name]) and fact([name, n1, n2, ...]) (the
//                          item numbers, the last chosen first), or
//                          nofact([name]) for the empty selection;
//   the years found:       fact(["cme", years]) (see years_left_open);
//   the miner's height:    fact(["miner_height_found", inches]) (beside the
//                          case field miner_height, which is never asked);
//   the yes/no line:       fact(finding) for "yes", nofact(finding) for no.
// The consultation adds the records it is given here front to end, each at
// the front of its kind; reading takes the front-most record, the newest.
// The other records the consultation makes are its conclusions (a finding
// with a rule, the route of the presumption) and its paragraphs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

// The records of each kind of answer, in the order the consultation adds
// them.
std::vector<Record> single_answer_records(std::string_view name, std::string_view choice);
std::vector<Record> selection_records(std::string_view name, const std::vector<int>& chosen);
Record years_record(std::string_view years);
Record height_record(int inches);
Record yes_no_record(const Finding& finding, bool yes);

// The answers the fact base keeps; nullopt where it keeps none.
std::optional<std::string> kept_single_answer(const FactBase& facts, std::string_view name);
std::optional<std::vector<int>> kept_selection(const FactBase& facts, std::string_view name);
std::optional<std::string> kept_years(const FactBase& facts);
// The height the judge gave, when it is a height (law/study_values.h), as
// the whole number of inches.
std::optional<std::string> kept_height(const FactBase& facts);
// The years were left with Esc, the claimed years standing: one record of
// the claimed figure and no paragraph of years confirmed (confirmed, they
// have the paragraph cme1, or, with no miner to name in it, a second record
// of the figure).
bool years_left_open(const FactBase& facts, std::string_view claimed);
std::optional<bool> kept_yes_no(const FactBase& facts, const Finding& finding);

// A record the consultation makes (an answer, a conclusion, a refusal or
// mark of a declared finding, or a paragraph it attaches), as against the
// case values, exhibits and line-input state the case file brings.
bool made_by_consultation(const Record& record);
// A conclusion the rules draw: a record of a finding with a rule, or of the
// route by which the presumption was invoked.
bool is_conclusion(const Record& record);
// The record holds the answer to the question of that name (the years: "cme").
bool answers_question(const Record& record, std::string_view name);

// The record as one string that tells it from every other record (kind,
// number and strings), for counting records in a hash table.
std::string record_key(const Record& record);

}  // namespace kovi
