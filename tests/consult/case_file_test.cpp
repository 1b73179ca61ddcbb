/*
 * Puts case text in the in-memory files under the name the loader reads, loads it into a fact base
 * and checks the records, their order and the error message. The fixture is new for each test, but
 * within a test the fact base keeps what it holds: a load that succeeds appends its records behind
 * those already there, and one that fails leaves it as it was. Lookups go from the front, so a
 * record added there hides the loaded ones.
 */
#include "consult/case_file.h"

#include <gtest/gtest.h>

#include <string>

#include "facts/case_record.h"
#include "facts/record_text.h"
#include "platform/memory_runtime.h"

namespace kovi {
namespace {

// A resize also cuts, so width must not be below the text's length. Here "JANE Q. SAMPLE" has 14
// characters and width 30 adds 16 blanks.
std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The example case file, line for line.
const std::string kExampleCase =
    "fact([\"case_number\",\"85-XYZ-0042\"])\n"
    "fact([\"owcp_number\",\"000-00-0000\"])\n"
    "fact([\"claimant\",\"JANE Q. SAMPLE                \"])\n"
    "fact([\"miner\",\"JOHN R. SAMPLE                \"])\n"
    "fact([\"date_claim_filed\",\"061579  \"])\n"
    "fact([\"date_of_death\",\"021077  \"])\n"
    "fact([\"years_cme_claimed\",\"27\"])\n"
    "fact([\"employer\",\"EXAMPLE COAL COMPANY          \"])\n"
    "fact([\"claimant_counsel\",\"A. B. ADVOCATE, ESQ.          \"])\n"
    "fact([\"director_counsel\",\"C. D. SOLICITOR, ESQ.\"])\n"
    "fact([\"employer_counsel\",\"E. F. DEFENDER, ESQ.\"])\n"
    "fact([\"place_of_hearing\",\"SAMPLETOWN, STATE\"])\n"
    "fact([\"date_of_hearing\",\"101584  \"])\n"
    "fact([\"judge\",\"                              \"])\n"
    "fact([\"x_ray_evidence\",\"DX-12\",\"1/1\",\"1,2     \"])\n"
    "fact([\"x_ray_evidence\",\"DX-14\",\"0/0\",\"2       \"])\n"
    "fact([\"ventilatory_evidence\",\"DX-20\",\"\",\"\",\"GOOD\",\"GOOD\",\"YES\",\"\",\"\","
    "\"YES\"])\n"
    "fact([\"blood_gas_evidence\",\"DX-22\",\"\",\"\",\"\",\"\",\"NO\"])\n";

class CaseRecordTest : public testing::Test {
 protected:
  // Replaces the case file of an earlier call but does not clear facts_, so a second load in the
  // same test adds to the first.
  bool load(const std::string& content) {
    rt_.memory_files().put(kCaseFileName, content);
    return load_case_file(rt_.files(), facts_, &error_);
  }
  MemoryRuntime rt_;
  FactBase facts_;
  std::string error_;
};

TEST_F(CaseRecordTest, LoadsTheExampleCaseFileInFileOrder) {
  ASSERT_TRUE(load(kExampleCase)) << error_;
  ASSERT_EQ(facts_.records(Kind::fact).size(), 18u);
  // The total equals the number of facts, so no line became a record of another kind. Comparing
  // the whole text next also covers the order and the blanks that end the fields.
  EXPECT_EQ(facts_.size(), 18u);
  EXPECT_EQ(format_fact_base(facts_), kExampleCase);

  EXPECT_EQ(case_value(facts_, "case_number"), "85-XYZ-0042");
  EXPECT_EQ(case_value(facts_, "claimant"), pad("JANE Q. SAMPLE", 30));
  EXPECT_EQ(case_value(facts_, "date_claim_filed"), "061579  ");
  EXPECT_EQ(case_value(facts_, "date_of_death"), "021077  ");
  EXPECT_EQ(case_value(facts_, "years_cme_claimed"), "27");
  EXPECT_EQ(case_value(facts_, "director_counsel"), "C. D. SOLICITOR, ESQ.");
  // A field of blanks is still a record, so there is a value to dereference. An absent field gives
  // nullopt instead, which must not be dereferenced.
  EXPECT_TRUE(is_blank_field(*case_value(facts_, "judge")));
  EXPECT_FALSE(is_blank_field(*case_value(facts_, "employer")));
  EXPECT_FALSE(is_blank_date(*case_value(facts_, "date_of_death")));
  // Exhibits are not two-string records, and fields are compared exactly.
  EXPECT_EQ(case_value(facts_, "x_ray_evidence"), std::nullopt);
  EXPECT_EQ(case_value(facts_, "Claimant"), std::nullopt);
  EXPECT_EQ(case_value(facts_, "cme"), std::nullopt);
}

TEST_F(CaseRecordTest, CaseValueIsTheFirstTwoStringRecordOfTheField) {
  ASSERT_TRUE(
      load("fact([\"claimant\",\"A\",\"extra\"])\n"
           "fact([\"claimant\"])\n"
           "fact([\"claimant\",\"FIRST\"])\n"
           "fact([\"claimant\",\"SECOND\"])\n"))
      << error_;
  // The records of three strings and of one are passed over, although they stand in front. Of the
  // two that fit, the nearer to the front wins.
  EXPECT_EQ(case_value(facts_, "claimant"), "FIRST");
  // A value the run records later goes to the front and is seen first.
  facts_.add_front(make_fact({"claimant", "NEWER"}));
  EXPECT_EQ(case_value(facts_, "claimant"), "NEWER");
}

TEST_F(CaseRecordTest, ThreeStringRecordIsNotAValue) {
  ASSERT_TRUE(load("fact([\"claimant\",\"JANE\",\"SAMPLE\"])\n")) << error_;
  EXPECT_EQ(case_value(facts_, "claimant"), std::nullopt);
}

TEST_F(CaseRecordTest, RecordsOfEveryKindLoadAfterThoseAlreadyThere) {
  facts_.add_end(make_nofact({"earlier"}));
  facts_.add_end(make_fact({"cme", "12"}));
  // These lines end in \r\n and a \x1a byte follows the last one, as in DOS text files. Neither
  // may end up in a record or make the load fail.
  ASSERT_TRUE(
      load("nofact([\"miner_dead\"])\r\n"
           "fact([\"cme\",\"27\"])\r\n"
           "logtext(\"cme\",\"text\")\r\n"
           "insmode\r\n\x1a"))
      << error_;
  EXPECT_TRUE(facts_.known_false({"miner_dead"}));
  EXPECT_EQ(facts_.records(Kind::nofact)[0], make_nofact({"earlier"}));
  // The 12 was there before the load and stays in front of the file's 27.
  EXPECT_EQ(case_value(facts_, "cme"), "12");
  EXPECT_EQ(facts_.first_logtext("cme"), "text");
  EXPECT_TRUE(facts_.has(Kind::insmode));
}

TEST_F(CaseRecordTest, BadLineAddsNothingAndNamesFileLineAndColumn) {
  facts_.add_end(make_fact({"before"}));
  EXPECT_FALSE(
      load("fact([\"case_number\",\"85-XYZ-0042\"])\n"
           "fact([\"claimant\",\"JANE\"])\n"
           "fact([\"miner\", JOHN\"])\n"));
  // Line and column count from 1: in the third line the J of JOHN, where a quote should open the
  // string, is character 16.
  EXPECT_EQ(error_, "blcase.kvi:3:16: expected a string in double quotes");
  // The two good lines ahead of the bad one are not kept either: only "before" remains.
  EXPECT_EQ(facts_.size(), 1u);

  // A case file read in many pieces, its bad line far beyond the first.
  std::string large;
  for (int i = 0; i < 5000; ++i) {
    large += "fact([\"x_ray_evidence\",\"DX-" + std::to_string(i) + "\",\"1/1\",\"1,2     \"])\n";
  }
  // The 5000 good lines put the bad one at 5001. Good lines follow it too, and none of them may be
  // added.
  EXPECT_FALSE(load(large + "fact([\"miner\", JOHN\"])\n" + large));
  EXPECT_EQ(error_, "blcase.kvi:5001:16: expected a string in double quotes");
  EXPECT_EQ(facts_.size(), 1u);
}

TEST_F(CaseRecordTest, MissingFileNamesTheFileAndTheReason) {
  EXPECT_FALSE(load_case_file(rt_.files(), facts_, &error_));
  EXPECT_EQ(error_, "blcase.kvi: No such file or directory");
  EXPECT_TRUE(facts_.empty());
}

TEST_F(CaseRecordTest, SavedFactFileLoadsBackAsACaseFile) {
  ASSERT_TRUE(load(kExampleCase)) << error_;
  facts_.add_front(make_fact({"cme", "27"}));
  // A tab, quotes, a line break and a backslash would upset a form of quoted strings with one
  // record to a line unless they are escaped, so this text tests both the writer and the reader.
  facts_.add_end(make_logtext("cme", "\tThe \"Miner\"\nworked \\ 27 years."));
  facts_.add_end(make_ruleexists({"rebutted"}));
  facts_.add_end(make_lineinpstate("27", 0));
  std::string error;
  ASSERT_TRUE(rt_.files().write_atomic("85-0042F.KVI", format_fact_base(facts_), &error)) << error;

  FactBase again;
  // The saved text is copied to the case file's name because the loader takes no name. It goes
  // into an empty fact base, so a record lost on the way cannot be covered by the one in facts_.
  rt_.memory_files().put(kCaseFileName, rt_.memory_files().get("85-0042F.KVI"));
  ASSERT_TRUE(load_case_file(rt_.files(), again, &error)) << error;
  EXPECT_EQ(format_fact_base(again), format_fact_base(facts_));
  EXPECT_EQ(again.first_logtext("cme"), "\tThe \"Miner\"\nworked \\ 27 years.");
}

}  // namespace
}  // namespace kovi
