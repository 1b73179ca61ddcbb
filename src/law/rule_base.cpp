/*
 * Selects the rule base that governs a claim by its filing date, looks up entries in that rule
 * base's tables, and runs the rule of a finding. The filing date in the case record is turned into
 * a day number and compared with the period of each rule base in turn. The table lookups are
 * linear and the first matching record wins, so table order matters. An inquiry reaches its rules
 * through claim_rule_base, and apply_rules then tries their alternatives against that same
 * inquiry.
 */
#include "law/rule_base.h"

#include <array>
#include <string>

#include "base/date.h"
#include "facts/case_record.h"
#include "law/part727/rule_base.h"

namespace kovi {

namespace {

std::optional<double> day_of(const Date& date) {
  return date_number(date.year, date.month, date.day);
}

}  // namespace

// The period is half-open: with bounds at days 100 and 200, days 100 and 199 are covered and 200
// is not. An absent bound leaves that side open, but a bound without a day number covers nothing.
bool ClaimPeriod::covers(double filed) const {
  if (filed_from) {
    const std::optional<double> from = day_of(filed_from->date);
    if (!from || filed < *from) return false;
  }
  if (filed_before) {
    const std::optional<double> before = day_of(filed_before->date);
    if (!before || filed >= *before) return false;
  }
  return true;
}

const Rule* RuleBase::rule(std::string_view finding) const {
  for (const Rule& r : rules) {
    if (r.finding == finding) return &r;
  }
  return nullptr;
}

std::optional<Question> RuleBase::question(std::string_view name, QuestionKind kind) const {
  for (const QuestionRecord& record : questions) {
    if (record.name == name && record.kind == kind) return record.question();
  }
  return std::nullopt;
}

std::optional<Question> RuleBase::question_any_kind(std::string_view name) const {
  for (const QuestionRecord& record : questions) {
    if (record.name == name) return record.question();
  }
  return std::nullopt;
}

std::vector<Question> RuleBase::all_questions() const {
  std::vector<Question> out;
  for (const QuestionRecord& record : questions) out.push_back(record.question());
  return out;
}

std::optional<Suggestion> RuleBase::suggestion(std::string_view key,
                                               std::string_view selector) const {
  for (const SuggestionRecord& record : suggestions) {
    if (record.key == key && record.selector == selector) return record.suggestion();
  }
  return std::nullopt;
}

std::vector<Suggestion> RuleBase::all_suggestions() const {
  std::vector<Suggestion> out;
  for (const SuggestionRecord& record : suggestions) out.push_back(record.suggestion());
  return out;
}

// A rule's own citation takes precedence over the one in the words table. A finding without a
// words record is described by its bare name, with no citation even if it has a rule.
FindingWords RuleBase::finding_words(std::string_view finding) const {
  for (const FindingWordsRecord& w : words) {
    if (w.finding != finding) continue;
    const Rule* own = rule(finding);
    return {w.decides, own != nullptr ? own->citation : w.citation};
  }
  return {finding, ""};
}

GoalLink RuleBase::goal_link(std::string_view finding, std::string_view goal,
                             const Alternative* trying) const {
  const std::string_view tried = trying != nullptr ? trying->citation : std::string_view();
  for (const GoalLinkRecord& link : links) {
    if (link.finding != finding || link.goal != goal) continue;
    // A kNoAlternative link fits only when no alternative is being tried, a kAnyAlternative link
    // fits in both cases, and other links need the citation of the one tried. A general link
    // placed before a specific one would hide it.
    if (link.alternative == kNoAlternative
            ? trying != nullptr
            : (link.alternative != kAnyAlternative && link.alternative != tried)) {
      continue;
    }
    return {std::string(link.words), link.citation.empty() ? tried : link.citation, link.last};
  }
  const FindingWords of_goal = finding_words(goal);
  return {"bears on whether " + std::string(of_goal.decides),
          trying != nullptr ? trying->citation : of_goal.citation, false};
}

std::span<const RuleBase* const> rule_bases() {
  static const std::array<const RuleBase*, 1> kKnown = {&part727::rule_base()};
  return kKnown;
}

const RuleBase* rule_base_for(const FactBase& facts) {
  const std::optional<std::string> filed = case_value(facts, fields::date_claim_filed);
  const std::optional<double> day = filed ? text_date_number(*filed) : std::nullopt;
  if (!day) return nullptr;
  for (const RuleBase* base : rule_bases()) {
    if (base->period.covers(*day)) return base;
  }
  return nullptr;
}

// A day that a rule base covers is excluded first, even if it lies past the Part 718 threshold.
bool governed_by_part_718(const FactBase& facts) {
  const std::optional<std::string> filed = case_value(facts, fields::date_claim_filed);
  const std::optional<double> day = filed ? text_date_number(*filed) : std::nullopt;
  if (!day || rule_base_for(facts) != nullptr) return false;
  return ClaimPeriod{thresholds::kPart718From, std::nullopt}.covers(*day);
}

const RuleBase& Inquiry::rule_base() const {
  return claim_rule_base(fact_base());
}

// Falls back to the first rule base when none governs, so callers that must tell the difference
// need rule_base_for.
const RuleBase& claim_rule_base(const FactBase& facts) {
  const RuleBase* base = rule_base_for(facts);
  return base != nullptr ? *base : *rule_bases().front();
}

// Alternatives run in table order and the first that holds ends the search. If the second of three
// holds, the steps reported are trying, trying, held, and gives_up is not run. False can also mean
// that there was no rule to try, in which case no step is reported.
bool apply_rules(Inquiry& inquiry, const Finding& finding) {
  if (finding.size() != 1) return false;
  const Rule* rule = inquiry.rule_base().rule(finding.front());
  if (rule == nullptr) return false;
  for (const Alternative& alternative : rule->alternatives) {
    inquiry.rule_step(*rule, &alternative, Inquiry::RuleStep::trying);
    if (alternative.holds(inquiry)) {
      inquiry.rule_step(*rule, &alternative, Inquiry::RuleStep::held);
      return true;
    }
  }
  inquiry.rule_step(*rule, nullptr, Inquiry::RuleStep::giving_up);
  rule->gives_up(inquiry);
  return false;
}

}  // namespace kovi
