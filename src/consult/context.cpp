#include "consult/context.h"

#include <algorithm>
#include <array>

#include "consult/decision_text.h"
#include "consult/establish.h"
#include "consult/years.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/road.h"
#include "law/rule_base.h"
#include "ui/key_line.h"

namespace kovi {

void Context::take_up() {
  taken_up_.clear();
  kept_paragraphs_.clear();
  // Only the records the consultation itself makes can be met again: its
  // findings, answers, value records, refusals and marks; not the case
  // values and exhibits.
  for (const Kind kind : {Kind::fact, Kind::nofact, Kind::ruleexists}) {
    for (const Record& r : facts.records(kind)) {
      if (r.size() > 0 && declared_role(r.at(0))) taken_up_.push_back({r});
    }
  }
  for (const Record& r : facts.records(Kind::logtext)) {
    if (r.size() > 0) kept_paragraphs_.emplace(r.at(0));
  }
  if (!kept_paragraphs_.empty()) kept_any_paragraph_ = true;
  if (!taken_up_once_) {
    for (const TakenUp& taken : taken_up_) case_file_records_.push_back(taken.record);
    taken_up_once_ = true;
  }
}

void Context::forget_paragraphs(const std::set<std::string>& names) {
  for (const std::string& name : names) {
    kept_paragraphs_.erase(name);
    forgotten_paragraphs_.insert(name);
  }
}

bool Context::starts_afresh(std::string_view name) {
  const auto forgotten = forgotten_paragraphs_.find(name);
  if (forgotten == forgotten_paragraphs_.end()) return false;
  forgotten_paragraphs_.erase(forgotten);
  return true;
}

bool Context::from_case_file(const Record& kept) const {
  return std::find(case_file_records_.begin(), case_file_records_.end(), kept) !=
         case_file_records_.end();
}

bool Context::kept_paragraph(std::string_view name) const {
  return kept_paragraphs_.find(name) != kept_paragraphs_.end();
}

std::set<std::string> Context::paragraphs_left_out() const {
  std::set<std::string> left_out;
  // Paragraphs that no consultation of this run attached can only have been
  // kept from an earlier run, or from before an answer was changed; where
  // none was ever kept, every paragraph is on the road and the walk (which
  // weighs the exhibits again) is spared.
  if (!taken_up_once_ || !kept_any_paragraph_) return left_out;
  const std::optional<std::set<std::string>> on_the_road = attached_paragraphs(facts);
  if (!on_the_road) return left_out;
  for (const Record& r : facts.records(Kind::logtext)) {
    const std::string name(r.at(0));
    if (attached_by_consultation(name) && on_the_road->count(name) == 0) left_out.insert(name);
  }
  return left_out;
}

bool Context::meets_taken_up(const Record& added) {
  for (TakenUp& taken : taken_up_) {
    if (!taken.met && taken.record == added) {
      taken.met = true;
      return true;
    }
  }
  return false;
}

void Context::add_front(Record added) {
  if (!meets_taken_up(added)) facts.add_front(std::move(added));
}

void Context::add_end(Record added) {
  if (!meets_taken_up(added)) facts.add_end(std::move(added));
}

namespace {

// The keys of the line read for the yes/no question.
constexpr std::array<KeyHelp, 2> kLineKeys = {{{"Enter", "Answer"}, kStopKey}};

}  // namespace

const RuleBase& Context::rule_base() const {
  return claim_rule_base(facts);
}

bool Context::establish(const Finding& finding) {
  ConsultationRecord::GoalScope goal(record, finding, false);
  return goal.close(establish_finding(*this, finding));
}

void Context::write(std::string_view text) {
  trace.write(rt, text);
}

std::string Context::read_line() {
  if (standing != nullptr) {
    const std::vector<int>& sought = record.stack();
    const Finding none;
    std::string line = standing->yes_no(
        sought.empty() ? none : record.goals()[static_cast<std::size_t>(sought.back())].finding);
    trace.write(rt, line + "\n");
    return line;
  }
  const ScopedKeyLine key_line(rt, kLineKeys);
  std::string line = rt.read_line();
  trace.written(rt, line + "\n");
  return line;
}

void Context::add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) {
  add_decision_text(*this, name, lines, mode == ParagraphMode::prompt ? kPrompt : kNoPrompt);
}

void Context::offer_paragraph(const Finding& finding, std::string_view selector) {
  offer_suggested_text(*this, finding, selector);
}

std::optional<std::string> Context::years_of_employment() {
  return coal_mine_years(*this);
}

void Context::ask(const Finding& finding) {
  if (!finding.empty() && case_value(facts, finding.front())) return;
  ConsultationRecord::GoalScope goal(record, finding, true);
  ask_finding(*this, finding);
  goal.close(facts.fact(finding));
}

void Context::rule_step(const Rule& rule, const Alternative* alternative, RuleStep step) {
  record.rule_step(rule, alternative, step);
}

void Context::weighed(Evidence evidence, const Counts* counts) {
  record.weighed(weighing_report(
      evidence, facts, counts != nullptr ? std::optional<Counts>(*counts) : std::nullopt));
}

}  // namespace kovi
