// The weighing of the X-ray readings for Sec. 727.203(a)(1): the readings of
// the best-qualified readers present are selected, their exhibits counted,
// and the counts judged.
#include <optional>
#include <string>

#include "base/lists.h"
#include "facts/exhibits.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/positive_labels.h"
#include "law/rule_paragraphs.h"
#include "law/trace_lines.h"
#include "law/weighing.h"
#include "law/weighing_report.h"

namespace kovi {

namespace {

constexpr std::string_view kXRay = "x_ray_evidence";

// Qualification texts of the readers, 8 characters each.
constexpr std::string_view kBoardAndB = "1,2     ";
constexpr std::string_view kBoard = "1       ";
constexpr std::string_view kBReader = "2       ";

// [x_ray_evidence, _, _, qualification], exactly 4 strings.
Pattern readings_by(std::string_view qualification) {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::string(qualification)},
                 true};
}

// [x_ray_evidence, _, _, _], exactly 4 strings.
Pattern all_readings() {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::nullopt}, true};
}

}  // namespace

bool weigh_x_ray_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kXRayEntry);
  const std::optional<Strings> exhibits = select_x_ray_exhibits(inquiry);
  if (!exhibits) {
    inquiry.weighed(Evidence::x_ray, nullptr);
    return false;
  }
  const Counts counts = count_positive_x_rays(inquiry.fact_base(), *exhibits);
  inquiry.weighed(Evidence::x_ray, &counts);
  return judge_x_ray_counts(inquiry, *exhibits, counts);
}

// The tiers of readers, best first. A tier is taken when some reading has
// its qualification; its list is then built from scratch, and no lower tier
// is looked at.
std::optional<Strings> select_x_ray_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();
  const auto selection_paragraph = [&](const Strings& lines) {
    inquiry.add_paragraph(names::x_ray_selection, lines, ParagraphMode::no_prompt);
  };

  if (exhibit_exists(facts, readings_by(kBoardAndB))) {
    Strings exhibits = collect_exhibits(facts, readings_by(kBoardAndB));
    inquiry.write(trace::kXRayBoardAndB);
    selection_paragraph(paragraphs::x_ray_board_and_b());
    return exhibits;
  }

  if (exhibit_exists(facts, readings_by(kBoard))) {
    Strings exhibits = append_lists(collect_exhibits(facts, readings_by(kBoard)),
                                    collect_exhibits(facts, readings_by(kBReader)));
    inquiry.write(trace::kXRayBoardOrB);
    selection_paragraph(paragraphs::x_ray_board_or_b());
    return exhibits;
  }

  if (exhibit_exists(facts, readings_by(kBReader))) {
    Strings exhibits = collect_exhibits(facts, readings_by(kBReader));
    inquiry.write(trace::kXRayBReader);
    selection_paragraph(paragraphs::x_ray_b_reader());
    return exhibits;
  }

  if (exhibit_exists(facts, all_readings())) {
    Strings exhibits = collect_exhibits(facts, all_readings());
    inquiry.write(trace::kXRayNeither);
    return exhibits;
  }

  inquiry.write(trace::kNoXRay);
  return std::nullopt;
}

// An entry is positive when any 4-string reading of its exhibit, whatever
// the reader's qualification, has a reading that does not begin with "0" (an
// empty reading is not positive). The positive exhibits are found in one
// pass over the readings, so the count stays linear in the case file.
Counts count_positive_x_rays(const FactBase& facts, const Strings& exhibits) {
  PositiveLabels positives;
  FactMatches readings = facts.match_facts(all_readings());
  while (const Record* reading = readings.next()) {
    const std::string_view text = reading->at(2);
    if (!text.empty() && text.front() != '0') positives.add(reading->at(1));
  }
  return positives.count(exhibits);
}

bool judge_x_ray_counts(Inquiry& inquiry, const Strings& exhibits, Counts counts) {
  return judge_counts(
      inquiry, exhibits, counts,
      {names::positive_x_ray_evidence, names::x_ray_conflict, names::x_ray_evidence_judge});
}

}  // namespace kovi
