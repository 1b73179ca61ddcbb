// What every step of the consultation works with: the fact base of the run
// and the run-time services. The context is also the handle through which
// the rule base runs: establishing a finding may derive it by the rules
// again, ask the judge or offer a paragraph for editing. On the way it keeps
// the record of the consultation and its trace, from which the consultation
// explains itself (why a question is asked, how the decision was reached).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/record.h"
#include "consult/trace.h"
#include "facts/fact_base.h"
#include "law/inquiry.h"
#include "platform/runtime.h"

namespace kovi {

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
  // Everything written to the consultation window.
  ConsultationTrace trace;

  // A line read in the consultation window (the yes/no question); its echo
  // is kept in the trace.
  std::string read_line();

  // Inquiry
  const FactBase& fact_base() const override { return facts; }
  // Establishes the finding as a goal of the record.
  bool establish(const Finding& finding) override;
  void add_front(Record record_to_add) override { facts.add_front(std::move(record_to_add)); }
  void add_end(Record record_to_add) override { facts.add_end(std::move(record_to_add)); }
  // Writes to the consultation window through the trace.
  void write(std::string_view text) override;
  void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) override;
  void offer_paragraph(const Finding& finding, std::string_view selector) override;
  std::optional<std::string> years_of_employment() override;
  // Puts the question as a goal of the record.
  void ask(const Finding& finding) override;
  void rule_step(const Rule& rule, const Alternative* alternative, RuleStep step) override;
  void weighed(Evidence evidence, const Counts* counts) override;
};

}  // namespace kovi
