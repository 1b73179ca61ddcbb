// What every step of the consultation works with: the fact base of the run
// and the run-time services. The context is also the handle through which
// the rule base runs: establishing a finding may derive it by the rules
// again, ask the judge or offer a paragraph for editing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"
#include "law/inquiry.h"
#include "platform/runtime.h"

namespace kovi {

class Context : public Inquiry {
 public:
  Context(FactBase& fact_store, Runtime& run_time) : facts(fact_store), rt(run_time) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  FactBase& facts;
  Runtime& rt;

  // Inquiry
  const FactBase& fact_base() const override { return facts; }
  bool establish(const Finding& finding) override;
  void add_front(Record record) override { facts.add_front(std::move(record)); }
  void add_end(Record record) override { facts.add_end(std::move(record)); }
  void write(std::string_view text) override { rt.write(text); }
  void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) override;
  void offer_paragraph(const Finding& finding, std::string_view selector) override;
  std::optional<std::string> years_of_employment() override;
  void ask(const Finding& finding) override;
};

}  // namespace kovi
