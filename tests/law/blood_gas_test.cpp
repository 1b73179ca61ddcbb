// The weighing of the blood gas studies, case by case: every study of 7
// strings is weighed; what is concluded and what the consultation window and
// the decision receive.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "law/weighing.h"
#include "law/weighing_run.h"

namespace kovi {
namespace {

using evidence_test::answered;
using evidence_test::judge_answers;
using evidence_test::kAccept;
using evidence_test::kInput;
using evidence_test::MarkPlace;
using evidence_test::Weighing;
using evidence_test::WeighingCase;

// A study of 7 strings, recorded by its flag alone (no pO2 or pCO2).
Strings study(std::string exhibit, std::string positive) {
  // The exhibit label goes second and the flag last, at index 6, which makes exactly 7 strings.
  // With a field more or less the record would no longer be weighed, as the case of six and eight
  // strings shows.
  return {"blood_gas_evidence", std::move(exhibit), "", "", "rest", "", std::move(positive)};
}

const std::string kEntry = ">> Evaluating blood gas evidence.\n";
// Follows kEntry when at least one study has 7 strings. Without one, the trace goes from kEntry
// straight to the line that there is no valid evidence.
const std::string kStudiesTrace =
    ">> There is evidence that shows good blood gas studies.  It is being\n"
    "   considered.\n";
// The judge is asked this only in the cases whose flags disagree. When all the studies weighed are
// positive, or none is, the count alone settles the result and the question is absent from the
// trace.
const std::string kJudgedYes = answered("yes", "Is the blood gas evidence positive?");
const std::string kJudgedNo = answered("no", "Is the blood gas evidence positive?");
// Ends the trace of each case whose expected result is false, whether the count, the judge's
// answer or the want of a study made it so.
const std::string kNegative = ">> Blood gas evidence is negative\n";

// Counts holds the studies weighed, then the positive ones: NO, YES, NO gives {3, 1}, with the
// repeated label DX-20 listed twice, not merged. When no study qualifies, the counts are nullopt,
// not {0, 0}. Only an exact YES is positive: "yes" is weighed but not counted, and the YES beside
// it sits in a record of eight strings, so that case gives {1, 0}.
std::vector<WeighingCase> blood_gas_cases() {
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
      // Each study counts by its own flag: two studies under one label, one
      // negative and one positive, conflict.
      {"studies_under_one_label_count_by_their_own_flags",
       {study("DX-20", "NO"), study("DX-20", "YES")},
       judge_answers('n'),
       Counts{2, 1},
       false,
       kEntry + kStudiesTrace + ">> Considering following exhibits : [\"DX-20\",\"DX-20\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedNo + kInput + kNegative,
       {"blood_gas_evidence_judge", "blood_gas_conflict"}},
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

const Weighing kWeighing{positive_blood_gas_evidence_rule, select_blood_gas_exhibits,
                         count_positive_blood_gas, "positive_blood_gas_evidence", MarkPlace::end};

class BloodGasWeighing : public ::testing::TestWithParam<WeighingCase> {};

TEST_P(BloodGasWeighing, SelectsCountsAndJudges) {
  evidence_test::expect_weighing(GetParam(), kWeighing);
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BloodGasWeighing, ::testing::ValuesIn(blood_gas_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kovi
