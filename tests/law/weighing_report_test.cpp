/*
 * Holds the weighing report against the weighing it describes. A case's records go into a fact
 * base, the selection and counting functions run over it, and the report made from the same facts
 * and counts must name the same exhibits and totals. Further tests fix the values and judgement
 * shown per record, the totals beyond the number of records listed, and the agreement of two ways
 * to make the X-ray report. The counts are an input to the report, so a test either takes them
 * from the weighing first or makes them up to show which figures do not depend on them.
 */
#include "law/weighing_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "consult/context.h"
#include "platform/memory_runtime.h"

namespace kovi {
namespace {

using Records = std::vector<Strings>;

// The records are added in the order given, and their strings are read by position, so a missing
// or extra string is itself part of a case.
struct ReportCase {
  const char* name;
  Evidence evidence;
  Records records;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReportCase; without it a failure would dump the bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class WeighingReports : public ::testing::TestWithParam<ReportCase> {};

// The report's record-by-record selection is the weighing's own: the
// selected records' labels are the exhibit list the weighing selected (as
// a multiset: the list groups some tiers), and their number the total it
// counted.
TEST_P(WeighingReports, SelectTheRecordsTheWeighingSelects) {
  const ReportCase& c = GetParam();
  FactBase facts;
  for (const Strings& r : c.records) facts.add_end(make_fact(r));
  MemoryRuntime rt;
  Context ctx{facts, rt};
  std::optional<ExhibitList> selected_list;
  std::optional<Counts> counts;
  // A failed selection leaves counts empty as well, so the report is then made without counts,
  // just as after a weighing that found nothing to weigh.
  switch (c.evidence) {
    case Evidence::x_ray:
      selected_list = select_x_ray_exhibits(ctx);
      if (selected_list) counts = count_positive_x_rays(*selected_list);
      break;
    case Evidence::ventilatory:
      selected_list = select_ventilatory_exhibits(ctx);
      if (selected_list) counts = count_positive_ventilatory(*selected_list);
      break;
    case Evidence::blood_gas:
      selected_list = select_blood_gas_exhibits(ctx);
      if (selected_list) counts = count_positive_blood_gas(*selected_list);
      break;
  }
  // Kept optional because a failed selection must show up as weighed being false, which an empty
  // list could not tell apart.
  const std::optional<Strings> list =
      selected_list ? std::optional<Strings>(selected_list->labels) : std::nullopt;
  const WeighingReport report = weighing_report(c.evidence, facts, counts);
  EXPECT_EQ(report.weighed, list.has_value());
  Strings selected;
  for (const WeighedRecord& r : report.records) {
    if (r.selected) selected.push_back(r.exhibit);
  }
  Strings expected = list.value_or(Strings{});
  // The report goes in record order, the list by tier: in x_ray_board_or_b the board reading DX-2
  // is listed before DX-1 by the B reader. Sorting removes that difference but keeps duplicates,
  // so in x_ray_board_and_b DX-1 must appear twice, once for each of its readings.
  std::sort(selected.begin(), selected.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(selected, expected);
  EXPECT_EQ(report.selected_total, expected.size());
  if (counts) {
    EXPECT_EQ(static_cast<int>(report.selected_total), counts->total);
    EXPECT_EQ(report.counts.positive, counts->positive);
  }
  // The reason for the selection is expected even when it failed, as in blood_gas_none, which has
  // no records.
  EXPECT_FALSE(report.selection.empty());
}

// The qualification codes are compared with their padding: in x_ray_b_reader the unpadded "1,2"
// does not count as both qualifications, so DX-1 alone is selected. In x_ray_neither the reading
// of five strings is left out, and in x_ray_none the only record has three, so nothing is weighed.
// The case names become test names and must stay unique and free of characters other than letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeighingReports,
    ::testing::Values(
        ReportCase{"x_ray_board_and_b",
                   Evidence::x_ray,
                   {{"x_ray_evidence", "DX-1", "1/1", "1,2     "},
                    {"x_ray_evidence", "DX-2", "0/0", "1       "},
                    {"x_ray_evidence", "DX-1", "0/1", "1,2     "}}},
        ReportCase{"x_ray_board_or_b",
                   Evidence::x_ray,
                   {{"x_ray_evidence", "DX-1", "2/2", "2       "},
                    {"x_ray_evidence", "DX-2", "0/0", "1       "},
                    {"x_ray_evidence", "DX-3", "1/0", "        "}}},
        ReportCase{"x_ray_b_reader",
                   Evidence::x_ray,
                   {{"x_ray_evidence", "DX-1", "2/2", "2       "},
                    {"x_ray_evidence", "DX-3", "1/0", "1,2"}}},
        ReportCase{"x_ray_neither",
                   Evidence::x_ray,
                   {{"x_ray_evidence", "DX-1", "", "        "},
                    {"x_ray_evidence", "DX-3", "1/0", "x"},
                    {"x_ray_evidence", "DX-4", "1/0", "1,2     ", "five"}}},
        ReportCase{"x_ray_none", Evidence::x_ray, {{"x_ray_evidence", "DX-4", "1/0"}}},
        ReportCase{
            "ventilatory_good",
            Evidence::ventilatory,
            {{"ventilatory_evidence", "DX-20", "", "", "GOOD", "GOOD", "YES", "", "", "YES"},
             {"ventilatory_evidence", "DX-21", "", "", "GOOD", "FAIR", "YES", "", "", "YES"},
             {"ventilatory_evidence", "DX-22", "", "", "GOOD", "GOOD", "NO", "", "", "YES"}}},
        ReportCase{
            "ventilatory_good_or_fair",
            Evidence::ventilatory,
            {{"ventilatory_evidence", "DX-20", "", "", "FAIR", "FAIR", "YES", "", "", "YES"},
             {"ventilatory_evidence", "DX-21", "", "", "GOOD", "FAIR", "YES", "", "", "NO"},
             {"ventilatory_evidence", "DX-22", "", "", "FAIR", "GOOD", "YES", "", "", "YES"},
             {"ventilatory_evidence", "DX-23", "", "", "GOOD", "POOR", "YES", "", "", "YES"}}},
        ReportCase{
            "ventilatory_short_good_study",
            Evidence::ventilatory,
            {{"ventilatory_evidence", "DX-20", "", "", "GOOD", "GOOD", "YES", ""},
             {"ventilatory_evidence", "DX-21", "", "", "FAIR", "FAIR", "YES", "", "", "YES"}}},
        ReportCase{
            "ventilatory_only_poor",
            Evidence::ventilatory,
            {{"ventilatory_evidence", "DX-20", "", "", "POOR", "GOOD", "YES", "", "", "YES"}}},
        ReportCase{"blood_gas",
                   Evidence::blood_gas,
                   {{"blood_gas_evidence", "DX-30", "62", "38", "", "", "YES"},
                    {"blood_gas_evidence", "DX-31", "", "", "", "", "yes"},
                    {"blood_gas_evidence", "DX-32", "", "", "", "YES"}}},
        ReportCase{"blood_gas_none", Evidence::blood_gas, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WeighingReport, EachRecordWithItsOwnJudgementAndWhatItGives) {
  FactBase facts;
  // Two readings of one exhibit that disagree: the selected one is negative, the one set aside
  // positive. Judging by exhibit label instead of by record would mix them up.
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "0/0", "1,2     "}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "2/2", "        "}));
  facts.add_end(make_fact(
      {"ventilatory_evidence", "DX-20", "3.10", "85", "GOOD", "FAIR", "NO", "2.2", "60", "YES"}));
  // The made-up count of one positive contradicts the records, so positive_total (0, from the
  // selected record) and counts.positive (1, handed in) can be told apart.
  const WeighingReport x = weighing_report(Evidence::x_ray, facts, Counts{1, 1});
  ASSERT_EQ(x.records.size(), 2u);
  EXPECT_EQ(x.records[0].qualification, "Board Certified, B Reader");
  EXPECT_FALSE(x.records[0].positive) << "its own reading begins with 0";
  EXPECT_EQ(x.records[1].qualification, "neither");
  EXPECT_TRUE(x.records[1].positive);
  EXPECT_EQ(x.positive_total, 0u) << "no selected record is positive by its own reading";
  EXPECT_EQ(x.counts.positive, 1) << "the weighing's own count";

