// The weighing of the X-ray readings for Sec. 727.203(a)(1): the readings of
// the best-qualified readers present are selected, their exhibits counted,
// and the counts judged.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// What a character of a category of small opacities is: 0 (the digit or
// the letter o), 1 to 3, or a sign of the minor category ("-", "+").
enum class Category : unsigned char { none, zero, one_to_three, sign };
constexpr std::array<Category, 256> kCategories = [] {
  std::array<Category, 256> table{};
  for (const char c : {'0', 'o', 'O'}) table[static_cast<unsigned char>(c)] = Category::zero;
  for (const char c : {'1', '2', '3'}) table[static_cast<unsigned char>(c)] = Category::one_to_three;
  for (const char c : {'-', '+'}) table[static_cast<unsigned char>(c)] = Category::sign;
  return table;
}();

// Called for every reading several times in a run (the weighing, its
// record, the reasons), so the words are walked in place, none copied.
Classification classify(std::string_view reading) {
  // Most readings are one category written "1/0": a major and a minor
  // category, no blank, so one word that is no large opacity.
  if (reading.size() == 3 && reading[1] == '/') {
    const Category major = kCategories[static_cast<unsigned char>(reading[0])];
    const Category minor = kCategories[static_cast<unsigned char>(reading[2])];
    if (major != Category::none && major != Category::sign && minor != Category::none) {
      return major == Category::zero ? Classification::category_0 : Classification::positive;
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

// Why a reading of the classification does not count, as
// reading_not_positive_because says it.
std::optional<std::string> not_positive_because(std::string_view reading,
                                                Classification classification) {
  const auto shown = [&](std::string_view why) {
    return (reading.empty() ? std::string("an empty reading") : std::string(reading)) +
           std::string(why);
  };
  switch (classification) {
    case Classification::positive:
      return std::nullopt;
    case Classification::category_0:
      if (reading.find_first_not_of(' ') != std::string_view::npos &&
          reading[reading.find_first_not_of(' ')] == '0') {
        return std::nullopt;
      }
      return shown(" is category 0");
    case Classification::suspect:
      return shown(" is the suspect category, not reclassified as 1");
    case Classification::none:
      return shown(" is no classification");
  }
  return std::nullopt;
}

// The readings selected for the weighing, each with its classification,
// and the counts of every reading in the record (those the selection set
// aside included).
struct XRaySelection {
  ExhibitList selected;
  std::vector<Classification> classes;
  Counts in_record;
};

// The readings of the tier, in fact-base order (for "board or B": those by
// Board Certified readers first, then those by B readers), and the counts
// of every reading: one walk of the readings, each classified once.
XRaySelection select_readings(const FactBase& facts, XRayTier tier) {
  XRaySelection out;
  ExhibitList second;  // the B readers' of "board or B"
  std::vector<Classification> second_classes;
  if (const std::optional<std::size_t> most = facts.most_fits(all_readings())) {
    out.selected.labels.reserve(*most);
    out.selected.values.reserve(*most);
    out.classes.reserve(*most);
  }
  FactMatches matches = facts.match_facts(all_readings());
  while (const Record* record = matches.next()) {
    const std::string_view reading = record->at(2);
    const Classification classification = classify(reading);
    ++out.in_record.total;
    if (classification == Classification::positive) ++out.in_record.positive;
    const std::string_view qualification = record->at(3);
    if (!in_x_ray_tier(tier, qualification)) continue;
    const bool later = tier == XRayTier::board_or_b && qualification == kBReader;
    ExhibitList& list = later ? second : out.selected;
    list.labels.push_back(record->at(1));
    list.values.push_back(reading);
    (later ? second_classes : out.classes).push_back(classification);
  }
  out.selected.append(second);
  out.classes.insert(out.classes.end(), second_classes.begin(), second_classes.end());
  return out;
}

// The selection of the tier taken, its trace and its paragraph; nullopt
// when there is no reading at all.
std::optional<XRaySelection> select_x_rays(Inquiry& inquiry) {
  const FactBase& facts = inquiry.fact_base();
  const XRayTier tier = x_ray_tier(facts);
  if (tier == XRayTier::neither && !exhibit_exists(facts, all_readings())) {
    inquiry.write(trace::kNoXRay);
    return std::nullopt;
  }
  XRaySelection selection = select_readings(facts, tier);
  const auto selection_paragraph = [&](const Strings& lines) {
    inquiry.add_paragraph(names::x_ray_selection, lines, ParagraphMode::no_prompt);
  };
  switch (tier) {
    case XRayTier::board_and_b:
      inquiry.write(trace::kXRayBoardAndB);
      selection_paragraph(paragraphs::x_ray_board_and_b());
      break;
    case XRayTier::board_or_b:
      inquiry.write(trace::kXRayBoardOrB);
      selection_paragraph(paragraphs::x_ray_board_or_b());
      break;
    case XRayTier::b_reader:
      inquiry.write(trace::kXRayBReader);
      selection_paragraph(paragraphs::x_ray_b_reader());
      break;
    case XRayTier::neither:
      inquiry.write(trace::kXRayNeither);
      break;
  }
  return selection;
}

// Counts the selected readings by their classes and names in the trace, in
// order, each one that is not plainly of category 0 and yet does not count,
// with the reason.
Counts count_and_name_x_rays(Inquiry& inquiry, const XRaySelection& selection) {
  Counts counts;
  const ExhibitList& selected = selection.selected;
  for (std::size_t i = 0; i < selected.values.size(); ++i) {
    const Classification classification = selection.classes[i];
    ++counts.total;
    if (classification == Classification::positive) {
      ++counts.positive;
      continue;
    }
    if (const std::optional<std::string> why =
            not_positive_because(selected.values[i], classification)) {
      inquiry.write(std::string(trace::kReadingBefore) + std::string(selected.labels[i]) + ": " +
                    *why + std::string(trace::kReadingNotPositive));
    }
  }
  return counts;
}

}  // namespace

bool weigh_x_ray_evidence(Inquiry& inquiry) {
  inquiry.write(trace::kXRayEntry);
  const std::optional<XRaySelection> selection = select_x_rays(inquiry);
  if (!selection) {
    inquiry.weighed(Evidence::x_ray, nullptr);
    return false;
  }
  const Counts counts = count_and_name_x_rays(inquiry, *selection);
  inquiry.weighed_x_rays(counts, selection->in_record);
  return judge_x_ray_counts(inquiry, selection->selected.labels, counts, &selection->in_record);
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

std::optional<ExhibitList> select_x_ray_exhibits(Inquiry& inquiry) {
  std::optional<XRaySelection> selection = select_x_rays(inquiry);
  if (!selection) return std::nullopt;
  return std::move(selection->selected);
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
  return classify(reading) == Classification::positive;
}

std::optional<std::string> reading_not_positive_because(std::string_view reading) {
  return not_positive_because(reading, classify(reading));
}

bool judge_x_ray_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                        const Counts* in_record) {
  return judge_counts(
      inquiry, exhibits, counts,
      {names::positive_x_ray_evidence, names::x_ray_conflict, names::x_ray_evidence_judge},
      in_record);
}

}  // namespace kovi
