// The weighing of the blood gas studies for Sec. 727.203(a)(3): every study
// in the case record is weighed.
#include <optional>
#include <string>

#include "facts/exhibits.h"
#include "law/judging.h"
#include "law/positive_labels.h"
#include "law/weighing.h"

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

bool positive_blood_gas_evidence_rule(Context& ctx) {
  ctx.rt.write(">> Evaluating blood gas evidence.\n");
  if (std::optional<Strings> exhibits = select_blood_gas_exhibits(ctx)) {
    const Counts counts = count_positive_blood_gas(ctx.facts, *exhibits);
    if (judge_blood_gas_counts(ctx, *exhibits, counts)) return true;
  }
  ctx.rt.write(">> Bloodgas evidence is negative\n");
  ctx.facts.add_end(make_ruleexists({"positive_blood_gas_evidence"}));
  return false;
}

std::optional<Strings> select_blood_gas_exhibits(Context& ctx) {
  if (exhibit_exists(ctx.facts, all_studies())) {
    Strings exhibits = collect_exhibits(ctx.facts, all_studies());
    ctx.rt.write(">> There is evidence that shows good blood gas studies.  It is being\n");
    ctx.rt.write("   considered.\n");
    return exhibits;
  }
  ctx.rt.write(">> There is no valid blood gas evidence.\n");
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

bool judge_blood_gas_counts(Context& ctx, const Strings& exhibits, Counts counts) {
  return judge_counts(
      ctx, exhibits, counts,
      {"positive_blood_gas_evidence", "blood_gas_conflict", "blood_gas_evidence_judge"});
}

}  // namespace kovi
