// The weighing of the ventilatory studies, case by case: which valid studies
// are selected by their effort ratings, how their exhibits count, what is
// concluded and what the consultation window and the decision receive.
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

// A full study of 10 strings, recorded by its flag alone (no FEV1 or MVV).
Strings study(std::string exhibit, std::string first, std::string second, std::string valid,
              std::string positive) {
  // The positions matter: 2 and 3 hold FEV1 and MVV, 4 and 5 the two effort ratings, 6 whether the
  // study is valid, and 9 the flag. With 2 and 3 empty the flag decides, so a case can set the
  // outcome directly.
  return {"ventilatory_evidence", std::move(exhibit), "",    "",   std::move(first),
          std::move(second),      std::move(valid),   "2.2", "60", std::move(positive)};
}

// The pieces of the expected trace. A case joins them in the order the rule writes them, so a
// change of wording or order in the rule shows up here.
const std::string kEntry = ">> Evaluating ventilatory evidence.\n";
// Expected when at least one valid study is rated "GOOD" twice; the studies with lesser ratings
// are then left out, even positive ones.
const std::string kGoodTrace =
    ">> There is evidence that shows good understanding and co-operation\n"
    "   by the miner.  Thus, all other evidence is ignored.\n";
// Expected when no valid study has "GOOD" twice. Studies rated "FAIR" are then weighed too, but a
// "POOR" in either place still keeps a study out.
const std::string kOtherTrace =
    ">> There is no evidence that shows good understanding and co-operation\n"
    "   by the miner.  All other valid evidence is considered.\n";
// Expected when no study is left to weigh, either because none is marked "YES" as valid or because
// each valid one has a "POOR" rating.
const std::string kNoValid = ">> There is no valid ventilatory evidence.\n";
// Appears only where the selected studies disagree and the judge must settle it. It stands between
// two kInput pieces, as the run then takes input for the judge's question and again for the
// conflict paragraph.
const std::string kJudgedYes = answered("yes", "Is the Ventilatory evidence positive?");
const std::string kJudgedNo = answered("no", "Is the Ventilatory evidence positive?");
// Closes the trace of each case that ends negative, whatever the reason; the positive cases end
// without such a line.
const std::string kNegative = ">> Ventilatory evidence is negative\n";

