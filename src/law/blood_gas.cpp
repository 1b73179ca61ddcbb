// The weighing of the blood gas studies for Sec. 727.203(a)(3): every study
// in the case record is weighed.
#include <optional>
#include <string>

#include "facts/exhibits.h"
#include "law/evidence_records.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/study_values.h"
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

// The studies, each with "YES" when it qualifies by its values (or,
// without them, by its flag); the trace names each study whose values and
// flag disagree, or that lacks a value.
ExhibitList qualified_studies(Inquiry& inquiry, const ExhibitList& selected) {
  const FactBase& facts = inquiry.fact_base();
  const ExhibitStrings po2 = collect_exhibit_list(facts, all_studies(), 3).values;
  const ExhibitStrings pco2 = collect_exhibit_list(facts, all_studies(), 4).values;
  ExhibitList qualified;
  qualified.labels = selected.labels;
  for (std::size_t i = 0; i < selected.values.size(); ++i) {
    const bool have = i < po2.size() && i < pco2.size();
    const StudyVerdict verdict = blood_gas_verdict(selected.labels[i], have ? po2[i] : "",
                                                   have ? pco2[i] : "", selected.values[i]);
    if (verdict.note) inquiry.write(std::string(trace::kStudyBefore) + *verdict.note + "\n");
    qualified.values.push_back(verdict.positive ? evidence_records::kYes
                                                : evidence_records::kNotQualifying);
  }
  return qualified;
}

}  // namespace

bool weigh_blood_gas_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kBloodGasEntry);
  const std::optional<ExhibitList> selected = select_blood_gas_exhibits(inquiry);
  if (!selected) {
    inquiry.weighed(Evidence::blood_gas, nullptr);
    return false;
  }
  const Counts counts = count_positive_blood_gas(qualified_studies(inquiry, *selected));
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
