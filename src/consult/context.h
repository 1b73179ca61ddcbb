// What every step of the consultation works with: the fact base of the run
// and the run-time services. The context is also the handle through which
// the rule base runs: establishing a finding may derive it by the rules
// again, ask the judge or offer a paragraph for editing. On the way it keeps
// the record of the consultation and its trace, from which the consultation
// explains itself (why a question is asked, how the decision was reached).
//
// Every answer comes through the judge seam (consult/judge.h): the answers
// kept from before first, then the judge at the keyboard. A consultation
// always runs over a fact base that holds the case records alone, as a
// first run does; a case taken up, or run again after an answer was changed
// in review, has its answers and paragraphs set aside as the kept answers,
// from which they come back as the consultation meets their questions. So
// the record, the trace and the fact base are those of a first run given
// those answers.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "consult/judge.h"
#include "consult/record.h"
#include "consult/trace.h"
#include "facts/fact_base.h"
#include "law/inquiry.h"
#include "law/questions.h"
#include "platform/runtime.h"

namespace kovi {

class Context : public Inquiry {
 public:
  Context(FactBase& fact_store, Runtime& run_time);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The fact base of the run (the one the program saves on a stop).
  FactBase& facts() { return facts_; }
  const FactBase& facts() const { return facts_; }
  Runtime& rt() const { return rt_; }
  // Every finding sought, what it serves and how it was settled.
  ConsultationRecord& record() { return record_; }
  const ConsultationRecord& record() const { return record_; }
  // Everything written to the consultation window.
  ConsultationTrace& trace() { return trace_; }
  const ConsultationTrace& trace() const { return trace_; }

  // The judge the consultation asks: the answers kept, then the side they
  // hand over to (the terminal, unless hand_over_to says otherwise).
  Judge& judge() { return log_; }
  // The judge at the keyboard alone: the review puts a question again there.
  Judge& terminal() { return terminal_; }
  // The side that answers what nothing kept answers; nullptr: nobody (the
  // question is left unanswered, the paragraph taken as offered).
  void hand_over_to(Judge* side);
  // What the last consultation asked, in order.
  const Asked& asked() const { return log_.asked(); }

  // The next paragraph of that name the kept answers hold (see
  // KeptAnswers::next_paragraph): a paragraph the consultation writes
  // unseen is kept as it stands too.
  std::optional<std::string> kept_paragraph(std::string_view name) {
    return kept_answers_.next_paragraph(name);
  }

  // A line read in the consultation window (the yes/no question of the
  // finding); its echo is kept in the trace.
  std::string read_line(const Finding& finding);

  // Taking a case up where it stood. The case file may be the fact file (or
  // a .SAV file) of an earlier run: then the records its consultation made
  // (answers, conclusions, paragraphs) are set aside as the kept answers,
  // and the next consultation runs over the case records alone, taking its
  // answers from them. A case file that holds nothing only a consultation
  // makes (the mark of a rule that gave up, a paragraph it attaches) is a
  // case file as it was first written, unless the rules draw every
  // conclusion it holds again from its case records (a run stopped at its
  // first question): otherwise nothing is set aside, and the answers and
  // conclusions it gives stay case values.
  void take_up();
  // Changing an answer in review: the records of the consultation as it
  // stands are set aside again, without the conclusions and without the
  // records that answer the question `changed` settles; the next
  // consultation runs over the case records with the new answer standing
  // for that question, and offers the paragraphs `forgotten` again.
  void take_up_again(const NewAnswer& changed, std::set<std::string, std::less<>> forgotten);

  // consult() brackets the consultation with these. begin: true when the
  // consultation runs over a fresh fact base (a case taken up or changed in
  // review). end: what was kept and not met again goes back into the fact
  // base; finished: the consultation ran to its end, so the paragraphs stay
  // (left out of the decision when not attached again), and for a case
  // taken up the answers of questions not put, but not the conclusions. A
  // consultation stopped meanwhile keeps everything.
  bool begin_consultation();
  void end_consultation(bool finished);