// Each case gives a name, the studies, the keys typed, the counts, the conclusion, the trace and
// the names of the items put to the user. Counts hold the total first, then the positive:
// Counts{1, 0} goes with "0 out of 1". std::nullopt means there was no valid study to count, while
// Counts{0, 0} means a study passed the first test but none was listed. In both of these the keys
// are empty, since nothing is asked.
std::vector<WeighingCase> ventilatory_cases() {
  // Matching is exact: a study marked "yes" is not valid, and one rated "good" gets past the first
  // test but is not listed. Order follows the first rating, then the second: DX-11 (GOOD, FAIR)
  // comes before DX-12 (FAIR, GOOD) and DX-10 (FAIR, FAIR), although DX-10 was recorded first. A
  // study of eight or eleven strings does not count, but the eight-string one rated "GOOD" twice
  // still pushes the fair study aside.
  return {
      {"good_cooperation_pushes_positive_fair_study_aside",
       {study("DX-10", "GOOD", "GOOD", "YES", "NO"), study("DX-11", "FAIR", "FAIR", "YES", "YES")},
       kAccept,
       Counts{1, 0},
       false,
       kEntry + kGoodTrace + ">> Considering following exhibits : [\"DX-10\"]\n" +
           ">> 0 out of 1 are positive.\n" + kInput + kNegative,
       {"positive_ventilatory_evidence"}},
      {"poor_rating_is_never_weighed",
       {study("DX-10", "GOOD", "POOR", "YES", "YES"), study("DX-11", "FAIR", "GOOD", "YES", "YES")},
       kAccept,
       Counts{1, 1},
       true,
       kEntry + kOtherTrace + ">> Considering following exhibits : [\"DX-11\"]\n" +
           ">> 1 out of 1 are positive.\n" + kInput,
       {"positive_ventilatory_evidence"}},
      {"every_valid_study_rated_poor",
       {study("DX-10", "POOR", "GOOD", "YES", "YES"), study("DX-11", "FAIR", "POOR", "YES", "YES"),
        study("DX-12", "GOOD", "GOOD", "NO", "YES")},
       "",
       std::nullopt,
       false,
       kEntry + kNoValid + kNegative,
       {}},
      {"no_valid_study",
       {study("DX-10", "GOOD", "GOOD", "NO", "YES"), study("DX-11", "FAIR", "FAIR", "yes", "YES")},
       "",
       std::nullopt,
       false,
       kEntry + kNoValid + kNegative,
       {}},
      {"good_study_of_eight_strings_selects_nothing",
       {{"ventilatory_evidence", "DX-10", "3.10", "85", "GOOD", "GOOD", "YES", "2.2"},
        study("DX-11", "FAIR", "FAIR", "YES", "YES")},
       "",
       Counts{0, 0},
       false,
       kEntry + kGoodTrace + ">> Considering following exhibits : []\n" +
           ">> 0 out of 0 are positive.\n" + kNegative,
       {}},
      {"unknown_rating_passes_the_test_but_is_not_listed",
       {study("DX-10", "GOOD", "good", "YES", "YES"), study("DX-11", "POOR", "FAIR", "YES", "YES")},
       "",
       Counts{0, 0},
       false,
       kEntry + kOtherTrace + ">> Considering following exhibits : []\n" +
           ">> 0 out of 0 are positive.\n" + kNegative,
       {}},
      {"better_first_rating_listed_first",
       {study("DX-10", "FAIR", "FAIR", "YES", "YES"), study("DX-11", "GOOD", "FAIR", "YES", "YES"),
        study("DX-12", "FAIR", "GOOD", "YES", "YES")},
       kAccept,
       Counts{3, 3},
       true,
       kEntry + kOtherTrace +
           ">> Considering following exhibits : [\"DX-11\",\"DX-12\",\"DX-10\"]\n" +
           ">> 3 out of 3 are positive.\n" + kInput,
       {"positive_ventilatory_evidence"}},
      // The selected study counts by its own flag: an invalid positive study
      // under the same label does not make it positive.
      {"invalid_positive_study_does_not_count_for_the_selected_one",
       {study("DX-10", "GOOD", "GOOD", "YES", "NO"), study("DX-10", "POOR", "POOR", "NO", "YES")},
       kAccept,
       Counts{1, 0},
       false,
       kEntry + kGoodTrace + ">> Considering following exhibits : [\"DX-10\"]\n" +
           ">> 0 out of 1 are positive.\n" + kInput + kNegative,
       {"positive_ventilatory_evidence"}},
      {"study_of_eleven_strings_is_not_counted",
       {study("DX-10", "GOOD", "GOOD", "YES", "NO"),
        {"ventilatory_evidence", "DX-10", "3.10", "85", "GOOD", "GOOD", "YES", "2.2", "60", "YES",
         "extra"}},
       kAccept,
       Counts{1, 0},
       false,
       kEntry + kGoodTrace + ">> Considering following exhibits : [\"DX-10\"]\n" +
           ">> 0 out of 1 are positive.\n" + kInput + kNegative,
       {"positive_ventilatory_evidence"}},
      {"conflict_judged_yes",
       {study("DX-10", "GOOD", "GOOD", "YES", "YES"), study("DX-11", "GOOD", "GOOD", "YES", "NO")},
       judge_answers('y'),
       Counts{2, 1},
       true,
       kEntry + kGoodTrace + ">> Considering following exhibits : [\"DX-10\",\"DX-11\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedYes + kInput,
       {"ventilatory_evidence_judge", "ventilatory_conflict"}},
      {"conflict_judged_no",
       {study("DX-10", "FAIR", "GOOD", "YES", "YES"), study("DX-11", "FAIR", "FAIR", "YES", "no")},
       judge_answers('n'),
       Counts{2, 1},
       false,
       kEntry + kOtherTrace + ">> Considering following exhibits : [\"DX-10\",\"DX-11\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedNo + kInput + kNegative,
       {"ventilatory_evidence_judge", "ventilatory_conflict"}},
  };
}

// Hands over the whole rule together with its selecting and counting steps, so one case can check
// the steps as well as the conclusion.
const Weighing kWeighing{positive_ventilatory_evidence_rule, select_ventilatory_exhibits,
                         count_positive_ventilatory, "positive_ventilatory_evidence",
                         MarkPlace::end};

// Needs no members: it exists to carry the case as the test's parameter.
class VentilatoryWeighing : public ::testing::TestWithParam<WeighingCase> {};

