// What every step of the consultation works with: the fact base of the run
// and the run-time services. The context is also the handle through which
// the rule base runs: establishing a finding may derive it by the rules
// again, ask the judge or offer a paragraph for editing. On the way it keeps
// the record of the consultation and its trace, from which the consultation
// explains itself (why a question is asked, how the decision was reached).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "consult/record.h"
#include "consult/trace.h"
#include "facts/fact_base.h"
#include "law/inquiry.h"
#include "law/questions.h"
#include "platform/runtime.h"

namespace kovi {

// Gives the consultation its answers in place of the judge at the keyboard:
// the consultation run again, out of sight, with the answers that stand
// (consult/replay.h). Each gives what the menu, line input or editor would.
class StandingAnswers {
 public:
  virtual ~StandingAnswers() = default;
  // The item chosen (from 1), or 0 for a question left with Esc.
  virtual int single(const Finding& finding, const Question& question) = 0;
  // The items selected; *escaped for a question left with Esc.
  virtual std::vector<int> selection(const Finding& finding, const Question& question,
                                     bool* escaped) = 0;
  // The years found; nullopt for Esc (the claimed years stand).
  virtual std::optional<std::string> years(std::string_view claimed) = 0;
  // The line typed for the yes/no question of the finding.
  virtual std::string yes_no(const Finding& finding) = 0;
  // The paragraph as the judge left it, given the text offered.
  virtual std::string paragraph(std::string_view name, std::string_view offered) = 0;
};

class Context : public Inquiry {
 public:
  Context(FactBase& fact_store, Runtime& run_time)
      : facts(fact_store), rt(run_time), record(fact_store) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  FactBase& facts;
  Runtime& rt;
  // Every finding sought, what it serves and how it was settled.
  ConsultationRecord record;
  // When set, the questions and paragraphs take their answers from it and
  // nothing waits for a key.
  StandingAnswers* standing = nullptr;
  // Everything written to the consultation window.
  ConsultationTrace trace;

  // A line read in the consultation window (the yes/no question); its echo
  // is kept in the trace.
  std::string read_line();

  // Taking a case up where it stood. The case file may be the fact file (or
  // a .SAV file) of an earlier run: what the fact base holds now is what
  // that run recorded. The consultation then runs again from the start over
  // it: a record it would add that the file already holds is not stored a
  // second time, and a paragraph the file already holds is kept as it
  // stands (neither offered again nor extended). A paragraph kept from a
  // road the consultation no longer takes (a question left open then and
  // answered now) stays in the fact base but is left out of the decision.
  void take_up();
  // The paragraph of that name came with the case file.
  bool kept_paragraph(std::string_view name) const;
  // The paragraphs of those names are no longer kept: the consultation offers
  // them again when it comes to them (an answer they followed was changed).
  void forget_paragraphs(const std::set<std::string>& names);
  // True once for a paragraph forgotten so: its text as kept is not the
  // start of the paragraph made now.
  bool starts_afresh(std::string_view name);
  // The record came with the case file this run started from (not only with
  // a case taken up again in the run).
  bool from_case_file(const Record& kept) const;
  // The names of the paragraphs kept in the fact base that are not on the
  // road the consultation took (since the case was taken up): the decision
  // leaves them out.
  std::set<std::string> paragraphs_left_out() const;

  // Inquiry
  const FactBase& fact_base() const override { return facts; }
  // The rule base of the claim in the fact base.
  const RuleBase& rule_base() const override;
  // Establishes the finding as a goal of the record.
  bool establish(const Finding& finding) override;
  void add_front(Record added) override;
  void add_end(Record added) override;
  // Writes to the consultation window through the trace.
  void write(std::string_view text) override;
  void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) override;
  void offer_paragraph(const Finding& finding, std::string_view selector) override;
  std::optional<std::string> years_of_employment() override;
  // Puts the question as a goal of the record.
  void ask(const Finding& finding) override;

 private:
  // True when the record came with the case file and was not met yet: the
  // consultation meets it again instead of storing it twice.
  bool meets_taken_up(const Record& added);

  struct TakenUp {
    Record record;
    bool met = false;
  };
  std::vector<TakenUp> taken_up_;
  std::vector<Record> case_file_records_;
  bool taken_up_once_ = false;
  bool kept_any_paragraph_ = false;
  std::set<std::string, std::less<>> kept_paragraphs_;
  std::set<std::string, std::less<>> forgotten_paragraphs_;
  void rule_step(const Rule& rule, const Alternative* alternative, RuleStep step) override;
  void weighed(Evidence evidence, const Counts* counts) override;
};

}  // namespace kovi
