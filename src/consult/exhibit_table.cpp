/*
 * Lays out weighing reports as table rows and works out from a fact base which weighings there are
 * to report. weighings_made asks for a report on each kind of evidence whose finding has left a
 * mark in the facts; exhibit_table takes one such report and turns its records into rows in their
 * own order.
 */
#include "consult/exhibit_table.h"

#include <array>
#include <optional>

#include "law/weighing.h"

namespace kovi {

namespace {

// The views returned point at string literals, so a row may keep one after the report is gone.
std::string_view kind_of(Evidence evidence) {
  switch (evidence) {
    case Evidence::x_ray:
      return "X-ray reading";
    case Evidence::ventilatory:
      return "ventilatory study";
    case Evidence::blood_gas:
      return "blood gas study";
  }
  return "";
}

}  // namespace

ExhibitTable exhibit_table(const WeighingReport& weighing) {
  ExhibitTable table;
  table.evidence = weighing.evidence;
  switch (weighing.evidence) {
    case Evidence::x_ray:
      table.values_heading = "Reading";
      table.reader_heading = "Reader";
      break;
    case Evidence::ventilatory:
      table.values_heading = "Values";
      table.reader_heading = "Ratings, validity";
      break;
    case Evidence::blood_gas:
      table.values_heading = "Values";
      break;
  }
  for (const WeighedRecord& record : weighing.records) {
    // The braces fill ExhibitRow by position: its members and this list must keep the same order.
    table.rows.push_back({record.exhibit, kind_of(weighing.evidence), record.values,
                          record.qualification, record.selected, record.positive});
  }
  // The subtraction relies on records_total being no smaller than the records listed: 12 in total
  // with 10 listed gives 2.
  table.unlisted = weighing.records_total - weighing.records.size();
  return table;
}

std::vector<WeighingReport> weighings_made(const FactBase& facts) {
  std::vector<WeighingReport> made;
  for (const Evidence evidence : {Evidence::x_ray, Evidence::ventilatory, Evidence::blood_gas}) {
    const Finding finding{std::string(evidence_finding(evidence))};
    if (!facts.fact(finding) && !facts.nofact(finding) && !facts.ruleexists(finding)) continue;
    // The counts do not matter to the rows: with them the report selects
    // as the weighing did, and a weighing that found nothing to select
    // selects nothing either way.
    WeighingReport report = weighing_report(evidence, facts, Counts{});
    if (report.selected_total == 0) report = weighing_report(evidence, facts, std::nullopt);
    made.push_back(std::move(report));
  }
  return made;
}

}  // namespace kovi
