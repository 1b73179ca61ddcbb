// The weighing of the X-ray readings, case by case: which readings are
// selected, how their exhibits count, what is concluded and what the
// consultation window and the decision paragraphs receive.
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

// Builds a record of the four strings that the selection requires. The qualification is passed
// with its padding to eight characters, "1       " for board certified, "2       " for B reader
// and "1,2     " for both; a shorter "1,2" is treated as no qualification.
Strings reading(std::string exhibit, std::string reading, std::string qualification) {
  return {"x_ray_evidence", std::move(exhibit), std::move(reading), std::move(qualification)};
}

// The transcript is compared whole, so blanks and line ends in these pieces matter. A case strings
// them together in the order the rule writes them: entry, tier, notes on odd readings, exhibits,
// count, window text, any answer and, last, the negative conclusion.
const std::string kEntry = ">> Evaluating the X-ray evidence.\n";
// Expected as soon as one reading carries both qualifications; readings by board readers or B
// readers alone are then set aside too.
const std::string kBothTrace =
    ">> Evidence by Board Certified Radiologists and Certified B Readers exists.\n"
    "   All other evidence is ignored.\n";
// Expected when no reading has both qualifications but at least one is by a board reader. B
// readings are then weighed along with the board readings, though none need be present, as in
// negative_board_readings_outweigh_unqualified_positives.
const std::string kEitherTrace =
    ">> There is no evidence by physicians qualified as both Board Certified Radiologist and "
    "Certified B Reader.\n"
    "   However, there is evidence by physicians qualified as either Board Certified Radiologist "
    "or Certified B Reader.\n"
    "   Thus, all other evidence is ignored.\n";
// Expected when the best readings are by B readers and there is no board reading at all.
const std::string kBReaderTrace =
    ">> There is no evidence by physicians qualified as Board Certified Radiologist or both Board "
    "Certified Radiologist and Certified B Reader.\n"
    "   However, there is evidence by physicians qualified as Certified B Reader.\n"
    "   Thus, all other evidence is ignored.\n";
// Nothing is set aside in this tier, so the rule writes no selection paragraph, and the case
// expects only the paragraph of the finding.
const std::string kNeitherTrace =
    ">> The only evidence is by physicians qualified as neither Board Certified Radiologist nor "
    "Certified B Reader.\n";
// The question is put only when the selected readings conflict, that is when some but not all of
// them are positive.
const std::string kJudgedYes = answered("yes", "Is the X-ray evidence positive?");
const std::string kJudgedNo = answered("no", "Is the X-ray evidence positive?");
// Written whenever the finding is not established, whether by a unanimous negative, the judge's no
// or the lack of any reading. A positive outcome has no such line, so its trace ends with the
// window text.
const std::string kNegative = ">> X-ray evidence is negative\n";

// These lines are turned into one text by paragraph_text and compared with the stored
// x_ray_selection paragraph, so the leading tab and the double blanks between sentences belong to
// the expectation.
const Strings kBothParagraph = {
    "\tX-ray evidence by Board Certified Radiologists and Certified B readers",
    "exists.  All other evidence is ignored."};
const Strings kEitherParagraph = {
    "\tThere is no X-ray evidence by physicians qualified as both Board",
    "Certified Radiologist and Certified B Reader.  However, there is evidence",
    "by physicians qualified as either Board Certified Radiologist or Certified",
    "B Reader.  Thus, all other evidence is ignored."};
const Strings kBReaderParagraph = {
    "\tThere is no X-ray evidence by physicians qualified as Board Certified",
    "Radiologist or both Board Certified Radiologist and Certified B Reader.",
    "However, there is evidence by physicians qualified as Certified B Reader.  Thus, all other",
    "evidence is ignored."};

