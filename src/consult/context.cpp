#include "consult/context.h"

#include <algorithm>
#include <array>

#include "consult/answer_records.h"
#include "consult/decision_text.h"
#include "consult/driver.h"
#include "consult/establish.h"
#include "consult/height.h"
#include "consult/years.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/rule_base.h"
#include "platform/memory_runtime.h"

namespace kovi {

namespace {

// The kinds of the records the consultation makes.
constexpr std::array kMadeKinds = {Kind::fact, Kind::logtext, Kind::nofact, Kind::ruleexists};

// Calls visit with every record of the kind that the consultation made
// (made_by_consultation) until a visit gives false (then false). The fact
// records are looked at by first string: of a million exhibits none is
// looked at, their name not being a declared finding's.
template <typename Visit>
bool visit_made(const FactBase& facts, Kind kind, Visit visit) {
  if (kind == Kind::fact) {
    return facts.visit_facts_by_name(
        [](std::string_view name) { return declared_role(name).has_value(); },
        [&](const Record& r) { return !made_by_consultation(r) || visit(r); });
  }
  for (const Record& r : facts.records(kind)) {
    if (made_by_consultation(r) && !visit(r)) return false;
  }
  return true;
}

// Counts the records of the kinds that the consultation made by record_key.
void count_made_into(const FactBase& facts, std::unordered_map<std::string, int>& made) {
  for (const Kind kind : kMadeKinds) {
    visit_made(facts, kind, [&](const Record& r) {
      ++made[record_key(r)];
      return true;
    });
  }
}

// The records the consultation made, counted by record_key.
std::unordered_map<std::string, int> count_made(const FactBase& facts) {
  std::unordered_map<std::string, int> made;
  count_made_into(facts, made);
  return made;
}

// Takes one of the record's count away; false when none is left.
bool take_one(std::unordered_map<std::string, int>& counts, const std::string& key) {
  const auto at = counts.find(key);
  if (at == counts.end() || at->second == 0) return false;
  --at->second;
  return true;
}

// The fact base holds what only a consultation makes: the mark of a rule
// that gave up, or a paragraph it attaches. (A case file may give answers
// and conclusions as case values; a consultation that went as far as its
// first question has marked a rule or attached a paragraph.)
// The records the consultation made (made_by_consultation) among the facts
// and refusals, counted by record_key into `made`; false, at once, when one
// of them is a conclusion. One walk over the records asks both questions of
// a case file without a mark of the consultation (a conclusion is always
// such a record), since such a file may hold a million exhibits.
bool count_made_unless_a_conclusion(const FactBase& facts,
                                    std::unordered_map<std::string, int>& made) {
  for (const Kind kind : {Kind::fact, Kind::nofact}) {
    const bool none = visit_made(facts, kind, [&](const Record& r) {
      if (is_conclusion(r)) return false;
      ++made[record_key(r)];
      return true;
    });
    if (!none) return false;
  }
  return true;
}

bool holds_a_consultation(const FactBase& facts) {
  for (const Kind kind : {Kind::ruleexists, Kind::logtext}) {
    for (const Record& r : facts.records(kind)) {
      if (made_by_consultation(r)) return true;
    }
  }
  return false;
}

}  // namespace

const RuleBase& Context::rule_base() const {
  return claim_rule_base(facts_);
}

Context::Context(FactBase& fact_store, Runtime& run_time)
    : facts_(fact_store),
      rt_(run_time),
      record_(fact_store),
      terminal_(run_time, fact_store),
      hand_over_(*this),
      kept_answers_(kept_, &hand_over_),
      log_(&kept_answers_) {
  hand_over_.set_side(&terminal_);
}

void Context::hand_over_to(Judge* side) {
  hand_over_.set_side(side);
  kept_answers_.set_others(side != nullptr ? &hand_over_ : nullptr);
}

Judge& Context::HandOver::side() {
  if (ctx_.out_of_sight_) {
    ctx_.out_of_sight_ = false;
    ctx_.trace_.show(ctx_.rt_);
  }
  return *side_;
}

std::optional<int> Context::HandOver::single(const Finding& finding, const Question& question,
                                             int start) {
  return side().single(finding, question, start);
}

std::optional<std::vector<int>> Context::HandOver::selection(const Finding& finding,
                                                             const Question& question,
                                                             const std::vector<int>& start,
                                                             bool* escaped) {
  return side().selection(finding, question, start, escaped);
}

std::optional<std::string> Context::HandOver::years(std::string_view claimed,
                                                    std::string_view start) {
  return side().years(claimed, start);
}

std::optional<std::string> Context::HandOver::height(std::string_view start) {
  return side().height(start);
}

std::string Context::HandOver::yes_no(const Finding& finding, bool* shown) {
  return side().yes_no(finding, shown);
}

std::string Context::HandOver::paragraph(const ParagraphOffer& offer) {
  return side().paragraph(offer);
}

void Context::take_up() {
  const bool marked = holds_a_consultation(facts_);
  if (!marked) {
    // Without the mark, no rule mark or paragraph is the consultation's:
    // the case values are among the facts and refusals alone.
    std::unordered_map<std::string, int> made;
    if (count_made_unless_a_conclusion(facts_, made)) {
      for (const auto& [key, count] : made) case_values_[key] += count;
      return;
    }
  }
  // Conclusions without a mark of the consultation: the fact file of a run
  // stopped at its first question, or a case file that gives conclusions as
  // case values. Only the rules tell them apart: they draw the conclusions
  // of a fact file again.
  FactBase as_read = marked ? FactBase() : facts_;
  set_aside(nullptr);
  Trial trial;
  try {
    trial = try_out_of_sight();
  } catch (...) {
    // Out of memory: the answers go back, for the fact base to be saved.
    end_consultation(false);
    throw;
  }
  if (!marked && !trial.every_conclusion_drawn) {
    facts_ = std::move(as_read);
    kept_.clear();
    kept_answers_.kept_changed();
    keep_case_values();
    return;
  }
  for (const Kind kind : kAllKinds) {
    for (const Record& r : kept_.records(kind)) ++brought_[record_key(r)];
  }
  kept_answers_.forget({});
  kept_answers_.change(std::nullopt);
  changed_in_review_ = false;
  fresh_start_ = true;
  // A consultation that did not come to its end was stopped at a question:
  // the questions left unanswered before it stay so. (A finished one asks
  // them again.)
  const Finding eligible{std::string(names::eligible)};
  const bool finished =
      kept_.fact(eligible) || kept_.nofact(eligible) || kept_.ruleexists(eligible);
  kept_answers_.leave_open(finished ? 0 : trial.left_open);
}

void Context::keep_case_values() {
  count_made_into(facts_, case_values_);
}

Context::Trial Context::try_out_of_sight() {
  // The consultation tried out of sight with the answers kept and nobody to
  // hand a question over to: each question that nothing kept answers before
  // the last answer, paragraph or record kept was left unanswered then; the
  // first after it is where the run stopped.
  FactBase tried = facts_;
  MemoryRuntime out_of_sight;
  Context trial(tried, out_of_sight);
  trial.kept_ = kept_;
  trial.kept_answers_.kept_changed();
  for (const Kind kind : kAllKinds) {
    for (const Record& r : kept_.records(kind)) ++trial.not_yet_made_[record_key(r)];
  }
  trial.fresh_start_ = true;
  trial.hand_over_to(nullptr);
  try {
    consult(trial);
  } catch (const RunAborted&) {
    return {};
  }
  Trial out;
  const std::string& met = trial.kept_answers_.met();
  const std::size_t last = met.rfind('K');
  if (last != std::string::npos) {
    out.left_open = static_cast<std::size_t>(
        std::count(met.begin(), met.begin() + static_cast<std::ptrdiff_t>(last), 'U'));
  }
  out.every_conclusion_drawn = true;
  for (const Kind kind : kMadeKinds) {
    for (const Record& r : kept_.records(kind)) {
      if (is_conclusion(r) && trial.not_yet_made_[record_key(r)] > 0) {
        out.every_conclusion_drawn = false;
      }
    }
  }
  return out;
}

void Context::take_up_again(const NewAnswer& changed,
                            std::set<std::string, std::less<>> forgotten) {
  const std::string& answered = changed.question.finding;
  set_aside([&](const Record& r) { return is_conclusion(r) || answers_question(r, answered); });
  kept_answers_.forget(std::move(forgotten));
  kept_answers_.change(changed);
  changed_in_review_ = true;
  fresh_start_ = true;
}

void Context::set_aside(const std::function<bool(const Record&)>& drop) {
  std::unordered_map<std::string, int> case_values = case_values_;
  FactBase rest;
  kept_.clear();
  for (const Kind kind : kAllKinds) {
    for (const Record& r : facts_.records(kind)) {
      if (!made_by_consultation(r) || take_one(case_values, record_key(r))) {
        rest.add_end(r);
      } else if (!drop || !drop(r)) {
        kept_.add_end(r);
      }
    }
  }
  facts_ = std::move(rest);
  kept_answers_.kept_changed();
}

bool Context::begin_consultation() {
  if (!fresh_start_) return false;
  fresh_start_ = false;
  record_.clear();
  trace_ = ConsultationTrace();
  log_.clear();
  attached_.clear();
  left_out_.clear();
  out_of_sight_ = true;
  return true;
}

void Context::end_consultation(bool finished) {
  std::unordered_map<std::string, int> made = count_made(facts_);
  // A case taken up whose every conclusion is drawn again as it was kept
  // reaches the decision it reached before: a kept paragraph that was not
  // attached again (its finding settled another way this time) still
  // belongs to it. Otherwise such a paragraph is of a road no longer taken.
  bool conclusions_hold = !changed_in_review_;
  std::vector<std::string> not_attached;
  for (const Kind kind : kAllKinds) {
    for (const Record& r : kept_.records(kind)) {
      const std::string key = record_key(r);
      if (take_one(made, key)) continue;  // met again
      if (finished && kind != Kind::logtext) {
        // Conclusions are drawn afresh; after a change in review the answers
        // of questions no longer put go, but those the case file brought.
        if (is_conclusion(r)) {
          conclusions_hold = false;
          continue;
        }
        if (changed_in_review_ && brought_.find(key) == brought_.end()) continue;
      }
      facts_.add_end(r);
      if (finished && kind == Kind::logtext && attached_.count(std::string(r.at(0))) == 0) {
        not_attached.emplace_back(r.at(0));
      }
    }
  }
  if (!conclusions_hold) left_out_.insert(not_attached.begin(), not_attached.end());
  kept_.clear();
  kept_answers_.kept_changed();
  kept_answers_.change(std::nullopt);
  out_of_sight_ = false;
}

void Context::adding(const Record& added) {
  if (added.kind() == Kind::logtext && added.size() > 0) attached_.emplace(added.at(0));
  if (!not_yet_made_.empty() && take_one(not_yet_made_, record_key(added))) {
    kept_answers_.met_kept_record();
  }
}

void Context::add_front(Record added) {
  adding(added);
  facts_.add_front(std::move(added));
}

void Context::add_end(Record added) {
  adding(added);
  facts_.add_end(std::move(added));
}

bool Context::establish(const Finding& finding) {
  ConsultationRecord::GoalScope goal(record_, finding, false);
  return goal.close(establish_finding(*this, finding));
}

void Context::write(std::string_view text) {
  if (out_of_sight_) {
    trace_.keep(text);
  } else {
    trace_.write(rt_, text);
  }
}

void Context::write_taken(std::string&& text) {
  if (out_of_sight_) {
    trace_.keep_taken(std::move(text));
  } else {
    trace_.write_taken(rt_, std::move(text));
  }
}

std::string Context::read_line(const Finding& finding) {
  bool shown = false;
  std::string line = judge().yes_no(finding, &shown);
  if (shown) {
    trace_.written(rt_, line + "\n");
  } else {
    write(line + "\n");
  }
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

std::optional<int> Context::miner_height() {
  return ask_miner_height(*this);
}

void Context::ask(const Finding& finding) {
  if (!finding.empty() && case_value(facts_, finding.front())) return;
  ConsultationRecord::GoalScope goal(record_, finding, true);
  ask_finding(*this, finding);
  goal.close(facts_.fact(finding));
}

void Context::rule_step(const Rule& rule, const Alternative* alternative, RuleStep step) {
  record_.rule_step(rule, alternative, step);
}

void Context::weighed(Evidence evidence, const Counts* counts) {
  record_.weighed(weighing_report(
      evidence, facts_, counts != nullptr ? std::optional<Counts>(*counts) : std::nullopt));
}

void Context::weighed_x_rays(const Counts& counts, const Counts& in_record) {
  record_.weighed(x_ray_weighing_report(facts_, counts, in_record));
}

}  // namespace kovi
