#include "consult/context.h"

#include <algorithm>

#include "consult/decision_text.h"
#include "consult/establish.h"
#include "consult/years.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/road.h"

namespace kovi {

void Context::take_up() {
  taken_up_.clear();
  kept_paragraphs_.clear();
  // Only the records the consultation itself makes can be met again: its
  // findings, answers, value records, refusals and marks; not the case
  // values and exhibits.
  for (const Kind kind : {Kind::fact, Kind::nofact, Kind::ruleexists}) {
    for (const Record& record : facts.records(kind)) {
      if (record.size() > 0 && declared_role(record.at(0))) taken_up_.push_back({record});
    }
  }
  for (const Record& record : facts.records(Kind::logtext)) {
    if (record.size() > 0) kept_paragraphs_.emplace(record.at(0));
  }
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

bool Context::from_case_file(const Record& record) const {
  return std::find(case_file_records_.begin(), case_file_records_.end(), record) !=
         case_file_records_.end();
}

bool Context::kept_paragraph(std::string_view name) const {
  return kept_paragraphs_.find(name) != kept_paragraphs_.end();
}

std::set<std::string> Context::paragraphs_left_out() const {
  std::set<std::string> left_out;
  if (!taken_up_once_ || !facts.has(Kind::logtext)) return left_out;
  const std::optional<std::set<std::string>> on_the_road = attached_paragraphs(facts);
  if (!on_the_road) return left_out;
  for (const Record& record : facts.records(Kind::logtext)) {
    const std::string name(record.at(0));
    if (attached_by_consultation(name) && on_the_road->count(name) == 0) left_out.insert(name);
  }
  return left_out;
}

bool Context::meets_taken_up(const Record& record) {
  for (TakenUp& taken : taken_up_) {
    if (!taken.met && taken.record == record) {
      taken.met = true;
      return true;
    }
  }
  return false;
}

void Context::add_front(Record record) {
  if (!meets_taken_up(record)) facts.add_front(std::move(record));
}

void Context::add_end(Record record) {
  if (!meets_taken_up(record)) facts.add_end(std::move(record));
}

bool Context::establish(const Finding& finding) {
  return establish_finding(*this, finding);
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
  ask_finding(*this, finding);
}

}  // namespace kovi
