// A weighing of the medical exhibits, record by record, for the reasons of
// the decision: which records of the case record the weighing selected, and
// for each selected record whether its own reading or flag is positive (an
// X-ray reading not beginning with "0", a study flagged "YES"), with the
// counts the weighing judged. The selection follows the weighing's own
// steps (law/xray.cpp, ventilatory.cpp, blood_gas.cpp): the tiers of
// readers, the effort ratings and validity of the studies.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/weighing.h"

namespace kovi {

enum class Evidence { x_ray, ventilatory, blood_gas };

// One exhibit record as the weighing saw it.
struct WeighedRecord {
  std::string exhibit;
  // The reading (an X-ray), or the study's values in the case record.
  std::string values;
  // Who read it (an X-ray), or the two effort ratings and the validity (a
  // ventilatory study); empty for a blood gas study.
  std::string qualification;
  bool selected = false;
  bool positive = false;  // by its own reading or flag
};

struct WeighingReport {
  Evidence evidence = Evidence::x_ray;
  // The selection found something to weigh; otherwise the weighing gave up
  // before counting.
  bool weighed = false;
  // How the exhibits were selected, in plain words ("the readings by readers
  // who are both ..."), and who read or made the selected ones ("readers
  // who are ..."; empty when nothing was selected).
  std::string_view selection;
  std::string_view selected_by;
  // The first kListedRecords records of the kind, in case-record order.
  std::vector<WeighedRecord> records;
  std::size_t records_total = 0;  // records of the kind, of the length weighed
  std::size_t selected_total = 0;
  std::size_t positive_total = 0;  // selected and positive by their own reading
  std::size_t other_length = 0;    // records of the kind of another length, not weighed
  Counts counts;                   // as the weighing counted and judged them
};

// At most this many records are listed; the totals count them all.
inline constexpr std::size_t kListedRecords = 200;

// The kind of evidence in words, in lower case but for "X-ray" ("X-ray
// readings", "blood gas studies"),
// the finding its weighing decides and the medical standard it serves
// ("727.203(a)(1)", the citation of that finding's rule).
std::string_view evidence_name(Evidence evidence);
std::string_view evidence_finding(Evidence evidence);
std::string_view evidence_citation(Evidence evidence);

// The report of one weighing over the case record; counts is nullopt when
// the weighing found nothing to weigh.
WeighingReport weighing_report(Evidence evidence, const FactBase& facts,
                               const std::optional<Counts>& counts);

// The same report of an X-ray weighing that selected and counted readings
// (counts) and counted every reading of the record as it went (in_record:
// the readings of 4 strings, and the positive ones among them): the totals
// come from the counts, and only the readings listed are looked at again.
WeighingReport x_ray_weighing_report(const FactBase& facts, const Counts& counts,
                                     const Counts& in_record);

}  // namespace kovi
