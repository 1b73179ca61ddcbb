// The record of the consultation, kept while it runs: for every finding the
// consultation sets out to establish, the goal it serves (its parent), how
// it was settled (the case file, a rule alternative with the findings it
// used, a weighing, the judge's answer, a question left unanswered, nothing
// at all) and the paragraphs of decision text attached meanwhile, by key.
// WHY (consult/why.h) and the reasons of the decision (consult/reasons.h)
// are two views of it. Nothing of it goes into the fact base, so the three
// files of a run stay as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "facts/fact_base.h"
#include "law/inquiry.h"
#include "law/rules.h"
#include "law/weighing_report.h"

namespace kovi {

enum class Settled {
  open,            // still being established
  recorded,        // the fact base held it when it was first sought: the case file
  recorded_false,  // the fact base held it false when it was first sought
  earlier,         // sought again after it was settled (see Goal::earlier)
  rule,            // an alternative of its rule held
  rule_gave_up,    // no alternative of its rule held, and it was not asked
  answered,        // the judge answered its question
  unanswered,      // its question was left with Esc
  unsettled,       // no rule and no answer settled it
};

// A question put to the judge and the answer.
struct Answer {
  std::string question;
  std::string answer;  // as given: a choice, the statements selected, the years
  bool unanswered = false;
  bool height = false;  // the miner's height (answer: the inches)
  int goal = -1;        // the goal it was put for
};

struct Goal {
  Finding finding;
  int parent = -1;  // the goal it serves; -1 for a goal sought on its own (the claim)
  // The alternative of the parent's rule being tried when it was sought;
  // nullptr when the parent has no rule or has given up.
  const Alternative* serves = nullptr;
  bool asked = false;                   // put to the judge by a rule rather than established
  const Rule* rule = nullptr;           // its rule, once tried
  const Alternative* trying = nullptr;  // the alternative being tried now
  const Alternative* held = nullptr;    // the alternative that held
  std::vector<int> children;
  Settled settled = Settled::open;
  bool holds = false;
  int order = -1;           // its place among the conclusions, from 0; -1 for earlier
  int earlier = -1;         // for Settled::earlier: the goal that settled it
  std::string recorded_as;  // for recorded: the record of the fact base, in its text form
  std::optional<Answer> answer;
  int years_answer = -1;  // the years dialogue run for it: its place in answers()
  std::optional<WeighingReport> weighing;
  Strings paragraphs;  // the keys of the paragraphs attached while it was sought
};

// What the judge is shown at the moment besides a question's menu.
struct Prompt {
  enum class Kind { paragraph, years, height };
  Kind kind = Kind::paragraph;
  std::string name;   // the paragraph's key; for the years, the years claimed
  std::string title;  // the paragraph's window title
};

class ConsultationRecord {
 public:
  explicit ConsultationRecord(const FactBase& facts) : facts_(facts) {}
  ConsultationRecord(const ConsultationRecord&) = delete;
  ConsultationRecord& operator=(const ConsultationRecord&) = delete;

  // A finding sought while it lives: the goal is opened with the goal on top
  // as its parent and closed with the result; a goal left by an exception
  // (the run ends) is taken off the stack unsettled.
  class GoalScope {
   public:
    GoalScope(ConsultationRecord& record, const Finding& finding, bool asked);
    ~GoalScope();
    GoalScope(const GoalScope&) = delete;
    GoalScope& operator=(const GoalScope&) = delete;
    // Settles the goal; gives the result back.
    bool close(bool holds);

   private:
    ConsultationRecord& record_;
    int id_;
    bool closed_ = false;
  };

  // Shows a paragraph or the years for as long as it lives.
  class PromptScope {
   public:
    PromptScope(ConsultationRecord& record, Prompt prompt);
    ~PromptScope();
    PromptScope(const PromptScope&) = delete;
    PromptScope& operator=(const PromptScope&) = delete;

   private:
    ConsultationRecord& record_;
  };

  // Puts an earlier goal back on top, with the goals it served under it,
  // for as long as it lives: a question put again when the judge reviews
  // the answers is explained as when it was first put.
  class RevisitScope {
   public:
    RevisitScope(ConsultationRecord& record, int goal);
    ~RevisitScope();
    RevisitScope(const RevisitScope&) = delete;
    RevisitScope& operator=(const RevisitScope&) = delete;

   private:
    ConsultationRecord& record_;
    std::vector<int> stack_before_;
  };

  // The goal for which the finding was last sought, -1 for none; the goal
  // that last asked for the years of coal-mine employment, -1 for none.
  int last_goal_of(std::string_view name) const;
  int last_years_goal() const;
  // The goal for which the miner's height was last asked, -1 for none.
  int last_height_goal() const;
  // The goal to which the paragraph was last attached, -1 for none.
  int last_goal_with_paragraph(std::string_view name) const;

  // Empties the record for a consultation that starts again from the
  // beginning over the fact base as it stands now.
  void clear();

  // The rule of the goal on top is trying an alternative, found one that
  // held, or gave up.
  void rule_step(const Rule& rule, const Alternative* alternative, Inquiry::RuleStep step);
  // The goal on top weighed its exhibits.
  void weighed(WeighingReport report);
  // The judge answered the question of the goal on top (nullopt: Esc).
  void answered(std::string_view question, const std::optional<std::string>& answer);
  // The years of coal-mine employment claimed, and those the judge found
  // (nullopt: Esc, the claimed years stand).
  void years(std::string_view claimed, const std::optional<std::string>& found);
  // The miner's height the judge gave, in inches (nullopt: Esc, it stays
  // unknown).
  void height(const std::optional<std::string>& inches);
  // The miner's height was asked in this consultation.
  bool height_asked() const { return last_height_answer() != nullptr; }

  const std::vector<Goal>& goals() const { return goals_; }
  // The goals being sought now, the claim first.
  const std::vector<int>& stack() const { return stack_; }
  // Every question put, in order.
  const std::vector<Answer>& answers() const { return answers_; }
  // The innermost paragraph or years shown, nullptr when none.
  const Prompt* prompt() const { return prompts_.empty() ? nullptr : &prompts_.back(); }
  // The paragraphs attached before any goal was sought: the case file's.
  const Strings& case_file_paragraphs() const { return case_file_paragraphs_; }
  bool case_file_paragraph(const std::string& key) const {
    return case_file_keys_.count(key) != 0;
  }
  // The goals that settled their finding, in the order reached.
  std::vector<int> conclusions() const;
  // The goal whose conclusion the goal stands for (itself, or the earlier one).
  int settling_goal(int id) const;

 private:
  int open_goal(const Finding& finding, bool asked);
  void close_goal(int id, bool holds);
  void abandon_goal(int id);
  // Attributes the paragraphs added since the last look to the goal on top.
  void take_new_paragraphs();
  Goal* top();
  const Answer* last_height_answer() const;

  const FactBase& facts_;
  std::vector<Goal> goals_;
  std::vector<int> stack_;
  std::vector<Answer> answers_;
  std::vector<Prompt> prompts_;
  Strings case_file_paragraphs_;
  // The keys of case_file_paragraphs_, so that each new paragraph is looked
  // up once in constant time however many the case file holds.
  std::unordered_set<std::string> case_file_keys_;
  std::size_t paragraphs_seen_ = 0;
  int concluded_ = 0;
};

}  // namespace kovi