  // The names of the paragraphs kept in the fact base that the last
  // consultation did not attach again, where a conclusion kept was not drawn
  // again (a road no longer taken): the decision leaves them out.
  const std::set<std::string>& paragraphs_left_out() const { return left_out_; }

  // Inquiry
  const FactBase& fact_base() const override { return facts_; }
  // The rule base of the claim in the fact base.
  const RuleBase& rule_base() const override;
  // Establishes the finding as a goal of the record.
  bool establish(const Finding& finding) override;
  void add_front(Record added) override;
  void add_end(Record added) override;
  // Writes to the consultation window through the trace.
  void write(std::string_view text) override;
  void write_taken(std::string&& text) override;
  void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) override;
  void offer_paragraph(const Finding& finding, std::string_view selector) override;
  std::optional<std::string> years_of_employment() override;
  // Asked once in a consultation (consult/height.h).
  std::optional<int> miner_height() override;
  // Puts the question as a goal of the record.
  void ask(const Finding& finding) override;

 private:
  // Moves the records the consultation made out of the fact base into the
  // kept answers, but those the case file this run started from gave as
  // case values; drop: records not kept at all.
  void set_aside(const std::function<bool(const Record&)>& drop);
  // The record is about to be added to the fact base.
  void adding(const Record& added);
  // The answers the case file gives stay case values.
  void keep_case_values();
  // The consultation tried out of sight over the case records with the kept
  // answers: how many of the questions that nothing kept answers were left
  // unanswered before the run that made them was stopped, and whether the
  // rules drew every conclusion kept again.
  struct Trial {
    std::size_t left_open = 0;
    bool every_conclusion_drawn = false;
  };
  Trial try_out_of_sight();

  // The side the kept answers hand over to. The first question handed over
  // brings the consultation into view: until then it ran out of sight, the
  // trace kept but not written (a case taken up shows nothing of what it
  // already held).
  class HandOver : public Judge {
   public:
    explicit HandOver(Context& ctx) : ctx_(ctx) {}
    void set_side(Judge* side) { side_ = side; }
    std::optional<int> single(const Finding& finding, const Question& question, int start) override;
    std::optional<std::vector<int>> selection(const Finding& finding, const Question& question,
                                              const std::vector<int>& start,
                                              bool* escaped) override;
    std::optional<std::string> years(std::string_view claimed, std::string_view start) override;
    std::optional<std::string> height(std::string_view start) override;
    std::string yes_no(const Finding& finding, bool* shown) override;
    std::string paragraph(const ParagraphOffer& offer) override;

   private:
    Judge& side();
    Context& ctx_;
    Judge* side_ = nullptr;
  };

  FactBase& facts_;
  Runtime& rt_;
  ConsultationRecord record_;
  ConsultationTrace trace_;
  TerminalJudge terminal_;
  HandOver hand_over_;
  FactBase kept_;
  KeptAnswers kept_answers_;
  AskedLog log_;
  // A consultation over a fresh fact base is to run (a case taken up).
  bool fresh_start_ = false;
  // The consultation runs out of sight (see HandOver).
  bool out_of_sight_ = false;
  // It runs after an answer was changed in review: kept answers of
  // questions no longer put go, but those the case file brought.
  bool changed_in_review_ = false;
  // The records the consultation made that the case file brought, by
  // record_key: those of a case file as first written (they stay case
  // records) and those of a case taken up (they are never dropped).
  std::unordered_map<std::string, int> case_values_;
  std::unordered_map<std::string, int> brought_;
  // While trying where a run was stopped: the kept records not yet made
  // again, by record_key.
  std::unordered_map<std::string, int> not_yet_made_;
  std::set<std::string> attached_;
  std::set<std::string> left_out_;

  void rule_step(const Rule& rule, const Alternative* alternative, RuleStep step) override;
  void weighed(Evidence evidence, const Counts* counts) override;
  void weighed_x_rays(const Counts& counts, const Counts& in_record) override;
};

}  // namespace kovi
