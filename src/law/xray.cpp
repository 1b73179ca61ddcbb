// The weighing of the X-ray readings for Sec. 727.203(a)(1): the readings of
// the best-qualified readers present are selected, their exhibits counted,
// and the counts judged.
#include <optional>
#include <string>

#include "base/lists.h"
#include "facts/exhibits.h"
#include "law/evidence_records.h"
#include "law/findings.h"
#include "law/judging.h"
#include "law/rule_paragraphs.h"
#include "law/trace_lines.h"
#include "law/weighing.h"
#include "law/weighing_report.h"

namespace kovi {

namespace {

using evidence_records::kBoard;
using evidence_records::kBoardAndB;
using evidence_records::kBReader;
using evidence_records::kXRay;

// [x_ray_evidence, _, _, qualification], exactly 4 strings.
Pattern readings_by(std::string_view qualification) {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::string(qualification)},
                 true};
}

// [x_ray_evidence, _, _, _], exactly 4 strings.
Pattern all_readings() {
  return Pattern{{std::string(kXRay), std::nullopt, std::nullopt, std::nullopt}, true};
}

// The exhibits of the readings that fit, each with its reading.
ExhibitList readings(const FactBase& facts, const Pattern& pattern) {
  return collect_exhibit_list(facts, pattern, 3);
}

}  // namespace

bool weigh_x_ray_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kXRayEntry);
  const std::optional<ExhibitList> selected = select_x_ray_exhibits(inquiry);
  if (!selected) {
    inquiry.weighed(Evidence::x_ray, nullptr);
    return false;
  }
  const Counts counts = count_positive_x_rays(*selected);
  inquiry.weighed(Evidence::x_ray, &counts);
  // Every reading in the record, those set aside by the selection included.
  const Counts in_record = count_positive_x_rays(readings(inquiry.fact_base(), all_readings()));
  return judge_x_ray_counts(inquiry, selected->labels, counts, &in_record);
}

// A tier is taken when some reading has its qualification; no lower tier is
// looked at.
XRayTier x_ray_tier(const FactBase& facts) {
  if (exhibit_exists(facts, readings_by(kBoardAndB))) return XRayTier::board_and_b;
  if (exhibit_exists(facts, readings_by(kBoard))) return XRayTier::board_or_b;
  if (exhibit_exists(facts, readings_by(kBReader))) return XRayTier::b_reader;
  return XRayTier::neither;
}

bool in_x_ray_tier(XRayTier tier, std::string_view qualification) {
  switch (tier) {
    case XRayTier::board_and_b:
      return qualification == kBoardAndB;
    case XRayTier::board_or_b:
      return qualification == kBoard || qualification == kBReader;
    case XRayTier::b_reader:
      return qualification == kBReader;
    case XRayTier::neither:
      return true;
  }
  return false;
}

// The list of the tier taken, built from scratch.
std::optional<ExhibitList> select_x_ray_exhibits(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();
  const auto selection_paragraph = [&](const Strings& lines) {
    inquiry.add_paragraph(names::x_ray_selection, lines, ParagraphMode::no_prompt);
  };

  switch (x_ray_tier(facts)) {
    case XRayTier::board_and_b: {
      ExhibitList exhibits = readings(facts, readings_by(kBoardAndB));
      inquiry.write(trace::kXRayBoardAndB);
      selection_paragraph(paragraphs::x_ray_board_and_b());
      return exhibits;
    }
    case XRayTier::board_or_b: {
      ExhibitList exhibits = readings(facts, readings_by(kBoard));
      exhibits.append(readings(facts, readings_by(kBReader)));
      inquiry.write(trace::kXRayBoardOrB);
      selection_paragraph(paragraphs::x_ray_board_or_b());
      return exhibits;
    }
    case XRayTier::b_reader: {
      ExhibitList exhibits = readings(facts, readings_by(kBReader));
      inquiry.write(trace::kXRayBReader);
      selection_paragraph(paragraphs::x_ray_b_reader());
      return exhibits;
    }
    case XRayTier::neither:
      break;
  }

  if (exhibit_exists(facts, all_readings())) {
    ExhibitList exhibits = readings(facts, all_readings());
    inquiry.write(trace::kXRayNeither);
    return exhibits;
  }

  inquiry.write(trace::kNoXRay);
  return std::nullopt;
}

// Each selected reading counts by its own reading, whatever another
// reading of the same exhibit says.
Counts count_positive_x_rays(const ExhibitList& selected) {
  Counts counts;
  for (const std::string_view reading : selected.values) {
    ++counts.total;
    if (positive_reading(reading)) ++counts.positive;
  }
  return counts;
}

bool positive_reading(std::string_view reading) {
  return !reading.empty() && reading.front() != '0';
}

bool judge_x_ray_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                        const Counts* in_record) {
  return judge_counts(
      inquiry, exhibits, counts,
      {names::positive_x_ray_evidence, names::x_ray_conflict, names::x_ray_evidence_judge},
      in_record);
}

}  // namespace kovi