// The columns of a case depend on each other. A unanimous selection needs one kAccept, for
// positive_x_ray_evidence; a conflict needs the keys of judge_answers, for x_ray_conflict, the
// answer and x_ray_evidence_judge. The selection paragraph takes no key. A key too many or too few
// fails the case. Without any usable reading no key is read and no paragraph is left.
std::vector<WeighingCase> x_ray_cases() {
  // In best_readers_only, DX-2 alone has both qualifications, so the count is 1 of 1 although DX-3
  // is negative. In negative_board_readings_outweigh_unqualified_positives the unqualified 2/2 and
  // 3/3 are set aside and the five-string record is passed over, which leaves 0/0 and 0/1: 0 of 2.
  // Counts holds the total first and the positives second.
  return {
      {"best_readers_only",
       {reading("DX-1", "1/1", "2       "), reading("DX-2", "2/1", "1,2     "),
        reading("DX-3", "0/0", "2       ")},
       kAccept,
       Counts{1, 1},
       true,
       kEntry + kBothTrace + ">> Considering following exhibits : [\"DX-2\"]\n" +
           ">> 1 out of 1 are positive.\n" + kInput,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kBothParagraph},
      {"conflict_judged_yes",
       {reading("DX-1", "1/0", "1,2     "), reading("EX-4", "0/1", "1,2     ")},
       judge_answers('y'),
       Counts{2, 1},
       true,
       kEntry + kBothTrace + ">> Considering following exhibits : [\"DX-1\",\"EX-4\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedYes + kInput,
       {"x_ray_evidence_judge", "x_ray_conflict", "x_ray_selection"},
       kBothParagraph},
      {"conflict_judged_no",
       {reading("DX-1", "1/0", "1,2     "), reading("EX-4", "0/1", "1,2     ")},
       judge_answers('n'),
       Counts{2, 1},
       false,
       kEntry + kBothTrace + ">> Considering following exhibits : [\"DX-1\",\"EX-4\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedNo + kInput + kNegative,
       {"x_ray_evidence_judge", "x_ray_conflict", "x_ray_selection"},
       kBothParagraph},
      {"negative_board_readings_outweigh_unqualified_positives",
       {reading("CX-1", "2/2", "        "),
        reading("DX-1", "0/0", "1       "),
        {"x_ray_evidence", "DX-1", "1/1", "1       ", "extra"},
        reading("CX-2", "3/3", "        "),
        reading("DX-2", "0/1", "1       ")},
       kAccept,
       Counts{2, 0},
       false,
       kEntry + kEitherTrace + ">> Considering following exhibits : [\"DX-1\",\"DX-2\"]\n" +
           ">> 0 out of 2 are positive.\n" + kInput + kNegative,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kEitherParagraph},
      {"board_readings_listed_before_b_readings",
       {reading("DX-1", "1/1", "2       "), reading("DX-2", "1/2", "1       "),
        reading("DX-3", "2/2", "3       ")},
       kAccept,
       Counts{2, 2},
       true,
       kEntry + kEitherTrace + ">> Considering following exhibits : [\"DX-2\",\"DX-1\"]\n" +
           ">> 2 out of 2 are positive.\n" + kInput,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kEitherParagraph},
      {"b_readers_when_no_board_reader",
       {reading("DX-1", "0/1", "        "), reading("DX-2", "1/1", "2       "),
        reading("DX-3", "1/0", "1,2"), reading("DX-4", "2/1", "2       ")},
       kAccept,
       Counts{2, 2},
       true,
       kEntry + kBReaderTrace + ">> Considering following exhibits : [\"DX-2\",\"DX-4\"]\n" +
           ">> 2 out of 2 are positive.\n" + kInput,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kBReaderParagraph},
      {"neither_qualification_weighs_every_reading",
       {reading("DX-1", "1/1", "1,2"), reading("DX-2", "2/2", "        "),
        reading("DX-3", "1/0", "B reader")},
       kAccept,
       Counts{3, 3},
       true,
       kEntry + kNeitherTrace +
           ">> Considering following exhibits : [\"DX-1\",\"DX-2\",\"DX-3\"]\n" +
           ">> 3 out of 3 are positive.\n" + kInput,
       {"positive_x_ray_evidence"},
       std::nullopt},
      // One film read twice by the best-qualified readers, once negative and
      // once positive: each reading counts by itself, so they conflict.
      {"each_reading_of_one_exhibit_counts_by_itself",
       {reading("DX-7", "0/0", "1,2     "), reading("DX-7", "1/1", "1,2     ")},
       judge_answers('y'),
       Counts{2, 1},
       true,
       kEntry + kBothTrace + ">> Considering following exhibits : [\"DX-7\",\"DX-7\"]\n" +
           ">> 1 out of 2 are positive.\n" + kInput + kJudgedYes + kInput,
       {"x_ray_evidence_judge", "x_ray_conflict", "x_ray_selection"},
       kBothParagraph},
      // A negative qualified reading stays negative although an unqualified
      // reader read the same film as positive: the rest is ignored.
      {"unselected_positive_reading_does_not_count",
       {reading("DX-5", "0/0", "1,2     "), reading("DX-5", "1/0", "        ")},
       kAccept,
       Counts{1, 0},
       false,
       kEntry + kBothTrace + ">> Considering following exhibits : [\"DX-5\"]\n" +
           ">> 0 out of 1 are positive.\n" + kInput + kNegative,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kBothParagraph},
      // Only a classification makes a reading positive (Sec. 410.428(a)(1)):
      // a blank or empty reading is none, and each is named with the reason.
      {"blank_and_empty_readings_are_no_classification",
       {reading("DX-1", " ", "1,2     "), reading("DX-2", "", "1,2     ")},
       kAccept,
       Counts{2, 0},
       false,
       kEntry + kBothTrace + ">> DX-1:   is no classification; not positive\n" +
           ">> DX-2: an empty reading is no classification; not positive\n" +
           ">> Considering following exhibits : [\"DX-1\",\"DX-2\"]\n" +
           ">> 0 out of 2 are positive.\n" + kInput + kNegative,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kBothParagraph},
      {"category_0_spelled_with_o_z_and_words_do_not_invoke",
       {reading("DX-1", "o/1", "1,2     "), reading("DX-2", "NEGATIVE", "1,2     "),
        reading("DX-3", "Z", "1,2     "), reading("DX-4", "0/0", "1,2     ")},
       kAccept,
       Counts{4, 0},
       false,
       kEntry + kBothTrace + ">> DX-1: o/1 is category 0; not positive\n" +
           ">> DX-2: NEGATIVE is no classification; not positive\n" +
           ">> DX-3: Z is the suspect category, not reclassified as 1; not positive\n" +
           ">> Considering following exhibits : [\"DX-1\",\"DX-2\",\"DX-3\",\"DX-4\"]\n" +
           ">> 0 out of 4 are positive.\n" + kInput + kNegative,
       {"positive_x_ray_evidence", "x_ray_selection"},
       kBothParagraph},
      {"no_reading_of_four_strings",
       {{"x_ray_evidence", "DX-1", "1/1", "1,2     ", "extra"},
        {"x_ray_evidence", "DX-2", "1/1"},
        {"blood_gas_evidence", "DX-3", "", "", "", "", "YES"}},
       "",
       std::nullopt,
       false,
       kEntry + ">> There is no X-ray evidence at all.\n" + kNegative,
       {},
       std::nullopt},
  };
}