  // A study that is not selected is still listed with its values. GOOD/FAIR has no POOR rating, so
  // it is the NO for validity that leaves the weighing without a study.
  const WeighingReport v = weighing_report(Evidence::ventilatory, facts, std::nullopt);
  ASSERT_EQ(v.records.size(), 1u);
  EXPECT_EQ(v.records[0].values, "3.10 85 2.2 60");
  EXPECT_EQ(v.records[0].qualification, "GOOD/FAIR, not valid");
  EXPECT_FALSE(v.records[0].selected);
  EXPECT_EQ(v.selection, "there is no valid study without a POOR rating");
  EXPECT_EQ(evidence_citation(Evidence::ventilatory), "727.203(a)(2)");
  EXPECT_EQ(evidence_finding(Evidence::blood_gas), "positive_blood_gas_evidence");
}

// Past the records listed, every record still counts in the totals; the
// listed ones are the first, each with its own values and judgement.
TEST(WeighingReport, ListsTheFirstRecordsAndCountsThemAll) {
  // Fifty records more than the report lists. The expected last exhibit, number 199, puts the
  // limit at 200, which makes kEach 250.
  constexpr std::size_t kEach = kListedRecords + 50;
  FactBase facts;
  for (std::size_t i = 0; i < kEach; ++i) {
    const std::string n = std::to_string(i);
    // Odd records are negative in all three kinds. The kinds are added in turn, so a report has to
    // pick out its own records from among the others.
    const bool odd = i % 2 == 1;
    facts.add_end(make_fact(
        {"x_ray_evidence", "DX-" + n, odd ? "0/1" : "1/1", i % 3 == 0 ? "1,2     " : "2       "}));
    facts.add_end(make_fact({"ventilatory_evidence", "VS-" + n, "3.1", "", "GOOD", "GOOD", "YES",
                             "", "60", odd ? "NO" : "YES"}));
    facts.add_end(
        make_fact({"blood_gas_evidence", "BG-" + n, "70", "", "", "35", odd ? "NO" : "YES"}));
  }
  // For X-rays the multiples of 3 are selected, 252 / 3 = 84 of them, and those that are also even
  // are positive, 255 / 6 = 42. The ventilatory and blood gas records are all selected, and the
  // even half, 125, is positive. Empty values are left out of last_values, hence "3.1 60" without
  // a gap.
  const struct {
    Evidence evidence;
    std::size_t selected;
    std::size_t positive;
    const char* last_exhibit;
    const char* last_values;
    const char* last_qualification;
  } cases[] = {
      // The readings by readers of both qualifications (every third) are weighed.
      {Evidence::x_ray, (kEach + 2) / 3, (kEach + 5) / 6, "DX-199", "0/1", "Certified B Reader"},
      {Evidence::ventilatory, kEach, kEach / 2, "VS-199", "3.1 60", "GOOD/GOOD, valid"},
      {Evidence::blood_gas, kEach, kEach / 2, "BG-199", "70 35", ""},
  };
  for (const auto& c : cases) {
    // Counts of one do not reach the totals checked below, which come from the records.
    const WeighingReport report = weighing_report(c.evidence, facts, Counts{1, 1});
    SCOPED_TRACE(std::string(evidence_name(c.evidence)));
    EXPECT_EQ(report.records_total, kEach);
    EXPECT_EQ(report.selected_total, c.selected);
    EXPECT_EQ(report.positive_total, c.positive);
    // Must stop the test on a mismatch, since back() on an empty list is undefined.
    ASSERT_EQ(report.records.size(), kListedRecords);
    const WeighedRecord& last = report.records.back();
    EXPECT_EQ(last.exhibit, c.last_exhibit);
    EXPECT_EQ(last.values, c.last_values);
    EXPECT_EQ(last.qualification, c.last_qualification);
    EXPECT_FALSE(last.positive) << "its own reading or flag";
    EXPECT_EQ(last.selected, c.evidence != Evidence::x_ray) << "199 is not a multiple of 3";
  }
}

// The report of an X-ray weighing that counted every reading as it selected
// is the report made from scratch with the same counts: the same totals,
// the same records listed, whatever the tier, past the records listed, and
// with readings of another length among them.
TEST(WeighingReport, TheXRayTotalsTheWeighingCountedGiveTheSameReport) {
  const struct {
    const char* name;
    std::vector<const char*> qualifications;  // taken in turn
  } cases[] = {
      {"both qualifications", {"1,2     ", "2       ", "1       "}},
      {"board or B (the B readers listed after)", {"2       ", "1       ", "x"}},
      {"B readers", {"1       ", "x"}},
      {"neither", {"x", ""}},
  };
  // Seven readings against one to three qualifications, none of these lengths sharing a factor, so
  // each reading meets each qualification within the run of records.
  const char* readings[] = {"1/1", "0/1", "Z", "A", "", "2/3 B", "x/y"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FactBase facts;
    for (std::size_t i = 0; i < kListedRecords + 37; ++i) {
      const std::string n = "DX-" + std::to_string(i);
      // This takes out 22 of the 237 records, numbers 5, 16 and so on up to 236, which leaves 215
      // readings of four strings.
      if (i % 11 == 5) {
        facts.add_end(make_fact({"x_ray_evidence", n, "1/1"}));  // another length
        continue;
      }
      facts.add_end(make_fact({"x_ray_evidence", n, readings[i % 7],
                               c.qualifications[i % c.qualifications.size()]}));
    }
    MemoryRuntime rt;
    Context ctx{facts, rt};
    const std::optional<ExhibitList> selected = select_x_ray_exhibits(ctx);
    ASSERT_TRUE(selected.has_value());
    const Counts counts = count_positive_x_rays(*selected);
    // Counts the four-string readings before any selection, unlike counts, which covers the
    // selected ones. No check of the record's name is needed because the facts added here are all
    // X-ray readings.
    Counts in_record;
    for (const Record& r : facts.records(Kind::fact)) {
      if (r.size() != 4) continue;
      ++in_record.total;
      if (positive_reading(r.at(2))) ++in_record.positive;
    }
    const WeighingReport fresh = weighing_report(Evidence::x_ray, facts, counts);
    const WeighingReport counted = x_ray_weighing_report(facts, counts, in_record);
    EXPECT_EQ(counted.weighed, fresh.weighed);
    EXPECT_EQ(counted.selection, fresh.selection);
    EXPECT_EQ(counted.selected_by, fresh.selected_by);
    EXPECT_EQ(counted.records_total, fresh.records_total);
    EXPECT_EQ(counted.selected_total, fresh.selected_total);
    EXPECT_EQ(counted.positive_total, fresh.positive_total);
    EXPECT_EQ(counted.other_length, fresh.other_length);
    EXPECT_EQ(counted.counts.total, fresh.counts.total);
    EXPECT_EQ(counted.counts.positive, fresh.counts.positive);
    ASSERT_EQ(counted.records.size(), fresh.records.size());
    for (std::size_t i = 0; i < fresh.records.size(); ++i) {
      const WeighedRecord& a = counted.records[i];
      const WeighedRecord& b = fresh.records[i];
      // Compared field by field in one expectation, so a difference is reported once, with the
      // index of the record.
      EXPECT_TRUE(a.exhibit == b.exhibit && a.values == b.values &&
                  a.qualification == b.qualification && a.selected == b.selected &&
                  a.positive == b.positive)
          << "record " << i;
    }
  }
}

}  // namespace
}  // namespace kovi
