#include "law/weighing_report.h"

#include <array>

#include "law/evidence_records.h"
#include "law/findings.h"
#include "law/rules.h"
#include "law/study_values.h"
#include "law/weighing.h"

namespace kovi {

namespace {

using evidence_records::kBloodGas;
using evidence_records::kBoard;
using evidence_records::kBoardAndB;
using evidence_records::kBReader;
using evidence_records::kFair;
using evidence_records::kGood;
using evidence_records::kVentilatory;
using evidence_records::kXRay;
constexpr std::string_view kValid = evidence_records::kYes;

// Counts the record and lists it while there is room: listed(weighed) fills
// in its exhibit, values and qualification, only for a record listed.
template <typename Listed>
void add(WeighingReport& report, bool selected, bool positive, Listed listed) {
  ++report.records_total;
  if (selected) ++report.selected_total;
  if (selected && positive) ++report.positive_total;
  if (report.records.size() >= kListedRecords) return;
  WeighedRecord weighed;
  listed(weighed);
  weighed.selected = selected;
  weighed.positive = positive;
  report.records.push_back(std::move(weighed));
}

// The strings of a record at the positions given that are not empty, one
// blank between them.
template <std::size_t N>
std::string joined(const Record& r, const std::array<std::size_t, N>& positions) {
  std::string out;
  for (std::size_t i : positions) {
    if (r.at(i).empty()) continue;
    if (!out.empty()) out += ' ';
    out += r.at(i);
  }
  return out;
}

std::string_view reader(std::string_view qualification) {
  if (qualification == kBoardAndB) return "Board Certified, B Reader";
  if (qualification == kBoard) return "Board Certified Radiologist";
  if (qualification == kBReader) return "Certified B Reader";
  return "neither";
}

// How the X-ray readings were selected, in words, for the tier taken.
void x_ray_selection(WeighingReport& report, XRayTier tier) {
  if (report.weighed) {
    switch (tier) {
      case XRayTier::board_and_b:
        report.selection =
            "the readings by readers who are both Board Certified Radiologists and Certified B "
            "Readers; all other readings are ignored";
        report.selected_by = "readers who are Board Certified Radiologists and Certified B Readers";
        break;
      case XRayTier::board_or_b:
        report.selection =
            "no reader is both; the readings by Board Certified Radiologists and by Certified B "
            "Readers; all other readings are ignored";
        report.selected_by = "Board Certified Radiologists or Certified B Readers";
        break;
      case XRayTier::b_reader:
        report.selection =
            "no reader is a Board Certified Radiologist; the readings by Certified B Readers; all "
            "other readings are ignored";
        report.selected_by = "Certified B Readers";
        break;
      case XRayTier::neither:
        report.selection =
            "no reader is a Board Certified Radiologist or a Certified B Reader; every reading";
        report.selected_by = "readers who are neither Board Certified Radiologists nor B Readers";
        break;
    }
  } else {
    report.selection = "there are no X-ray readings";
  }
}

// in_record: when the weighing counted every reading of the record as it
// selected (every reading of 4 strings, the positive ones among them), the
// totals are taken from its counts and only the listed readings are looked
// at again; else every reading is counted here.
void x_ray(WeighingReport& report, const FactBase& facts, const Counts* in_record) {
  const XRayTier tier = x_ray_tier(facts);
  x_ray_selection(report, tier);
  const bool counted = report.weighed && in_record != nullptr;
  // With the counts, the readings of another length are those of the name
  // that are not of 4 strings, when the base knows how many have the name:
  // the walk then ends with the readings listed.
  const std::optional<std::size_t> named =
      counted ? facts.count_named(kXRay) : std::optional<std::size_t>();
  for (const Record& r : facts.facts_named(kXRay)) {
    if (r.size() != 4) {
      ++report.other_length;
      continue;
    }
    if (counted && report.records.size() >= kListedRecords) {
      if (named) break;
      continue;
    }
    add(report, report.weighed && in_x_ray_tier(tier, r.at(3)), positive_reading(r.at(2)),
        [&](WeighedRecord& weighed) {
          weighed.exhibit = std::string(r.at(1));
          weighed.values = std::string(r.at(2));
          weighed.qualification = std::string(reader(r.at(3)));
        });
  }
  if (counted) {
    // The selection is every reading of the tier, so its counts are the
    // selected and the positive selected ones.
    report.records_total = static_cast<std::size_t>(in_record->total);
    report.selected_total = static_cast<std::size_t>(report.counts.total);
    report.positive_total = static_cast<std::size_t>(report.counts.positive);
    if (named) report.other_length = *named - report.records_total;
  }
}

// The ventilatory studies: the valid studies rated GOOD and GOOD push all
// others aside; without them, the valid studies rated GOOD or FAIR are
// weighed (a valid study without a POOR rating must exist for either). The
// tests look at studies of 7 strings or more, the selection takes full
// studies of 10 strings only.
bool valid_study(const Record& r) {
  return r.size() >= 7 && r.at(0) == kVentilatory && r.at(6) == kValid;
}

void ventilatory(WeighingReport& report, const FactBase& facts) {
  // When the weighing selected anything, the valid studies rated GOOD and
  // GOOD decide which tier it took; otherwise there was none without POOR.
  bool good = false;
  for (const Record& r : facts.facts_named(kVentilatory)) {
    if (valid_study(r)) good |= r.at(4) == kGood && r.at(5) == kGood;
  }
  if (report.weighed && good) {
    report.selection =
        "the valid studies that show good understanding and co-operation by the miner (GOOD, "
        "GOOD); all other studies are ignored";
    report.selected_by = "valid studies with good understanding and co-operation";
  } else if (report.weighed) {
    report.selection =
        "no valid study shows good understanding and co-operation; the valid studies rated GOOD "
        "or FAIR";
    report.selected_by = "valid studies rated GOOD or FAIR";
  } else {
    report.selection = "there is no valid study without a POOR rating";
  }
  const auto selected = [&](const Record& r) {
    if (!report.weighed || r.size() != 10 || !valid_study(r)) return false;
    const std::string_view first = r.at(4), second = r.at(5);
    if (good) return first == kGood && second == kGood;
    return (first == kGood && second == kFair) || (first == kFair && second == kGood) ||
           (first == kFair && second == kFair);
  };
  for (const Record& r : facts.facts_named(kVentilatory)) {
    if (r.size() != 10) {
      ++report.other_length;
      continue;
    }
    const bool positive =
        ventilatory_verdict(r.at(1), r.at(2), r.at(3), r.at(9), recorded_height(facts)).positive;
    add(report, selected(r), positive, [&](WeighedRecord& weighed) {
      weighed.exhibit = std::string(r.at(1));
      weighed.values = joined(r, std::array<std::size_t, 4>{2, 3, 7, 8});
      weighed.qualification = std::string(r.at(4)) + "/" + std::string(r.at(5)) +
                              (r.at(6) == kValid ? ", valid" : ", not valid");
    });
  }
}

// The blood gas studies: every study of 7 strings is weighed.
void blood_gas(WeighingReport& report, const FactBase& facts) {
  report.selection = report.weighed ? "every blood gas study" : "there are no blood gas studies";
  for (const Record& r : facts.facts_named(kBloodGas)) {
    if (r.size() != 7) {
      ++report.other_length;
      continue;
    }
    add(report, report.weighed, blood_gas_verdict(r.at(1), r.at(2), r.at(3), r.at(6)).positive,
        [&](WeighedRecord& weighed) {
          weighed.exhibit = std::string(r.at(1));
          weighed.values = joined(r, std::array<std::size_t, 4>{2, 3, 4, 5});
        });
  }
}

}  // namespace

std::string_view evidence_name(Evidence evidence) {
  switch (evidence) {
    case Evidence::x_ray:
      return "X-ray readings";
    case Evidence::ventilatory:
      return "ventilatory studies";
    case Evidence::blood_gas:
      return "blood gas studies";
  }
  return "";
}

std::string_view evidence_finding(Evidence evidence) {
  switch (evidence) {
    case Evidence::x_ray:
      return names::positive_x_ray_evidence;
    case Evidence::ventilatory:
      return names::positive_ventilatory_evidence;
    case Evidence::blood_gas:
      return names::positive_blood_gas_evidence;
  }
  return "";
}

std::string_view evidence_citation(Evidence evidence) {
  const Rule* rule = find_rule(evidence_finding(evidence));
  return rule != nullptr ? rule->citation : std::string_view();
}

WeighingReport weighing_report(Evidence evidence, const FactBase& facts,
                               const std::optional<Counts>& counts) {
  WeighingReport report;
  report.evidence = evidence;
  report.weighed = counts.has_value();
  if (counts) report.counts = *counts;
  switch (evidence) {
    case Evidence::x_ray:
      x_ray(report, facts, nullptr);
      break;
    case Evidence::ventilatory:
      ventilatory(report, facts);
      break;
    case Evidence::blood_gas:
      blood_gas(report, facts);
      break;
  }
  return report;
}

WeighingReport x_ray_weighing_report(const FactBase& facts, const Counts& counts,
                                     const Counts& in_record) {
  WeighingReport report;
  report.evidence = Evidence::x_ray;
  report.weighed = true;
  report.counts = counts;
  x_ray(report, facts, &in_record);
  return report;
}

}  // namespace kovi