TEST_P(VentilatoryWeighing, SelectsCountsAndJudges) {
  evidence_test::expect_weighing(GetParam(), kWeighing);
}

// The case names become test names, which must be unique and made of letters, digits and
// underscores. That is why they are not written as sentences.
INSTANTIATE_TEST_SUITE_P(Cases, VentilatoryWeighing, ::testing::ValuesIn(ventilatory_cases()),
                         [](const auto& info) { return info.param.name; });

// "All of the ventilatory reports in the record" (and "none") only when
// every full study in the record bears it out, judged as a selected study
// is (by its values when it has both, else by its flag); when the selection
// set aside studies that do not, the paragraph speaks of the reports that
// count.
TEST(VentilatoryParagraph, SpeaksOfTheRecordOnlyWhenEveryStudyBearsItOut) {
  struct Case {
    const char* name;
    std::vector<Strings> records;
    std::string opening;  // the paragraph of positive_ventilatory_evidence up to "show"
  };
  // A study that contradicts itself on purpose: its flag says positive, but its values are too
  // high to qualify. It is marked invalid, so it is set aside and matters only for the choice
  // between "in the record" and "that count".
  Strings by_values = study("DX-12", "FAIR", "FAIR", "NO", "YES");
  by_values[2] = "3.90";  // FEV1 and MVV above the row of 70 inches: not qualifying
  by_values[3] = "150";
  // Without a height the values cannot be judged and the flag "YES" would decide, which would turn
  // the result of both cases that use by_values.
  const Strings height{"miner_height", "70"};
  // The studies set aside decide the wording. With DX-10 positive, a negative DX-11 among them
  // forces "that count", while a positive one allows "in the record". With DX-10 negative it is
  // the other way round, so by_values, which does not qualify, allows "None of the ventilatory
  // reports in the record".
  const Case cases[] = {
      {"every study selected, all positive",
       {study("DX-10", "GOOD", "GOOD", "YES", "YES"), study("DX-11", "GOOD", "GOOD", "YES", "YES")},
       "\tAll of the ventilatory reports in the record show"},
      {"a negative fair study pushed aside by a good one",
       {study("DX-10", "GOOD", "GOOD", "YES", "YES"), study("DX-11", "FAIR", "FAIR", "YES", "NO")},
       "\tAll of the ventilatory reports that count show"},
      {"a negative invalid study set aside",
       {study("DX-10", "FAIR", "GOOD", "YES", "YES"), study("DX-11", "GOOD", "GOOD", "NO", "NO")},
       "\tAll of the ventilatory reports that count show"},
      {"a study set aside whose values do not qualify, whatever its flag",
       {height, study("DX-10", "GOOD", "GOOD", "YES", "YES"), by_values},
       "\tAll of the ventilatory reports that count show"},
      {"a positive poor study set aside, all positive",
       {study("DX-10", "GOOD", "FAIR", "YES", "YES"), study("DX-11", "POOR", "GOOD", "YES", "YES")},
       "\tAll of the ventilatory reports in the record show"},
      {"every study selected, none positive",
       {study("DX-10", "GOOD", "GOOD", "YES", "NO"), study("DX-11", "GOOD", "GOOD", "YES", "NO")},
       "\tNone of the ventilatory reports in the record show"},
      {"a positive fair study pushed aside, none positive",
       {study("DX-10", "GOOD", "GOOD", "YES", "NO"), study("DX-11", "FAIR", "FAIR", "YES", "YES")},
       "\tNone of the ventilatory reports that count show"},
      {"a study set aside whose values do not qualify, none positive",
       {height, study("DX-10", "GOOD", "GOOD", "YES", "NO"), by_values},
       "\tNone of the ventilatory reports in the record show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // kAccept is enough for these cases because the selected studies agree in each of them, so no
    // question goes to the judge first.
    const evidence_test::WeighingRun run =
        evidence_test::run_weighing(c.records, kAccept, positive_ventilatory_evidence_rule);
    // The attached paragraph is read back from the facts the run left behind, under the name of
    // the finding.
    const std::optional<std::string> text =
        run.facts.first_logtext("positive_ventilatory_evidence");
    // Ends the test if no paragraph was attached, since the next line dereferences the text.
    ASSERT_TRUE(text.has_value());
    // Only the opening is compared, as the choice between the record and the reports that count is
    // made there.
    EXPECT_TRUE(text->starts_with(c.opening)) << *text;
  }
}

}  // namespace
}  // namespace kovi
