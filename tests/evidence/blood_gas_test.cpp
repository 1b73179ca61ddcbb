// The weighing of the blood gas studies, case by case: every study of 7
// strings is weighed; what is concluded and what the consultation window and
// the decision receive.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "evidence/weighing.h"
#include "evidence/weighing_run.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

using evidence_test::kEarlierMark;
using evidence_test::run_weighing;
using evidence_test::select_and_count;

// A study of 7 strings.
Strings study(std::string exhibit, std::string positive) {
  // Only the label, string 2, and the answer, string 7, vary between studies. The strings between
  // them are the same in each study, so a difference in outcome comes from the label, the answer
  // or the length of the record.
  return {"blood_gas_evidence", std::move(exhibit), "62", "38", "rest", "", std::move(positive)};
}

// The pieces below are joined into the expected transcript, which is compared whole, so double
// blanks, indents and line ends all count. This one begins the trace of every case.
const std::string kEntry = ">> Evaluating blood gas evidence.\n";
const std::string kStudiesTrace =
    ">> There is evidence that shows good blood gas studies.  It is being\n"
    "   considered.\n";
// Printed once for each paragraph opened for input. It therefore appears once where the studies
// agree, twice where a conflict is judged, and not at all where nothing is selected.
const std::string kInput = ">> Your input will be included in the Decision.\n";
const std::string kJudgedYes =
    "** You answered yes to the question:\n"
    "   Is the Bloodgas evidence positive?\n";
const std::string kJudgedNo =
    "** You answered no to the question:\n"
    "   Is the Bloodgas evidence positive?\n";
// Closes the trace of each case whose finding is not established, whether by the judge's answer,
// by a count of zero or by a failed selection.
const std::string kNegative = ">> Bloodgas evidence is negative\n";

const std::string kAccept(key_bytes::f10);
// A conflict takes three inputs in this order: accept the conflict paragraph, answer the question
// with a letter, accept the judge's paragraph. Studies that agree need the first accept alone.
std::string judge_answers(char answer) {
  return kAccept + answer + kAccept;
}

// One row of the table. The keys must be exactly those the weighing reads, since both a missing
// and a leftover key fail the test.
struct BloodGasCase {
  std::string name;
  std::vector<Strings> records;
  std::string keys;
  std::optional<Counts> counts;  // nullopt: the selection fails
  bool established;
  std::string trace;
  Strings paragraphs;  // logtext names, newest first
};

// Positive studies are counted by label, with repeats kept. DX-20 NO, DX-21 YES, DX-20 NO gives 1
// of 3, a conflict the judge must settle. DX-20 NO, DX-20 YES gives 2 of 2, because one YES makes
// both entries of that label positive, so no question is asked. A count of zero is no conflict
// either: it asks nothing and still leaves a paragraph. The record of 8 strings is neither
// selected nor able to make its label positive, hence 0 of 1 there.
std::vector<BloodGasCase> blood_gas_cases() {
  return {
      {"all_positive",
       {study("DX-20", "YES"), study("DX-21", "YES")},
       kAccept,
       Counts{2, 2},
       true,
       kEntry + kStudiesTrace + ">> Considering following exhibits : [\"DX-20\",\"DX-21\"]\n" +
           ">> 2 out of 2 are positive.\n" + kInput,
       {"positive_blood_gas_evidence"}},
      {"conflict_judged_no",
       {study("DX-20", "YES"), study("DX-21", "NO")},
       judge_answers('n'),
       Counts{2, 1},
       false,
       kEntry + kStudiesTrace + ">> Considering following exhibits : [\"DX-20\",\"DX-21\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedNo + kInput + kNegative,
       {"blood_gas_evidence_judge", "blood_gas_conflict"}},
      {"conflict_judged_yes",
       {study("DX-20", "NO"), study("DX-21", "YES"), study("DX-20", "NO")},
       judge_answers('y'),
       Counts{3, 1},
       true,
       kEntry + kStudiesTrace +
           ">> Considering following exhibits : [\"DX-20\",\"DX-21\",\"DX-20\"]\n" +
           ">> 1 out of 3 are positive.\n" + kInput + kJudgedYes + kInput,
       {"blood_gas_evidence_judge", "blood_gas_conflict"}},
      {"lower_case_yes_is_not_positive",
       {study("DX-20", "yes"),
        {"blood_gas_evidence", "DX-20", "62", "38", "rest", "", "YES", "extra"}},
       kAccept,
       Counts{1, 0},
       false,
       kEntry + kStudiesTrace + ">> Considering following exhibits : [\"DX-20\"]\n" +
           ">> 0 out of 1 are positive.\n" + kInput + kNegative,
       {"positive_blood_gas_evidence"}},
      {"repeated_label_positive_in_any_study",
       {study("DX-20", "NO"), study("DX-20", "YES")},
       kAccept,
       Counts{2, 2},
       true,
       kEntry + kStudiesTrace + ">> Considering following exhibits : [\"DX-20\",\"DX-20\"]\n" +
           ">> 2 out of 2 are positive.\n" + kInput,
       {"positive_blood_gas_evidence"}},
      {"studies_of_six_or_eight_strings_only",
       {{"blood_gas_evidence", "DX-20", "62", "38", "rest", "YES"},
        {"blood_gas_evidence", "DX-21", "62", "38", "rest", "", "YES", "extra"}},
       "",
       std::nullopt,
       false,
       kEntry + ">> There is no valid blood gas evidence.\n" + kNegative,
       {}},
  };
}

// Failures name the case.
void PrintTo(const BloodGasCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture holds no state. Fact base and run time are built anew inside the helpers, so no case
// sees what another left.
class BloodGasWeighing : public ::testing::TestWithParam<BloodGasCase> {};

TEST_P(BloodGasWeighing, SelectsCountsAndJudges) {
  const BloodGasCase& c = GetParam();
  const auto run = run_weighing(c.records, c.keys, positive_blood_gas_evidence_rule);

  // The helper turns the abort into this flag and leaves established false. Without this check, a
  // weighing stuck on a key could pass for one that concluded no.
  EXPECT_FALSE(run.ran_out_of_keys) << "the weighing waited for an unscripted key";
  EXPECT_FALSE(run.keys_left) << "a scripted answer was never asked for";
  EXPECT_EQ(run.transcript, c.trace);
  EXPECT_EQ(run.established, c.established);
  // The newest paragraph stands in front, so the judge's paragraph comes before the conflict
  // paragraph that was written first.
  EXPECT_EQ(run.paragraphs, c.paragraphs);

  // A weighing that gives up leaves its mark behind the earlier marks; the
  // mark is what keeps the catalogue question of the finding from being put.
  std::vector<Strings> marks{kEarlierMark};
  if (!c.established) marks.push_back({"positive_blood_gas_evidence"});
  EXPECT_EQ(run.marks, marks);

  // The two steps run again on a fresh copy of the records, since the weighing above has already
  // added its paragraphs and marks to its own fact base. No keys are pushed for this run.
  const std::optional<Counts> counts =
      select_and_count(c.records, select_blood_gas_exhibits, count_positive_blood_gas);
  // This has to be an ASSERT: past it both optionals agree, so c.counts can be dereferenced
  // whenever counts holds a value.
  ASSERT_EQ(counts.has_value(), c.counts.has_value());
  if (counts) {
    EXPECT_EQ(counts->total, c.counts->total);
    EXPECT_EQ(counts->positive, c.counts->positive);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BloodGasWeighing, ::testing::ValuesIn(blood_gas_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kovi
