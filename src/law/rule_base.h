// A rule base: the law of one kind of claim as the consultation applies it.
// Everything the engine asks of the law is in it: the claims it decides (by
// the date the claim was filed), the finding a consultation establishes, the
// rule table, the question catalogue, the stock paragraphs, the order in
// which the decision prints the findings, and the words that explain it all.
// The engine reaches it through Inquiry::rule_base(), chosen by the filing
// date; each rule base is one value in a folder of its own (law/part727/),
// and the rule bases the program knows are listed in law/rule_base.cpp.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/findings.h"
#include "law/goal_words.h"
#include "law/questions.h"
#include "law/rules.h"
#include "law/suggestions.h"
#include "law/thresholds.h"

namespace kovi {

// The claims a rule base decides: those filed on or after the first date
// (none: any earlier claim) and before the second (none: any later claim).
struct ClaimPeriod {
  std::optional<DateThreshold> filed_from;
  std::optional<DateThreshold> filed_before;

  // The date number of a filing date is within the period.
  bool covers(double filed) const;
};

struct RuleBase {
  // The regulation it applies, as a decision names it ("Part 727").
  std::string_view title;
  ClaimPeriod period;
  // What a consultation writes to refuse a claim that no rule base the
  // program knows decides (filed outside every period, or on a date that
  // cannot be read).
  std::string_view refusal;
  // The finding a consultation establishes: the claim.
  std::string_view claim;

  std::span<const Rule> rules;
  std::span<const QuestionRecord> questions;
  std::span<const SuggestionRecord> suggestions;
  std::span<const std::string_view> findings_order;
  std::span<const FindingWordsRecord> words;
  std::span<const GoalLinkRecord> links;

  // The rule of a finding name; nullptr for a finding without rules.
  const Rule* rule(std::string_view finding) const;
  // The question of that finding name and kind; of either kind.
  std::optional<Question> question(std::string_view name, QuestionKind kind) const;
  std::optional<Question> question_any_kind(std::string_view name) const;
  std::vector<Question> all_questions() const;
  // The stock paragraph of a key and selector.
  std::optional<Suggestion> suggestion(std::string_view key, std::string_view selector) const;
  std::vector<Suggestion> all_suggestions() const;
  // What a finding decides, with its provision; for a finding the table
  // does not know, its name.
  FindingWords finding_words(std::string_view finding) const;
  // What a finding does for its goal while the goal's rule tries the
  // alternative given (law/goal_words.h).
  GoalLink goal_link(std::string_view finding, std::string_view goal,
                     const Alternative* trying) const;
};

// The rule bases the program knows, oldest first.
std::span<const RuleBase* const> rule_bases();
// The rule base that decides the claim: the one whose period holds the
// filing date of the case record; nullptr when the record gives no date
// that can be read or no rule base covers it (the claim is refused).
const RuleBase* rule_base_for(const FactBase& facts);
// The claim was filed on a date that can be read, on or after April 1, 1980,
// and no rule base the program knows decides it: Part 718 governs it (Sec.
// 718.2), and the findings and the order are the judge's to write. False
// for a claim a rule base decides and for a filing date that cannot be read.
bool governed_by_part_718(const FactBase& facts);
// The rule base of the claim, or for a claim that is refused the oldest
// (whose refusal the consultation writes).
const RuleBase& claim_rule_base(const FactBase& facts);

}  // namespace kovi