// The rule is run as a whole, while the select and count functions are run again on fresh facts to
// check the numbers alone. The finding and the front position describe the mark expected when the
// rule fails: it stands before the earlier mark, and is absent when the finding is established.
const Weighing kWeighing{positive_x_ray_evidence_rule, select_x_ray_exhibits, count_positive_x_rays,
                         "positive_x_ray_evidence",    MarkPlace::front,      "x_ray_selection"};

class XRayWeighing : public ::testing::TestWithParam<WeighingCase> {};

TEST_P(XRayWeighing, SelectsCountsAndJudges) {
  evidence_test::expect_weighing(GetParam(), kWeighing);
}

// The name of a case becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, XRayWeighing, ::testing::ValuesIn(x_ray_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(XRayReading, IsPositiveOnlyByItsClassification) {
  struct Case {
    std::string_view reading;
    bool positive;
    // Empty both for a positive reading and for a plainly written category 0 such as 0/1, which
    // needs no explanation. It therefore cannot be used to tell whether a reading is positive.
    std::optional<std::string> because;
  };
  // A letter such as A makes a reading positive even beside 0/1. Blanks around the words do not
  // affect the judgement but are quoted as they stand, so " o/0 " gives two blanks before "is"; a
  // blank inside, as in "1/ 0", breaks the category. The empty reading has its own wording, since
  // quoting it would show nothing. The byte \xc3 is negative where char is signed, so it also
  // tries a character outside the ASCII range.
  const std::vector<Case> cases = {
      {"1", true, std::nullopt},
      {"1/0", true, std::nullopt},
      {"2/1", true, std::nullopt},
      {"3/+", true, std::nullopt},
      {"1/1 q/t", true, std::nullopt},
      {"A", true, std::nullopt},
      {"2/1 B", true, std::nullopt},
      {"0/1 A", true, std::nullopt},
      {"0/-", false, std::nullopt},
      {"0/0", false, std::nullopt},
      {"0/1", false, std::nullopt},
      {"o/1", false, "o/1 is category 0"},
      {"O/0", false, "O/0 is category 0"},
      {"Z", false, "Z is the suspect category, not reclassified as 1"},
      {"NEGATIVE", false, "NEGATIVE is no classification"},
      {"UR", false, "UR is no classification"},
      {"q", false, "q is no classification"},
      {"4/4", false, "4/4 is no classification"},
      {"1/1/1", false, "1/1/1 is no classification"},
      // Three characters with a slash that are no category: a sign or a
      // letter where the major category stands, a minor one out of range.
      {"-/1", false, "-/1 is no classification"},
      {"+/0", false, "+/0 is no classification"},
      {"A/1", false, "A/1 is no classification"},
      {"1/4", false, "1/4 is no classification"},
      {"o/+", false, "o/+ is category 0"},
      {"3/-", true, std::nullopt},
      {"\xc3/1", false, "\xc3/1 is no classification"},
      {"", false, "an empty reading is no classification"},
      // Blanks around and between the words.
      {"  1/0", true, std::nullopt},
      {"1/0   ", true, std::nullopt},
      {"0/0  A ", true, std::nullopt},
      {" 0/0   q/t", false, std::nullopt},
      {" o/0 ", false, " o/0  is category 0"},
      {"  Z", false, "  Z is the suspect category, not reclassified as 1"},
      {"1/ 0", false, "1/ 0 is no classification"},
      {" /1", false, " /1 is no classification"},
      {"   ", false, "    is no classification"},
  };
  for (const Case& c : cases) {
    // Both functions are asked about the same string so that they cannot drift apart: a reading
    // judged positive must give no reason against it.
    EXPECT_EQ(positive_reading(c.reading), c.positive) << c.reading;
    EXPECT_EQ(reading_not_positive_because(c.reading), c.because) << c.reading;
  }
}

