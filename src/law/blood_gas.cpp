// The weighing of the blood gas studies for Sec. 727.203(a)(3): every study
// in the case record is weighed.
#include <optional>
#include <string>

#include "facts/exhibits.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/positive_labels.h"
#include "law/trace_lines.h"
#include "law/weighing.h"
#include "law/weighing_report.h"

namespace kovi {

namespace {

constexpr std::string_view kBloodGas = "blood_gas_evidence";
constexpr std::string_view kPositive = "YES";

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
  const std::optional<Strings> exhibits = select_blood_gas_exhibits(inquiry);
  if (!exhibits) {
    inquiry.weighed(Evidence::blood_gas, nullptr);
    return false;
  }
  const Counts counts = count_positive_blood_gas(inquiry.fact_base(), *exhibits);
  inquiry.weighed(Evidence::blood_gas, &counts);
  return judge_blood_gas_counts(inquiry, *exhibits, counts);
}

std::optional<Strings> select_blood_gas_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();
  if (exhibit_exists(facts, all_studies())) {
    Strings exhibits = collect_exhibits(facts, all_studies());
    inquiry.write(trace::kBloodGasAll);
    return exhibits;
  }
  inquiry.write(trace::kNoBloodGas);
  return std::nullopt;
}

// An entry is positive when any study of its exhibit has positive flag
// "YES". The positive exhibits are found in one pass over the studies, so the
// count stays linear in the case file.
Counts count_positive_blood_gas(const FactBase& facts, const Strings& exhibits) {
  PositiveLabels positives;
  FactMatches studies = facts.match_facts(all_studies());
  while (const Record* study = studies.next()) {
    if (study->at(6) == kPositive) positives.add(study->at(1));
  }
  return positives.count(exhibits);
}

bool judge_blood_gas_counts(Inquiry& inquiry, const Strings& exhibits, Counts counts) {
  return judge_counts(inquiry, exhibits, counts,
                      {names::positive_blood_gas_evidence, names::blood_gas_conflict,
                       names::blood_gas_evidence_judge});
}

}  // namespace kovi
