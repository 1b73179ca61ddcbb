// The weighing of the blood gas studies for Sec. 727.203(a)(3): every study
// in the case record is weighed.
#include <optional>
#include <string>

#include "facts/exhibits.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/evidence_records.h"
#include "law/trace_lines.h"
#include "law/weighing.h"
#include "law/weighing_report.h"

namespace kovi {

namespace {

using evidence_records::kBloodGas;

// [blood_gas_evidence, _, _, _, _, _, _], exactly 7 strings: kind, exhibit,
// four unread, positive flag.
Pattern all_studies() {
  return Pattern{{std::string(kBloodGas), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, std::nullopt},
                 true};
}

}  // namespace

bool weigh_blood_gas_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kBloodGasEntry);
  const std::optional<ExhibitList> selected = select_blood_gas_exhibits(inquiry);
  if (!selected) {
    inquiry.weighed(Evidence::blood_gas, nullptr);
    return false;
  }
  const Counts counts = count_positive_blood_gas(*selected);
  inquiry.weighed(Evidence::blood_gas, &counts);
  return judge_blood_gas_counts(inquiry, selected->labels, counts);
}

std::optional<ExhibitList> select_blood_gas_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();
  if (exhibit_exists(facts, all_studies())) {
    ExhibitList exhibits = collect_exhibit_list(facts, all_studies(), 7);
    inquiry.write(trace::kBloodGasAll);
    return exhibits;
  }
  inquiry.write(trace::kNoBloodGas);
  return std::nullopt;
}

// Each study counts by its own positive flag, whatever another study under
// the same label says.
Counts count_positive_blood_gas(const ExhibitList& selected) {
  Counts counts;
  for (const std::string_view flag : selected.values) {
    ++counts.total;
    if (positive_flag(flag)) ++counts.positive;
  }
  return counts;
}

bool judge_blood_gas_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts) {
  return judge_counts(inquiry, exhibits, counts,
                      {names::positive_blood_gas_evidence, names::blood_gas_conflict,
                       names::blood_gas_evidence_judge});
}

}  // namespace kovi
