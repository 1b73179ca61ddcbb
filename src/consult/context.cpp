#include "consult/context.h"

#include <array>

#include "consult/decision_text.h"
#include "consult/establish.h"
#include "consult/years.h"
#include "ui/key_line.h"

namespace kovi {

namespace {

// The keys of the line read for the yes/no question.
constexpr std::array<KeyHelp, 2> kLineKeys = {{{"Enter", "Answer"}, kStopKey}};

}  // namespace

bool Context::establish(const Finding& finding) {
  ConsultationRecord::GoalScope goal(record, finding, false);
  return goal.close(establish_finding(*this, finding));
}

void Context::write(std::string_view text) {
  trace.write(rt, text);
}

std::string Context::read_line() {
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
