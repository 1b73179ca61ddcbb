// The law the program applies, on the real program in batch mode: an
// example's case file changed where a rule of the regulation turns, run with
// keys on standard input, and what the consultation then says and decides.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

// The example's case file with some of its lines replaced (whole lines, as
// the file writes them) and others added at the end.
void write_case(const Scratch& scratch, const std::string& example,
                const std::vector<std::pair<std::string, std::string>>& replaced,
                const std::vector<std::string>& added = {}) {
  std::string text = read_file(example_dir(example) / "blcase.kvi");
  for (const auto& [line, by] : replaced) {
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    text.replace(at, line.size(), by);
  }
  for (const std::string& line : added) text += line + "\n";
  write_file(scratch.dir / "blcase.kvi", text);
}

// A reading counts only by its classification: readings that do not begin
// with the digit 0 but are no positive classification do not invoke the
// presumption, and the trace names each with the reason.
TEST(XRayClassificationTest, ReadingsThatAreNoPositiveClassificationDoNotInvoke) {
  Scratch scratch;
  write_case(scratch, "typical-road",
             {{R"(["x_ray_evidence","DX-12","1/1","1,2     "])",
               R"(["x_ray_evidence","DX-12","NEGATIVE","1,2     "])"},
              {R"(["x_ray_evidence","DX-13","2/1","1,2     "])",
               R"(["x_ray_evidence","DX-13","o/1","1,2     "])"}});
  const Outcome run = run_kovi(scratch, "\r" + std::string(kb::f10));
  EXPECT_NE(run.out.find(">> DX-12: NEGATIVE is no classification; not positive\n"
                         ">> DX-13: o/1 is category 0; not positive\n"
                         ">> Considering following exhibits : [\"DX-12\",\"DX-13\"]\n"
                         ">> 0 out of 2 are positive.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(">> X-ray evidence is negative\n"), std::string::npos);
  EXPECT_EQ(run.out.find("sufficient X-ray evidence"), std::string::npos);
}

const std::string kSurvivorX5 = R"(["x_ray_evidence","DX-5","1/0","1       "])";
const std::string kSurvivorX6 = R"(["x_ray_evidence","DX-6","0/1","2       "])";
const std::string kDiedIn1977 = R"(["date_of_death","021077  "])";
const std::string kClaimant = R"(["claimant","EDNA M. HOLLOWAY              "])";
const std::string kMinerClaims = R"(["claimant","RAYMOND J. HOLLOWAY           "])";

// The 25-year presumption of Sec. 727.204 is the survivors': the deceased
// miner's own claim goes by Sec. 727.203 as any claim.
TEST(ClaimKindTest, TheDeceasedMinersOwnClaimTakesNoSurvivorsPresumption) {
  Scratch scratch;
  write_case(scratch, "survivor-204", {{kClaimant, kMinerClaims}});
  const Outcome run = run_kovi(scratch, "\r");
  EXPECT_NE(run.out.find(">> miner is dead\n"
                         ">> the claimant is the miner: the claim is his own, not a survivor's\n"
                         ">> The Claimant has claimed 27 years of CME\n"
                         ">> miner had 10 or more years of CME\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("727.204"), std::string::npos);
  EXPECT_EQ(run.out.find("March 1, 1978"), std::string::npos);
}

// "X-ray, biopsy, or autopsy": a deceased miner is asked of the biopsies
// first, then of the autopsy.
TEST(ClaimKindTest, ADeceasedMinerIsAskedOfBiopsyThenAutopsy) {
  Scratch scratch;
  write_case(scratch, "survivor-204",
             {{kClaimant, kMinerClaims},
              {"fact(" + kSurvivorX5 + ")\n", ""},
              {"fact(" + kSurvivorX6 + ")\n", ""}});
  const std::string f10(kb::f10);
  const Outcome run = run_kovi(scratch, "\rn" + f10 + "n" + f10);
  EXPECT_NE(run.out.find("** You answered no to the question:\n"
                         "   Is there sufficient positive biopsy evidence ?\n"
                         ">> Your input will be included in the Decision.\n"
                         "** You answered no to the question:\n"
                         "   Is there sufficient positive autopsy evidence ?\n"),
            std::string::npos)
      << run.out;
}

// In a survivor's claim the presumption presumes that the miner was totally
// disabled by pneumoconiosis and that his death was due to it: that he was
// able to do his usual work at death, (b)(2), rebuts neither alone, and
// benefits are awarded.
TEST(ClaimKindTest, ASurvivorsClaimIsNotRebuttedByAbilityToWorkAlone) {
  Scratch scratch;
  write_case(scratch, "survivor-204",
             {{kDiedIn1977, R"(["date_of_death","090179  "])"},
              {kSurvivorX6, R"(["x_ray_evidence","DX-6","1/1","2       "])"}});
  const std::string f10(kb::f10);
  const Outcome run =
      run_kovi(scratch, "\r" + f10 + std::string(kb::enter) + f10 + f10 + "1" + f10);
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(">> in a survivor's claim, being able to do usual CME at death alone "
                         "does not rebut\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Please enter the number of dependents"), std::string::npos);
  const std::string decision = scratch.file("86-0417D.KVI");
  EXPECT_NE(decision.find("AWARDING BENEFITS"), std::string::npos);
  // The (b)(2) paragraph goes on to say that it does not rebut alone.
  EXPECT_NE(decision.find("necessary.  However, in a survivor's claim"), std::string::npos)
      << decision;
}

// Benefits are paid from the month Sec. 725.503 gives: for a survivor of a
// miner who died in 1972, January 1974; the reasons name the rule.
TEST(BenefitsMonthTest, TheOrderNamesTheMonthAndTheReasonsTheRule) {
  Scratch scratch;
  write_case(scratch, "survivor-204", {{kDiedIn1977, R"(["date_of_death","021072  "])"}});
  const Outcome run = run_kovi(scratch, read_file(example_dir("survivor-204") / "answers.keys"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(scratch.file("86-0417D.KVI").find("commencing with the Month of January, 1974."),
            std::string::npos)
      << scratch.file("86-0417D.KVI");
  EXPECT_NE(scratch.file("86-0417R.KVI")
                .find("Paid from: January 1974, the first month for which benefits under Part C"),
            std::string::npos);
}

// Sec. 410.490 only where it still applies: under 10 years the claim is
// considered under it without a question of the circuit (Sebben), and a
// claim denied under Part 727 goes on to Part 410, subpart D.
TEST(Part410Test, FewerThanTenYearsAreConsideredUnderSection410490ThenSubpartD) {
  Scratch scratch;
  write_case(scratch, "typical-road",
             {{R"(["years_cme_claimed","12"])", R"(["years_cme_claimed","9"])"}});
  const std::string f10(kb::f10);
  const Outcome run = run_kovi(scratch, "\r" + f10 + f10 + "nn" + f10 + f10);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("Does circuit require"), std::string::npos);
  EXPECT_NE(run.out.find("** You answered no to the question:\n"
                         "   Is the claimant eligible for benefits?\n"
                         "** You answered no to the question:\n"
                         "   Is the claimant entitled under Part 410, subpart D?\n"),
            std::string::npos)
      << run.out;
  const std::string decision = scratch.file("86-123D.KVI");
  EXPECT_NE(decision.find("DENIAL OF BENEFITS"), std::string::npos);
  EXPECT_NE(decision.find("Sebben"), std::string::npos) << decision;
  EXPECT_NE(decision.find("has not established entitlement"), std::string::npos);
}

// Ventilatory and blood gas studies qualify by their values: a study of
// FEV1 3.90 and MVV 150 flagged YES does not invoke the presumption for a
// miner of 70 inches, and the trace says why.
TEST(StudyValuesTest, AStudyQualifiesByItsValuesNotItsFlag) {
  Scratch scratch;
  write_case(scratch, "typical-road",
             {{R"(["x_ray_evidence","DX-12","1/1","1,2     "])",
               R"(["x_ray_evidence","DX-12","0/0","1,2     "])"},
              {R"(["x_ray_evidence","DX-13","2/1","1,2     "])",
               R"(["x_ray_evidence","DX-13","0/1","1,2     "])"},
              {R"(["ventilatory_evidence","DX-20","","","GOOD","GOOD","YES","","","NO"])",
               R"(["ventilatory_evidence","DX-20","3.90","150","GOOD","GOOD","YES","","","YES"])"},
              {R"(["blood_gas_evidence","DX-22","","","","","NO"])",
               R"(["blood_gas_evidence","DX-22","55","40","","","NO"])"}},
             {R"(fact(["miner_height","70"]))"});
  const std::string f10(kb::f10);
  const Outcome run = run_kovi(scratch, "\r" + f10 + "n" + f10 + f10 + f10);
  EXPECT_NE(run.out.find(">> DX-20: FEV1 3.9 and MVV 150 are not both at or below 2.5 and 100, "
                         "the row for 70 inches; the values decide, not the flag YES\n"
                         ">> Considering following exhibits : [\"DX-20\"]\n"
                         ">> 0 out of 1 are positive.\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(">> DX-22: pO2 55 is equal to or less than 60, the value for pCO2 40; "
                         "the values decide, not the flag NO\n"
                         ">> Considering following exhibits : [\"DX-22\"]\n"
                         ">> 1 out of 1 are positive.\n"),
            std::string::npos)
      << run.out;
}

// The typical road with negative X-rays and its ventilatory study giving
// values (FEV1 2.40, MVV 90, flag NO) but no height: the judge is asked the
// height. At 70 inches the values meet the row (2.5 and 100) and decide.
void write_height_case(const Scratch& scratch) {
  write_case(scratch, "typical-road",
             {{R"(["x_ray_evidence","DX-12","1/1","1,2     "])",
               R"(["x_ray_evidence","DX-12","0/0","1,2     "])"},
              {R"(["x_ray_evidence","DX-13","2/1","1,2     "])",
               R"(["x_ray_evidence","DX-13","0/1","1,2     "])"},
              {R"(["ventilatory_evidence","DX-20","","","GOOD","GOOD","YES","","","NO"])",
               R"(["ventilatory_evidence","DX-20","2.40","90","GOOD","GOOD","YES","","","NO"])"}});
}

constexpr std::string_view kHeightAsked =
    ">> The case file gives no height of the miner: the ventilatory table needs it\n";

// Answered at once, or after a text that is no height (asked again with the
// reason): recorded as the case field, and the values decide; left with
// Esc: the flag decides, and the reasons flag the height as unanswered.
TEST(StudyValuesTest, TheHeightIsAskedWhenAStudyHasValuesAndTheCaseFileNone) {
  const std::string f10(kb::f10);
  struct Case {
    std::string height_keys;
    std::string keys_after;  // the road the answer takes
    std::vector<std::string> out;
    std::vector<std::string> reasons;
    bool recorded;
  };
  const std::string kAward = f10 + f10 + f10 + "2" + f10;
  const std::string kReason = "No height: whole inches from 40 to 96, please\n";
  const std::string kAnswered =
      std::string(kHeightAsked) +
      ">> The miner's height: 70 inches\n"
      ">> DX-20: FEV1 2.4 and MVV 90 are equal to or less than 2.5 and 100, the row for 70 "
      "inches; the values decide, not the flag NO\n";
  const std::vector<Case> cases = {
      {"70\r", kAward, {kAnswered}, {"3. The miner's height in inches: 70 inches."}, true},
      {"7o\r97\r70\r",
       kAward,
       {std::string(kHeightAsked) + kReason + kReason + ">> The miner's height: 70 inches\n"},
       {"3. The miner's height in inches: 70 inches."},
       true},
      {std::string(kb::esc),
       f10 + f10 + "n" + f10 + "n" + f10 + f10,
       {std::string(kHeightAsked) +
        ">> The miner's height is left unknown: the ventilatory flags decide\n"
        ">> DX-20: the miner's height is not known; the flag NO decides\n"},
       {"3. The miner's height in inches: left unanswered (Esc).",
        "! The miner's height in inches was left with Esc: the ventilatory studies are"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height_keys);
    Scratch scratch;
    write_height_case(scratch);
    const Outcome run = run_kovi(scratch, "\r" + f10 + "n" + f10 + c.height_keys + c.keys_after);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& text : c.out) EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
    const std::string reasons = scratch.file("86-123R.KVI");
    for (const std::string& text : c.reasons) {
      EXPECT_NE(reasons.find(text), std::string::npos) << reasons;
    }
    const std::string fact_file = scratch.file("86-123F.KVI");
    EXPECT_EQ(fact_file.find(R"(fact(["miner_height_found","70"]))") != std::string::npos,
              c.recorded)
        << fact_file;
    EXPECT_NE(scratch.file("86-123D.KVI").find(c.recorded ? "AWARDING" : "DENIAL"),
              std::string::npos);
  }
}

// The fact file of a run that answered the height, and of one whose case
// file gave it, taken up: the height is not asked and the files are the
// same, byte for byte (the answer is listed as an answer, the case field
// is not).
TEST(StudyValuesTest, TheHeightIsNotAskedAgainWhenTheCaseIsTakenUp) {
  const std::string f10(kb::f10);
  for (const bool case_file_gives_it : {false, true}) {
    SCOPED_TRACE(case_file_gives_it ? "the case file's height" : "the judge's answer");
    Scratch first;
    write_height_case(first);
    if (case_file_gives_it) {
      write_file(first.dir / "blcase.kvi",
                 first.file("blcase.kvi") + "fact([\"miner_height\",\"70\"])\n");
    }
    const std::string height_keys = case_file_gives_it ? "" : "70\r";
    ASSERT_EQ(
        run_kovi(first, "\r" + f10 + "n" + f10 + height_keys + f10 + f10 + f10 + "2" + f10).status,
        0);
    EXPECT_EQ(first.file("86-123R.KVI").find("3. The miner's height in inches: 70 inches.") !=
                  std::string::npos,
              !case_file_gives_it);
    Scratch again;
    write_file(again.dir / "blcase.kvi", first.file("86-123F.KVI"));
    const Outcome run = run_kovi(again, f10);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("height"), std::string::npos) << run.out;
    for (const char* name : {"86-123D.KVI", "86-123F.KVI", "86-123R.KVI", "SUGGESTN.KVI"}) {
      EXPECT_EQ(again.file(name), first.file(name)) << name;
    }
  }
}

// The ventilatory paragraph says "in the record" only when every study in
// the record bears it out: a negative fair study pushed aside by a good one
// makes it speak of the reports that count. The X-ray readings are
// negative, so that the studies invoke the presumption.
TEST(StudyParagraphTest, TheVentilatoryParagraphSpeaksOfTheRecordOnlyWhenEveryStudyBearsItOut) {
  struct Case {
    const char* name;
    std::vector<std::string> added;
    std::string opening;
  };
  const Case cases[] = {
      {"the one study of the record", {}, "\tAll of the ventilatory reports in the record show"},
      {"a negative fair study set aside",
       {R"(fact(["ventilatory_evidence","DX-21","","","FAIR","FAIR","YES","","","NO"]))"},
       "\tAll of the ventilatory reports that count show"},
  };
  const std::string f10(kb::f10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    write_case(scratch, "typical-road",
               {{R"(["x_ray_evidence","DX-12","1/1","1,2     "])",
                 R"(["x_ray_evidence","DX-12","0/0","1,2     "])"},
                {R"(["x_ray_evidence","DX-13","2/1","1,2     "])",
                 R"(["x_ray_evidence","DX-13","0/1","1,2     "])"},
                {R"(["ventilatory_evidence","DX-20","","","GOOD","GOOD","YES","","","NO"])",
                 R"(["ventilatory_evidence","DX-20","","","GOOD","GOOD","YES","","","YES"])"}},
               c.added);
    // The years, the X-ray paragraph, no biopsy and its paragraph, the
    // ventilatory paragraph, no rebuttal and its paragraph, two dependents.
    const Outcome run = run_kovi(scratch, "\r" + f10 + "n" + f10 + f10 + f10 + f10 + "2" + f10);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string decision = scratch.file("86-123D.KVI");
    EXPECT_NE(decision.find("AWARDING BENEFITS"), std::string::npos);
    EXPECT_NE(decision.find(c.opening), std::string::npos) << decision;
  }
}

}  // namespace
}  // namespace kovi::e2e
