// The weighing of the ventilatory studies for Sec. 727.203(a)(2): only valid
// studies are weighed, and the studies that show good understanding and
// co-operation by the miner push all others aside.
#include <optional>
#include <string>
#include <vector>

#include "base/lists.h"
#include "facts/exhibits.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/positive_labels.h"
#include "law/trace_lines.h"
#include "law/weighing.h"
#include "law/weighing_report.h"

namespace kovi {

namespace {

constexpr std::string_view kVentilatory = "ventilatory_evidence";
constexpr std::string_view kValid = "YES";
constexpr std::string_view kPositive = "YES";
constexpr std::string_view kPoor = "POOR";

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

// [ventilatory_evidence, _, _, _, _, _, _, _, _, _], exactly 10 strings: kind,
// exhibit, two unread, the two effort ratings, validity, two unread, positive
// flag.
Pattern full_studies() {
  Pattern pattern{std::vector<std::optional<std::string>>(10), true};
  pattern.positions[0] = std::string(kVentilatory);
  return pattern;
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

}  // namespace

bool weigh_ventilatory_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kVentilatoryEntry);
  const std::optional<Strings> exhibits = select_ventilatory_exhibits(inquiry);
  if (!exhibits) {
    inquiry.weighed(Evidence::ventilatory, nullptr);
    return false;
  }
  const Counts counts = count_positive_ventilatory(inquiry.fact_base(), *exhibits);
  inquiry.weighed(Evidence::ventilatory, &counts);
  return judge_ventilatory_counts(inquiry, *exhibits, counts);
}

// The tests accept studies of 7 strings or more, the lists take full studies
// only; so a test can hold while its list is empty.
std::optional<Strings> select_ventilatory_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();

  if (exhibit_exists(facts, valid_rated_at_least_7("GOOD", "GOOD"))) {
    Strings exhibits = collect_exhibits(facts, valid_rated_studies("GOOD", "GOOD"));
    inquiry.write(trace::kVentilatoryGood);
    return exhibits;
  }

  if (valid_study_without_poor(facts)) {
    // The studies whose first rating is the better one come first.
    Strings exhibits =
        append_lists(append_lists(collect_exhibits(facts, valid_rated_studies("GOOD", "FAIR")),
                                  collect_exhibits(facts, valid_rated_studies("FAIR", "GOOD"))),
                     collect_exhibits(facts, valid_rated_studies("FAIR", "FAIR")));
    inquiry.write(trace::kVentilatoryOther);
    return exhibits;
  }

  inquiry.write(trace::kNoVentilatory);
  return std::nullopt;
}

// An entry is positive when any full study of its exhibit has positive flag
// "YES", whatever its ratings and validity. The positive exhibits are found
// in one pass over the studies, so the count stays linear in the case file.
Counts count_positive_ventilatory(const FactBase& facts, const Strings& exhibits) {
  PositiveLabels positives;
  FactMatches studies = facts.match_facts(full_studies());
  while (const Record* study = studies.next()) {
    if (study->at(9) == kPositive) positives.add(study->at(1));
  }
  return positives.count(exhibits);
}

bool judge_ventilatory_counts(Inquiry& inquiry, const Strings& exhibits, Counts counts) {
  return judge_counts(inquiry, exhibits, counts,
                      {names::positive_ventilatory_evidence, names::ventilatory_conflict,
                       names::ventilatory_evidence_judge});
}

}  // namespace kovi
