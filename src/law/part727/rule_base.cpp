// The rule base of claims under Part 727 of Title 20 of the Code of Federal
// Regulations: claims filed before April 1, 1980, decided by the interim
// presumption (Sec. 727.203 and Sec. 727.204), its rebuttal, and Part 410.
//
// Where each part of it is:
//   the claims it decides, the years, dates and tables of values the
//   rules turn on                         law/thresholds.h
//   the three kinds of claim              law/claim_kind.h
//   how a study qualifies by its values   law/study_values.cpp
//   the month benefits are paid from      law/benefits_month.cpp
//   the rule table                        law/part727/rules.cpp
//   the question catalogue                law/part727/questions.cpp
//   the rebuttal statements               law/rebuttal.h
//   the stock paragraphs                  law/part727/suggestions.cpp
//   the paragraphs the rules build        law/part727/rule_paragraphs.cpp
//   the order of the findings section     law/part727/findings_order.cpp
//   the words that explain it (WHY, the reasons)
//                                         law/part727/goal_words.cpp
//   the trace lines it writes             law/trace_lines.h
//   the names it spells                   law/findings.h
#include "law/part727/rule_base.h"

#include "law/findings.h"
#include "law/findings_order.h"
#include "law/thresholds.h"
#include "law/trace_lines.h"

namespace kovi::part727 {

const RuleBase& rule_base() {
  static const RuleBase kPart727{
      "Part 727",        ClaimPeriod{std::nullopt, thresholds::kClaimsFiledBefore},
      trace::kLateClaim, names::eligible,
      rules(),           questions(),
      suggestions(),     findings_order(),
      finding_words(),   goal_links(),
  };
  return kPart727;
}

}  // namespace kovi::part727

namespace kovi {

// The lookups declared beside the tables' types, over this rule base: for
// the callers that have no consultation at hand to ask for its own.
std::span<const Rule> rule_table() {
  return part727::rule_base().rules;
}
const Rule* find_rule(std::string_view finding) {
  return part727::rule_base().rule(finding);
}
std::optional<Question> lookup_question(std::string_view name, QuestionKind kind) {
  return part727::rule_base().question(name, kind);
}
std::optional<Question> lookup_question_any_kind(std::string_view name) {
  return part727::rule_base().question_any_kind(name);
}
std::vector<Question> all_questions() {
  return part727::rule_base().all_questions();
}
std::optional<Suggestion> lookup_suggestion(std::string_view key, std::string_view selector) {
  return part727::rule_base().suggestion(key, selector);
}
std::vector<Suggestion> all_suggestions() {
  return part727::rule_base().all_suggestions();
}
std::span<const std::string_view> findings_order() {
  return part727::rule_base().findings_order;
}
FindingWords finding_words(std::string_view finding) {
  return part727::rule_base().finding_words(finding);
}
GoalLink goal_link(std::string_view finding, std::string_view goal, const Alternative* trying) {
  return part727::rule_base().goal_link(finding, goal, trying);
}

}  // namespace kovi