// "All of the X-ray reports in the record" (and "none") only when every
// reading in the record bears it out; when the selection set aside readings
// that do not, the paragraph speaks of the reports that count.
TEST(XRayParagraph, SpeaksOfTheRecordOnlyWhenEveryReadingBearsItOut) {
  struct Case {
    const char* name;
    std::vector<Strings> records;
    // Only the start of the paragraph is fixed; what follows "positive" may change without
    // touching these cases.
    std::string opening;  // the paragraph of positive_x_ray_evidence up to "positive"
  };
  // The selections here are unanimous, so no judge is needed and the wording depends on the
  // readings set aside. In the rebuttal case DX-30 and DX-31 are selected and positive, but the
  // unqualified 0/0 of DX-32 disagrees, so "in the record" would be untrue. In the next case the
  // reading set aside is 2/2 and agrees, so the wider wording stands.
  const Case cases[] = {
      {"every reading selected, all positive",
       {reading("DX-12", "1/1", "1,2     "), reading("DX-13", "2/1", "1,2     ")},
       "\tAll of the X-ray reports in the record are positive"},
      {"a negative reading set aside (rebuttal-410)",
       {reading("DX-30", "1/2", "1       "), reading("DX-31", "2/2", "2       "),
        reading("DX-32", "0/0", "        ")},
       "\tAll of the X-ray reports that count are positive"},
      {"a positive reading set aside, all positive",
       {reading("DX-1", "1/1", "1,2     "), reading("DX-2", "2/2", "        ")},
       "\tAll of the X-ray reports in the record are positive"},
      {"every reading selected, none positive",
       {reading("DX-1", "0/0", "1,2     "), reading("DX-2", "0/1", "1,2     ")},
       "\tNone of the X-ray reports in the record are positive"},
      {"a positive reading set aside, none positive",
       {reading("DX-5", "0/0", "1,2     "), reading("DX-5", "1/0", "        ")},
       "\tNone of the X-ray reports that count are positive"},
      {"a negative reading set aside, none positive",
       {reading("DX-5", "0/0", "1,2     "), reading("DX-6", "0/1", "        ")},
       "\tNone of the X-ray reports in the record are positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One accepted paragraph is enough for a unanimous selection. The run keeps its own facts, so
    // the paragraph can be read after the in-memory run time is gone.
    const evidence_test::WeighingRun run =
        evidence_test::run_weighing(c.records, kAccept, positive_x_ray_evidence_rule);
    const std::optional<std::string> text = run.facts.first_logtext("positive_x_ray_evidence");
    // Stops the test before the text is dereferenced; the paragraph would be absent if the rule
    // had taken the path of a conflict or found no reading.
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->starts_with(c.opening)) << *text;
  }
}

}  // namespace
}  // namespace kovi
