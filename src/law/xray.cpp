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

// The counts of every reading, counted as they are found: no list is made.
Counts count_all_x_rays(const FactBase& facts) {
  Counts counts;
  FactMatches matches = facts.match_facts(all_readings());
  while (const Record* record = matches.next()) {
    ++counts.total;
    if (positive_reading(record->at(2))) ++counts.positive;
  }
  return counts;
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
  // A reading that is not plainly of category 0 and yet does not count is
  // named, with the reason.
  for (std::size_t i = 0; i < selected->values.size(); ++i) {
    if (const std::optional<std::string> why = reading_not_positive_because(selected->values[i])) {
      inquiry.write(std::string(trace::kReadingBefore) + std::string(selected->labels[i]) + ": " +
                    *why + std::string(trace::kReadingNotPositive));
    }
  }
  inquiry.weighed(Evidence::x_ray, &counts);
  // Every reading in the record, those set aside by the selection included.
  const Counts in_record = count_all_x_rays(inquiry.fact_base());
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

namespace {

enum class Classification { positive, category_0, suspect, none };

// The words of a reading, split at blanks, one at a time: next() gives the
// next word, or an empty view when there is none left. A reading is a few
// bytes, so they are stepped through one by one.
class Words {
 public:
  explicit Words(std::string_view reading) : rest_(reading) {}
  std::string_view next() {
    std::size_t start = 0;
    while (start < rest_.size() && rest_[start] == ' ') ++start;
    std::size_t end = start;
    while (end < rest_.size() && rest_[end] != ' ') ++end;
    const std::string_view word = rest_.substr(start, end - start);
    rest_.remove_prefix(end);
    return word;
  }

 private:
  std::string_view rest_;
};

bool large_opacity(std::string_view word) {
  return word == "A" || word == "B" || word == "C";
}

bool zero(char c) {
  return c == '0' || c == 'o' || c == 'O';
}

// The category of small opacities: the major category, alone or with the
// minor one after a slash ("1", "1/0", "0/-", "3/+"); nullopt when the word
// is none.
std::optional<char> small_opacity_category(std::string_view word) {
  const auto major = [](char c) { return zero(c) || (c >= '1' && c <= '3'); };
  const auto minor = [](char c) {
    return zero(c) || (c >= '1' && c <= '3') || c == '-' || c == '+';
  };
  if (word.size() == 1 && major(word[0])) return zero(word[0]) ? '0' : word[0];
  if (word.size() == 3 && major(word[0]) && word[1] == '/' && minor(word[2])) {
    return zero(word[0]) ? '0' : word[0];
  }
  return std::nullopt;
}

// Called for every reading several times in a run (the weighing, its
// record, the reasons), so the words are walked in place, none copied.
Classification classify(std::string_view reading) {
  // Most readings are one category written "1/0": a major and a minor
  // category, no blank, so one word that is no large opacity.
  if (reading.size() == 3 && reading[1] == '/') {
    if (const std::optional<char> category = small_opacity_category(reading)) {
      return *category == '0' ? Classification::category_0 : Classification::positive;
    }
  }
  Words words(reading);
  const std::string_view first = words.next();
  if (first.empty()) return Classification::none;
  if (large_opacity(first)) return Classification::positive;
  if (first == "Z") return Classification::suspect;
  const std::optional<char> category = small_opacity_category(first);
  if (!category) return Classification::none;
  for (std::string_view word = words.next(); !word.empty(); word = words.next()) {
    if (large_opacity(word)) return Classification::positive;
  }
  return *category == '0' ? Classification::category_0 : Classification::positive;
}

}  // namespace

bool positive_reading(std::string_view reading) {
  return classify(reading) == Classification::positive;
}

std::optional<std::string> reading_not_positive_because(std::string_view reading) {
  const Classification classification = classify(reading);
  if (classification == Classification::positive) return std::nullopt;
  const std::string shown =
      reading.empty() ? std::string("an empty reading") : std::string(reading);
  switch (classification) {
    case Classification::positive:
      return std::nullopt;
    case Classification::category_0:
      if (reading.find_first_not_of(' ') != std::string_view::npos &&
          reading[reading.find_first_not_of(' ')] == '0') {
        return std::nullopt;
      }
      return shown + " is category 0";
    case Classification::suspect:
      return shown + " is the suspect category, not reclassified as 1";
    case Classification::none:
      return shown + " is no classification";
  }
  return std::nullopt;
}

bool judge_x_ray_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                        const Counts* in_record) {
  return judge_counts(
      inquiry, exhibits, counts,
      {names::positive_x_ray_evidence, names::x_ray_conflict, names::x_ray_evidence_judge},
      in_record);
}

}  // namespace kovi
