/*
 * Keeps a tree of goals in one vector, linked by index, and a stack of those now open. Opening a
 * goal pushes it under the one on top; rule steps, weighings and answers arriving in between are
 * written to the top goal; closing fixes how it was settled, numbers it and pops it. New
 * paragraphs are found by comparing the count of logtext records with the count last seen, at each
 * open, rule step and close, and go to the goal then on top. Lookups by name, paragraph or answer
 * run from the newest entry back.
 */
#include "consult/record.h"

#include <algorithm>
#include <utility>

#include "facts/record_text.h"

namespace kovi {

namespace {

// The record of the fact base that holds the finding, or holds it false.
std::string holding_record(const FactBase& facts, const Finding& finding) {
  for (const Record& r : facts.facts_named(finding.empty() ? std::string_view() : finding[0])) {
    if (r.same_strings(finding)) return format_record(r);
  }
  for (const Record& r : facts.records(Kind::nofact)) {
    if (r.same_strings(finding)) return format_record(r);
  }
  // [name] is known false by [name, "no"].
  if (finding.size() == 1) {
    Finding no = finding;
    no.emplace_back("no");
    for (const Record& r : facts.facts_named(no[0])) {
      if (r.same_strings(no)) return format_record(r);
    }
  }
  return "";
}

}  // namespace

ConsultationRecord::GoalScope::GoalScope(ConsultationRecord& record, const Finding& finding,
                                         bool asked)
    : record_(record), id_(record.open_goal(finding, asked)) {}

// A scope left without close(), by an early return or an exception, takes its goal off the stack.
// The goal stays in the list but gets no order number.
ConsultationRecord::GoalScope::~GoalScope() {
  if (!closed_) record_.abandon_goal(id_);
}

bool ConsultationRecord::GoalScope::close(bool holds) {
  closed_ = true;
  record_.close_goal(id_, holds);
  return holds;
}

ConsultationRecord::PromptScope::PromptScope(ConsultationRecord& record, Prompt prompt)
    : record_(record) {
  record_.prompts_.push_back(std::move(prompt));
}

ConsultationRecord::PromptScope::~PromptScope() {
  record_.prompts_.pop_back();
}

// Rebuilds the stack as the path from the root to the goal, so that what is recorded meanwhile
// goes to it. Goal 5 under 2 under 0 gives the chain 5, 2, 0 and the stack 0, 2, 5; a negative
// goal gives an empty stack.
ConsultationRecord::RevisitScope::RevisitScope(ConsultationRecord& record, int goal)
    : record_(record), stack_before_(record.stack_) {
  std::vector<int> chain;
  for (int id = goal; id >= 0; id = record_.goals_[static_cast<std::size_t>(id)].parent) {
    chain.push_back(id);
  }
  record_.stack_.assign(chain.rbegin(), chain.rend());
}

ConsultationRecord::RevisitScope::~RevisitScope() {
  record_.stack_ = std::move(stack_before_);
}

void ConsultationRecord::clear() {
  goals_.clear();
  stack_.clear();
  answers_.clear();
  prompts_.clear();
  case_file_paragraphs_.clear();
  case_file_keys_.clear();
  // With the count at zero and no goal open, the next look takes every paragraph in the fact base
  // as the case file's.
  paragraphs_seen_ = 0;
  concluded_ = 0;
}

int ConsultationRecord::last_goal_of(std::string_view name) const {
  for (std::size_t i = goals_.size(); i-- > 0;) {
    const Finding& finding = goals_[i].finding;
    if (!finding.empty() && finding.front() == name) return static_cast<int>(i);
  }
  return -1;
}

int ConsultationRecord::last_years_goal() const {
  for (std::size_t i = goals_.size(); i-- > 0;) {
    if (goals_[i].years_answer >= 0) return static_cast<int>(i);
  }
  return -1;
}

// The pointer is into answers_, so it holds only until another answer is added or the record is
// cleared.
const Answer* ConsultationRecord::last_height_answer() const {
  for (std::size_t i = answers_.size(); i-- > 0;) {
    if (answers_[i].height) return &answers_[i];
  }
  return nullptr;
}

int ConsultationRecord::last_height_goal() const {
  const Answer* answer = last_height_answer();
  return answer != nullptr ? answer->goal : -1;
}

int ConsultationRecord::last_goal_with_paragraph(std::string_view name) const {
  for (std::size_t i = goals_.size(); i-- > 0;) {
    const Strings& keys = goals_[i].paragraphs;
    if (std::find(keys.begin(), keys.end(), name) != keys.end()) return static_cast<int>(i);
  }
  return -1;
}

Goal* ConsultationRecord::top() {
  return stack_.empty() ? nullptr : &goals_[static_cast<std::size_t>(stack_.back())];
}

void ConsultationRecord::take_new_paragraphs() {
  const std::deque<Record>& logtexts = facts_.records(Kind::logtext);
  // Paragraphs are added at the front of their kind.
  const std::size_t added =
      logtexts.size() > paragraphs_seen_ ? logtexts.size() - paragraphs_seen_ : 0;
  paragraphs_seen_ = logtexts.size();
  Goal* goal = top();
  // From the oldest new paragraph to the newest: with 2 seen and 5 now held, indexes 2, 1, 0. If
  // records were removed, nothing is taken and the lower count becomes the new base.
  for (std::size_t i = added; i-- > 0;) {
    std::string name(logtexts[i].at(0));
    if (goal == nullptr) {
      // The case file's paragraphs, however many: each looked up once.
      if (case_file_keys_.insert(name).second) case_file_paragraphs_.push_back(std::move(name));
    } else if (std::find(goal->paragraphs.begin(), goal->paragraphs.end(), name) ==
               goal->paragraphs.end()) {
      goal->paragraphs.push_back(std::move(name));
    }
  }
}

int ConsultationRecord::open_goal(const Finding& finding, bool asked) {
  take_new_paragraphs();
  Goal goal;
  goal.finding = finding;
  goal.asked = asked;
  if (Goal* parent = top()) {
    goal.parent = stack_.back();
    // Kept in the child because the parent's trying moves on; the report later groups children by
    // the alternative they served.
    goal.serves = parent->trying;
  }
  if (!asked) {
    const bool holds = facts_.fact(finding);
    if (holds || facts_.known_false(finding)) {
      // Settled before: earlier in this consultation, or by the case file.
      for (std::size_t i = goals_.size(); i-- > 0;) {
        const Goal& g = goals_[i];
        // Goals still open are passed over, since they have settled nothing. So are repeats, which
        // makes the link point straight at the goal that did the settling.
        if (g.finding == finding && g.settled != Settled::open && g.settled != Settled::earlier) {
          goal.settled = Settled::earlier;
          goal.earlier = static_cast<int>(i);
          break;
        }
      }
      if (goal.settled != Settled::earlier) {
        goal.settled = holds ? Settled::recorded : Settled::recorded_false;
        goal.recorded_as = holding_record(facts_, finding);
      }
    }
  }
  const int id = static_cast<int>(goals_.size());
  if (goal.parent >= 0) goals_[static_cast<std::size_t>(goal.parent)].children.push_back(id);
  goals_.push_back(std::move(goal));
  stack_.push_back(id);
  return id;
}

void ConsultationRecord::close_goal(int id, bool holds) {
  // Before the goal leaves the stack, or its last paragraphs would be credited to its parent.
  take_new_paragraphs();
  Goal& goal = goals_[static_cast<std::size_t>(id)];
  goal.holds = holds;
  goal.trying = nullptr;
  // A state set on opening stands. Otherwise an alternative that held outranks an answer, and an
  // answer outranks a rule that was tried: a rule that gave up before the judge answered leaves
  // the goal answered.
  if (goal.settled == Settled::open) {
    if (goal.held != nullptr) {
      goal.settled = Settled::rule;
    } else if (goal.answer) {
      goal.settled = goal.answer->unanswered ? Settled::unanswered : Settled::answered;
    } else if (goal.rule != nullptr) {
      // A finding can hold with no alternative held, when the rule recorded it on the way.
      goal.settled = holds ? Settled::rule : Settled::rule_gave_up;
    } else if (holds) {
      goal.settled = Settled::recorded;
      goal.recorded_as = holding_record(facts_, goal.finding);
    } else {
      goal.settled = Settled::unsettled;
    }
  }
  // Numbers follow closing, so a subgoal comes before its parent. A repeat takes none and is cited
  // by the number of the goal that settled it.
  if (goal.settled != Settled::earlier) goal.order = concluded_++;
  abandon_goal(id);
}

void ConsultationRecord::abandon_goal(int id) {
  const auto at = std::find(stack_.begin(), stack_.end(), id);
  // Goals opened above this one go too: abandoning 2 in 0, 2, 5 leaves 0. An id no longer on the
  // stack changes nothing.
  if (at != stack_.end()) stack_.erase(at, stack_.end());
}

void ConsultationRecord::rule_step(const Rule& rule, const Alternative* alternative,
                                   Inquiry::RuleStep step) {
  Goal* goal = top();
  if (goal == nullptr || goal->finding.size() != 1 || goal->finding.front() != rule.finding) {
    return;  // a rule applied outside a goal (a test of the rules alone)
  }
  take_new_paragraphs();
  goal->rule = &rule;
  switch (step) {
    case Inquiry::RuleStep::trying:
      goal->trying = alternative;
      break;
    case Inquiry::RuleStep::held:
      goal->held = alternative;
      // Still set after holding, so goals opened before this one closes count as serving that
      // alternative.
      goal->trying = alternative;
      break;
    case Inquiry::RuleStep::giving_up:
      goal->trying = nullptr;
      break;
  }
}

void ConsultationRecord::weighed(WeighingReport report) {
  if (Goal* goal = top()) goal->weighing = std::move(report);
}

void ConsultationRecord::answered(std::string_view question,
                                  const std::optional<std::string>& answer) {
  Answer a;
  a.question = std::string(question);
  // Only nullopt means unanswered; an empty string is an answer, with nothing selected.
  a.unanswered = !answer;
  a.answer = answer.value_or("");
  a.goal = stack_.empty() ? -1 : stack_.back();
  if (Goal* goal = top()) goal->answer = a;
  answers_.push_back(std::move(a));
}

void ConsultationRecord::years(std::string_view claimed, const std::optional<std::string>& found) {
  Answer a;
  a.question = "The years of coal-mine employment (claimed: " + std::string(claimed) + ")";
  a.unanswered = !found;
  // Without a figure from the judge the claimed one is stored, so only the unanswered flag tells
  // this from a confirmed claim.
  a.answer = found.value_or(std::string(claimed));
  a.goal = stack_.empty() ? -1 : stack_.back();
  // The index the answer is about to take, so this must precede the push. goal->answer stays
  // untouched, so the years alone never settle a goal as answered.
  if (Goal* goal = top()) goal->years_answer = static_cast<int>(answers_.size());
  answers_.push_back(std::move(a));
}

void ConsultationRecord::height(const std::optional<std::string>& inches) {
  Answer a;
  a.question = "The miner's height in inches";
  a.unanswered = !inches;
  a.answer = inches.value_or("");
  a.height = true;
  a.goal = stack_.empty() ? -1 : stack_.back();
  answers_.push_back(std::move(a));
}

std::vector<int> ConsultationRecord::conclusions() const {
  std::vector<int> ids;
  for (std::size_t i = 0; i < goals_.size(); ++i) {
    if (goals_[i].order >= 0) ids.push_back(static_cast<int>(i));
  }
  std::sort(ids.begin(), ids.end(), [&](int a, int b) {
    return goals_[static_cast<std::size_t>(a)].order < goals_[static_cast<std::size_t>(b)].order;
  });
  return ids;
}

// Ends because a repeat links only to a goal opened before it; a negative id comes back as it is.
int ConsultationRecord::settling_goal(int id) const {
  while (id >= 0 && goals_[static_cast<std::size_t>(id)].settled == Settled::earlier) {
    id = goals_[static_cast<std::size_t>(id)].earlier;
  }
  return id;
}

}  // namespace kovi
