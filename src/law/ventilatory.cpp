// The weighing of the ventilatory studies for Sec. 727.203(a)(2): only valid
// studies are weighed, and the studies that show good understanding and
// co-operation by the miner push all others aside.
#include <optional>
#include <string>
#include <vector>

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

using evidence_records::kFair;
using evidence_records::kGood;
using evidence_records::kPoor;
using evidence_records::kVentilatory;
constexpr std::string_view kValid = evidence_records::kYes;

// [ventilatory_evidence, _, _, _, R1, R2, "YES"], 7 strings or more.
Pattern valid_rated_at_least_7(std::string_view first, std::string_view second) {
  return Pattern{{std::string(kVentilatory), std::nullopt, std::nullopt, std::nullopt,
                  std::string(first), std::string(second), std::string(kValid)},
                 false};
}

// [ventilatory_evidence, _, _, _, _, _, "YES"], 7 strings or more.
Pattern valid_at_least_7() {
  return Pattern{{std::string(kVentilatory), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, std::string(kValid)},
                 false};
}

// [ventilatory_evidence, _, _, _, R1, R2, "YES", _, _, _], exactly 10 strings.
Pattern valid_rated_studies(std::string_view first, std::string_view second) {
  return Pattern{
      {std::string(kVentilatory), std::nullopt, std::nullopt, std::nullopt, std::string(first),
       std::string(second), std::string(kValid), std::nullopt, std::nullopt, std::nullopt},
      true};
}

// [ventilatory_evidence, _, _, _, _, _, _, _, _, _], exactly 10 strings: a
// full study, whatever its validity and ratings.
Pattern full_studies() {
  return Pattern{{std::string(kVentilatory), std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt},
                 true};
}

// The exhibits of the full studies (10 strings: kind, exhibit, two unread,
// the two effort ratings, validity, two unread, positive flag) that are
// valid and rated so, each with its positive flag.
ExhibitList studies(const FactBase& facts, std::string_view first, std::string_view second) {
  return collect_exhibit_list(facts, valid_rated_studies(first, second), 10);
}

// Some valid study of 7 strings or more without a "POOR" rating; its ratings
// may be any text, not only the three ratings.
bool valid_study_without_poor(const FactBase& facts) {
  FactMatches studies = facts.match_facts(valid_at_least_7());
  while (const Record* study = studies.next()) {
    if (study->at(4) != kPoor && study->at(5) != kPoor) return true;
  }
  return false;
}

// The strings at a position of the studies the selection takes, in its
// order (the selection's tests, repeated).
ExhibitStrings selected_strings(const FactBase& facts, std::size_t position) {
  if (exhibit_exists(facts, valid_rated_at_least_7(kGood, kGood))) {
    return collect_exhibit_list(facts, valid_rated_studies(kGood, kGood), position).values;
  }
  ExhibitList list = collect_exhibit_list(facts, valid_rated_studies(kGood, kFair), position);
  list.append(collect_exhibit_list(facts, valid_rated_studies(kFair, kGood), position));
  list.append(collect_exhibit_list(facts, valid_rated_studies(kFair, kFair), position));
  return list.values;
}

// Some study gives both its values, which go by the miner's height.
bool any_with_both_values(const ExhibitStrings& fev1, const ExhibitStrings& mvv) {
  for (std::size_t i = 0; i < fev1.size() && i < mvv.size(); ++i) {
    if (has_both_values(fev1[i], mvv[i])) return true;
  }
  return false;
}

// The selected studies, each with "YES" when it qualifies by its values
// (or, without them, by its flag); the trace names each study whose values
// and flag disagree, or that lacks a value.
ExhibitList qualified_studies(Inquiry& inquiry, const ExhibitList& selected) {
  const FactBase& facts = inquiry.fact_base();
  const ExhibitStrings fev1 = selected_strings(facts, 3), mvv = selected_strings(facts, 4);
  std::optional<int> height = recorded_height(facts);
  if (!height && any_with_both_values(fev1, mvv)) height = inquiry.miner_height();
  ExhibitList qualified;
  qualified.labels = selected.labels;
  for (std::size_t i = 0; i < selected.values.size(); ++i) {
    const bool have = i < fev1.size() && i < mvv.size();
    const StudyVerdict verdict = ventilatory_verdict(
        selected.labels[i], have ? fev1[i] : "", have ? mvv[i] : "", selected.values[i], height);
    if (verdict.note) inquiry.write(std::string(trace::kStudyBefore) + *verdict.note + "\n");
    qualified.values.push_back(verdict.positive ? evidence_records::kYes
                                                : evidence_records::kNotQualifying);
  }
  return qualified;
}

// Every full study of the record, those the selection set aside included,
// judged as a selected study is (by its values, without them by its flag),
// with nothing written: whether "in the record" is borne out.
Counts count_in_record(const FactBase& facts) {
  const ExhibitList flags = collect_exhibit_list(facts, full_studies(), 10);
  const ExhibitStrings fev1 = collect_exhibit_list(facts, full_studies(), 3).values;
  const ExhibitStrings mvv = collect_exhibit_list(facts, full_studies(), 4).values;
  const std::optional<int> height = recorded_height(facts);
  Counts counts;
  for (std::size_t i = 0; i < flags.values.size(); ++i) {
    ++counts.total;
    if (ventilatory_verdict(flags.labels[i], fev1[i], mvv[i], flags.values[i], height).positive) {
      ++counts.positive;
    }
  }
  return counts;
}

}  // namespace

bool weigh_ventilatory_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kVentilatoryEntry);
  const std::optional<ExhibitList> selected = select_ventilatory_exhibits(inquiry);
  if (!selected) {
    inquiry.weighed(Evidence::ventilatory, nullptr);
    return false;
  }
  const Counts counts = count_positive_ventilatory(qualified_studies(inquiry, *selected));
  inquiry.weighed(Evidence::ventilatory, &counts);
  const Counts in_record = count_in_record(inquiry.fact_base());
  return judge_ventilatory_counts(inquiry, selected->labels, counts, &in_record);
}

// The tests accept studies of 7 strings or more, the lists take full studies
// only; so a test can hold while its list is empty.
std::optional<ExhibitList> select_ventilatory_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();

  if (exhibit_exists(facts, valid_rated_at_least_7(kGood, kGood))) {
    ExhibitList exhibits = studies(facts, kGood, kGood);
    inquiry.write(trace::kVentilatoryGood);
    return exhibits;
  }

  if (valid_study_without_poor(facts)) {
    // The studies whose first rating is the better one come first.
    ExhibitList exhibits = studies(facts, kGood, kFair);
    exhibits.append(studies(facts, kFair, kGood));
    exhibits.append(studies(facts, kFair, kFair));
    inquiry.write(trace::kVentilatoryOther);
    return exhibits;
  }

  inquiry.write(trace::kNoVentilatory);
  return std::nullopt;
}

// Each selected study counts by its own positive flag, whatever another
// study under the same label (an invalid one, say) says.
Counts count_positive_ventilatory(const ExhibitList& selected) {
  Counts counts;
  for (const std::string_view flag : selected.values) {
    ++counts.total;
    if (positive_flag(flag)) ++counts.positive;
  }
  return counts;
}

bool judge_ventilatory_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                              const Counts* in_record) {
  return judge_counts(inquiry, exhibits, counts,
                      {names::positive_ventilatory_evidence, names::ventilatory_conflict,
                       names::ventilatory_evidence_judge},
                      in_record);
}

bool positive_flag(std::string_view flag) {
  return flag == evidence_records::kYes;
}

}  // namespace kovi
