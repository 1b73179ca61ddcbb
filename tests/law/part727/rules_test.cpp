/*
 * Drives the rules one finding at a time in a scripted consultation and checks what a run leaves:
 * the returned truth, the records in the fact base, the transcript and the menus opened. A test
 * loads the case facts and queues the keys before it calls the rules, which use both as they go.
 * Keys are used up in the order the questions come, so a key list also pins that order, and a key
 * left over shows that a dialogue did not open. A run leaves facts and marks behind, so a second
 * scenario gets a Consultation of its own.
 */
#include "law/rules.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "consult/establish.h"
#include "law/claim_kind.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::kind_text;

// Follows a decision text once it has been accepted, which these scripts do with F10.
constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";
// This block and the next two are what a weighing writes when the record holds no exhibit of its
// type. It then comes out negative by itself and takes no key.
constexpr std::string_view kNoXRays =
    ">> Evaluating the X-ray evidence.\n"
    ">> There is no X-ray evidence at all.\n"
    ">> X-ray evidence is negative\n";
constexpr std::string_view kNoVentilatory =
    ">> Evaluating ventilatory evidence.\n"
    ">> There is no valid ventilatory evidence.\n"
    ">> Ventilatory evidence is negative\n";
constexpr std::string_view kNoBloodGas =
    ">> Evaluating blood gas evidence.\n"
    ">> There is no valid blood gas evidence.\n"
    ">> Blood gas evidence is negative\n";
constexpr std::string_view kNotInvoked =
    ">> Based on the evidence available, the interim presumption can not be invoked.\n";

// Builds the transcript's echo of an answer; the line break and the three blanks before the
// question are part of the expected text.
std::string answered(std::string_view answer, std::string_view question) {
  return "** You answered " + std::string(answer) + " to the question:\n   " +
         std::string(question) + "\n";
}

// The titles of the question menus opened, in order.
std::vector<std::string> questions_put(const testing::RecordingRuntime& rt) {
  // Text windows are listed under 5 instead, so they do not mix with the questions.
  return rt.titles(81);
}

TEST(ApplyRules, OnlyOneElementFindingsWithRulesAreHandled) {
  Consultation c;
  c.case_facts({{"date_of_death", "021077  "}});
  // Four ways not to be handled: a second element, no element at all, a name that has a question
  // but no rule, and a capital letter. False then means "no rule applied", and the fact base and
  // transcript must stay as they were, whereas a rule that is tried and fails can leave a nofact
  // and a mark.
  EXPECT_FALSE(apply_rules(c.ctx, {"miner_dead", "x"}));
  EXPECT_FALSE(apply_rules(c.ctx, {}));
  EXPECT_FALSE(apply_rules(c.ctx, {"years_25_prior_to_6_30_71"}));
  EXPECT_FALSE(apply_rules(c.ctx, {"Miner_dead"}));
  EXPECT_EQ(c.facts.size(), 1u);
  EXPECT_EQ(c.rt.transcript(), "");
}

// --- the dates of the case record --------------------------------------------

struct DateCase {
  const char* label;
  // Without a value no record is loaded at all, which is a different case from a record holding
  // blanks or an empty text.
  std::optional<std::string> date_of_death;
  bool dead;
  bool before_3_1_78;
};

class DeathDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(DeathDates, MinerDeadAndDeadBeforeMarch1978) {
  const DateCase& d = GetParam();
  Consultation c;
  if (d.date_of_death) c.case_facts({{"date_of_death", *d.date_of_death}});

  EXPECT_EQ(apply_rules(c.ctx, {"miner_dead"}), d.dead);
  if (d.dead) {
    EXPECT_EQ(c.rt.transcript(), ">> miner is dead\n");
    EXPECT_FALSE(c.facts.has(Kind::nofact));
  } else {
    EXPECT_EQ(c.rt.transcript(), "");
    EXPECT_EQ(kind_text(c.facts, Kind::nofact), "nofact([\"miner_dead\"])\n");
    // A failed finding leaves two records under its name: the nofact with the answer and this mark
    // that its rule was tried.
    EXPECT_EQ(kind_text(c.facts, Kind::ruleexists), "ruleexists([\"miner_dead\"])\n");
  }

  // A fresh consultation, so that the second finding does not meet the facts or marks of the
  // first.
  Consultation e;
  if (d.date_of_death) e.case_facts({{"date_of_death", *d.date_of_death}});
  EXPECT_EQ(apply_rules(e.ctx, {"dead_before_3_1_78"}), d.before_3_1_78);
  if (d.before_3_1_78) {
    EXPECT_EQ(e.rt.transcript(), ">> miner died before March 1, 1978\n");
    EXPECT_FALSE(e.facts.has(Kind::ruleexists));
  } else {
    // This rule writes a line on either outcome, while miner_dead is silent when it fails.
    EXPECT_EQ(e.rt.transcript(), ">> miner did not die before March 1, 1978\n");
    EXPECT_EQ(kind_text(e.facts, Kind::ruleexists), "ruleexists([\"dead_before_3_1_78\"])\n");
  }
}

// The text is month, day, year. "030178  " is March 1, 1978 and still counts as before, "030278  "
// does not. Exactly eight blanks stand for a living miner; seven blanks or an empty text make him
// dead, but give no date to compare, so the second finding fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeathDates,
    ::testing::Values(DateCase{"february_28_1978", "022878  ", true, true},
                      DateCase{"march_1_1978_is_on_or_before", "030178  ", true, true},
                      DateCase{"march_2_1978", "030278  ", true, false},
                      DateCase{"four_digit_year", "02281978", true, true},
                      DateCase{"two_digits_without_blanks_are_year_78", "022878", true, true},
                      DateCase{"eight_blanks_is_alive", std::string(8, ' '), false, false},
                      DateCase{"seven_blanks_is_dead", std::string(7, ' '), true, false},
                      DateCase{"empty_is_dead_but_not_a_date", "", true, false},
                      DateCase{"no_date_of_death", std::nullopt, false, false}),
    [](const ::testing::TestParamInfo<DateCase>& info) { return std::string(info.param.label); });

// --- the years of coal-mine employment ----------------------------------------

struct YearsCase {
  // Kept as text, just as the record holds it, because blanks and malformed figures are among the
  // cases.
  std::string years;
  bool at_least_25;
  bool at_least_10;
};

class YearThresholds : public ::testing::TestWithParam<YearsCase> {};

TEST_P(YearThresholds, WholeYearsAgainstTwentyFiveAndTen) {
  const YearsCase& y = GetParam();
  Consultation c;
  c.case_facts({{"cme", y.years}, {"miner", "JOHN"}});
  EXPECT_EQ(apply_rules(c.ctx, {"cme_25_or_more"}), y.at_least_25);
  if (y.at_least_25) {
    EXPECT_EQ(c.rt.transcript(), ">> miner had 25 or more years of CME\n");
  } else {
    EXPECT_EQ(c.rt.transcript(), "");
    EXPECT_EQ(kind_text(c.facts, Kind::nofact), "nofact([\"cme_25_or_more\"])\n");
    EXPECT_EQ(kind_text(c.facts, Kind::ruleexists), "ruleexists([\"cme_25_or_more\"])\n");
  }

  Consultation d;
  d.case_facts({{"cme", y.years}, {"miner", "JOHN"}});
  // Below ten years the rule opens its paragraph for the judge, and F10 accepts it; at ten or more
  // the paragraph goes in without a key.
  if (!y.at_least_10) d.keys({keys::f10});
  EXPECT_EQ(apply_rules(d.ctx, {"cme_10_or_more"}), y.at_least_10);
  EXPECT_EQ(d.rt.transcript(), y.at_least_10 ? ">> miner had 10 or more years of CME\n"
                                             : ">> miner did not have 10 or more years of CME\n" +
                                                   std::string(kIncluded));
  // Both outcomes file their paragraph under the same name, and just once.
  EXPECT_EQ(testing::logtext_names(d.facts), std::vector<std::string>{"cme3"});
}

// Trailing blanks are ignored, but a leading one spoils the figure, so " 30" fails both
// thresholds. Values are not rounded: 24.9 stays below 25 and 9.99 below 10. A decimal point needs
// digits on both sides, which rules out ".5" and "12.". A text that is no number fails like a
// figure too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, YearThresholds,
    ::testing::Values(YearsCase{"25", true, true}, YearsCase{"24", false, true},
                      YearsCase{"25  ", true, true}, YearsCase{"10", false, true},
                      YearsCase{"9", false, false}, YearsCase{" 30", false, false},
                      YearsCase{"", false, false},
                      // A figure with a decimal fraction counts by its value.
                      YearsCase{"10.5", false, true}, YearsCase{"12.5", false, true},
                      YearsCase{"25.0  ", true, true}, YearsCase{"24.9", false, true},
                      YearsCase{"9.99", false, false},
                      // Other texts are no number, as before.
                      YearsCase{".5", false, false}, YearsCase{"12.", false, false},
                      YearsCase{"12,5", false, false}, YearsCase{"1e2", false, false},
                      YearsCase{"12.5x", false, false}, YearsCase{"-12.5", false, false}));

TEST(CmeTenOrMore, TheParagraphsOfBothOutcomes) {
  Consultation c;
  c.case_facts({{"cme", "10"}});
  // No miner is on record here: the favourable paragraph names nobody, so it does not need one.
  ASSERT_TRUE(apply_rules(c.ctx, {"cme_10_or_more"}));
  EXPECT_EQ(c.facts.first_logtext("cme3"),
            "\tThe Miner has at least 10 years of coal mine employment and, thus, \n"
            "has met the years-of-work requirement which is a prerequisite for entitlement \n"
            "to the interim presumption at Sec. 727.203 of the regulations.");

  Consultation d;
  // The unfavourable paragraph quotes the miner's name, so this outcome depends on the miner
  // record.
  d.case_facts({{"cme", "9"}, {"miner", testing::field30("JOHN R. SAMPLE")}});
  d.keys({keys::f10});
  ASSERT_FALSE(apply_rules(d.ctx, {"cme_10_or_more"}));
  EXPECT_EQ(d.rt.titles(5), std::vector<std::string>{"Text to be inserted in the Decision"});
  EXPECT_EQ(d.facts.first_logtext("cme3"),
            "\tSince the JOHN R. SAMPLE had less than 10 years of coal mine \n"
            "employment, he has not met the years-of-work requirement, which is an initial \n"
            "prerequisite for entitlement to benefits under the interim presumption at \n"
            "Sec. 727.203 of the regulations.");
  EXPECT_EQ(kind_text(d.facts, Kind::nofact), "nofact([\"cme_10_or_more\"])\n");
  EXPECT_EQ(kind_text(d.facts, Kind::ruleexists), "ruleexists([\"cme_10_or_more\"])\n");
}

TEST(CmeTenOrMore, WithoutMinerTheFindingIsLeftToTheYesNoQuestion) {
  Consultation c;
  c.case_facts({{"cme", "9"}});
  c.keys({"no", keys::enter});
  // Goes through establish_finding and not apply_rules, because the plain yes/no question comes
  // after the rule, when the rule has not settled the finding.
  EXPECT_FALSE(establish_finding(c.ctx, {"cme_10_or_more"}));
  // The first line is written before the rule needs the miner's name, so it stands although the
  // rule then gets no further.
  EXPECT_EQ(c.rt.transcript(),
            ">> miner did not have 10 or more years of CME\n"
            "Is [\"cme_10_or_more\"] a fact ?\nno\n"
            "** You answered that [\"cme_10_or_more\"] is 'no'\n");
  EXPECT_FALSE(c.facts.has(Kind::logtext));
  // The rule stopped halfway and left no mark; the nofact below comes from the judge's "no".
  EXPECT_FALSE(c.facts.has(Kind::ruleexists));
  EXPECT_EQ(kind_text(c.facts, Kind::nofact), "nofact([\"cme_10_or_more\"])\n");
}

TEST(CmeThresholds, WithoutClaimedYearsBothFailWithoutDialogue) {
  Consultation c;
  c.case_facts({{"miner", "JOHN"}});
  c.keys({keys::f10});
  EXPECT_FALSE(apply_rules(c.ctx, {"cme_25_or_more"}));
  EXPECT_FALSE(apply_rules(c.ctx, {"cme_10_or_more"}));
  // Counts question menus alone, so it shows that no question was put and says nothing of text
  // windows.
  EXPECT_EQ(c.rt.titles(81).size(), 0u);
}

// --- the medical standards of Sec. 727.203(a) ---------------------------------

TEST(Meets727203a, LivingMinerIsAskedAboutBiopsyNotAutopsyNorLayEvidence) {
  Consultation c;
  c.case_facts({{"date_of_death", testing::blank_date()}});
  // The first pair answers the biopsy question and accepts its text, the second does the same for
  // other medical evidence. The three weighings between and around them find no exhibits and use
  // no key.
  c.keys({"n", keys::f10, "n", keys::f10});
  EXPECT_FALSE(apply_rules(c.ctx, {"meets_727_203a"}));
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Is there sufficient positive biopsy evidence ?",
                                      "Is there sufficient positive other medical evidence ?"}));
  // The whole transcript pins the order in which the standards are tried: X-ray, biopsy,
  // ventilatory, blood gas, other medical evidence, and then the conclusion.
  EXPECT_EQ(c.rt.transcript(),
            std::string(kNoXRays) +
                answered("no", "Is there sufficient positive biopsy evidence ?") +
                std::string(kIncluded) + std::string(kNoVentilatory) + std::string(kNoBloodGas) +
                answered("no", "Is there sufficient positive other medical evidence ?") +
                std::string(kIncluded) + std::string(kNotInvoked));
  // No years are on record here, yet the paragraph states ten: the rule does not check them
  // itself, so its text fits only where they were established before.
  EXPECT_EQ(c.facts.first_logtext("no_727_203a"),
            "\tAlthough the Miner had at least 10 years of coal mine employment, \n"
            "none of the medical standards of Sec. 727.203(a) have been met and, \n"
            "therefore, this claim must be considered under Part 410 of the regulations.");
  // The weighings' marks, then this rule's own, in front.
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists),
            "ruleexists([\"meets_727_203a\"])\n"
            "ruleexists([\"miner_dead\"])\n"
            "ruleexists([\"positive_x_ray_evidence\"])\n"
            "ruleexists([\"positive_ventilatory_evidence\"])\n"
            "ruleexists([\"positive_blood_gas_evidence\"])\n");
}

// "X-ray, biopsy, or autopsy": a deceased miner is asked of his biopsies
// first, then of the autopsy.
TEST(Meets727203a, DeadMinerIsAskedAboutBiopsyThenAutopsyAndLayEvidence) {
  Consultation c;
  // With miner_dead already a fact, the rule need not derive it from the date.
  c.case_facts({{"date_of_death", "021077  "}, {"miner_dead"}});
  // In pairs: biopsy, autopsy and other medical evidence are each denied and their texts accepted.
  // The lone "n" says there is no medical evidence on disability, a question without a text, and
  // that opens the way to lay evidence, which "y" and F10 then grant.
  c.keys({"n", keys::f10, "n", keys::f10, "n", keys::f10, "n", "y", keys::f10});
  EXPECT_TRUE(apply_rules(c.ctx, {"meets_727_203a"}));
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Is there sufficient positive biopsy evidence ?",
                                      "Is there sufficient positive autopsy evidence ?",
                                      "Is there sufficient positive other medical evidence ?",
                                      "Is there any medical evidence on subject of disability?",
                                      "Is there sufficient positive lay evidence ?"}));
  const std::string& t = c.rt.transcript();
  const std::string last =
      ">> sufficient positive lay evidence is found to invoke the interim presumption.\n";
  // Guards the subtraction below: sizes are unsigned, so a transcript shorter than the line would
  // wrap to a huge start position and substr would throw.
  ASSERT_GE(t.size(), last.size());
  EXPECT_EQ(t.substr(t.size() - last.size()), last);
}

TEST(Meets727203a, LayEvidenceIsNotConsideredWhenThereIsMedicalEvidence) {
  Consultation c;
  c.case_facts({{"date_of_death", "021077  "}, {"miner_dead"}});
  c.keys({"n", keys::f10, "n", keys::f10, "n", keys::f10, "y"});
  EXPECT_FALSE(apply_rules(c.ctx, {"meets_727_203a"}));
  // The final "y" closes the lay route, so the fifth question of the test above is not put.
  EXPECT_EQ(questions_put(c.rt).size(), 4u);
  EXPECT_TRUE(c.facts.ruleexists({"meets_727_203a"}));
}

struct StandardCase {
  const char* label;
  std::vector<Strings> case_facts;
  std::vector<std::string_view> keys;
  // An owning string, because the blood gas case joins its expected text from two pieces.
  std::string last_line;
};

class Standards : public ::testing::TestWithParam<StandardCase> {};

TEST_P(Standards, EachStandardInvokesWithItsTraceLine) {
  const StandardCase& s = GetParam();
  Consultation c;
  c.case_facts(s.case_facts);
  for (std::string_view k : s.keys) c.rt.push_keys(k);
  EXPECT_TRUE(apply_rules(c.ctx, {"meets_727_203a"}));
  // The keys reach exactly as far as the standard under test, so an empty queue goes with a search
  // that ended there.
  EXPECT_FALSE(c.rt.keys_left());
  const std::string& t = c.rt.transcript();
  ASSERT_GE(t.size(), s.last_line.size());
  EXPECT_EQ(t.substr(t.size() - s.last_line.size()), s.last_line);
  // The mark belongs to failure; a finding that holds leaves none.
  EXPECT_FALSE(c.facts.ruleexists({"meets_727_203a"}));
}

// Eight blanks, the date of death of a living miner.
const std::string kAlive(8, ' ');

// Each case supplies evidence for one standard and denies the questions that come before it. The
// X-ray case needs a single F10, as X-rays are weighed first; the ventilatory case first spends
// "n" and F10 on the biopsy, then F10 on its own text. The autopsy case needs a deceased miner,
// since a living one is not asked about it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Standards,
    ::testing::Values(
        StandardCase{"x_ray",
                     {{"date_of_death", kAlive}, {"x_ray_evidence", "DX-1", "1/1", "1,2     "}},
                     {keys::f10},
                     ">> sufficient X-ray evidence is found to invoke the interim presumption.\n"},
        StandardCase{"biopsy",
                     {{"date_of_death", kAlive}},
                     {"y", keys::f10},
                     ">> sufficient biopsy evidence is found to invoke the interim presumption.\n"},
        StandardCase{
            "autopsy",
            {{"date_of_death", "021077  "}, {"miner_dead"}},
            {"n", keys::f10, "y", keys::f10},
            ">> sufficient autopsy evidence is found to invoke the interim presumption.\n"},
        StandardCase{
            "ventilatory",
            {{"date_of_death", kAlive},
             {"ventilatory_evidence", "DX-2", "a", "b", "GOOD", "GOOD", "YES", "c", "d", "YES"}},
            {"n", keys::f10, keys::f10},
            ">> sufficient positive ventilatory evidence is found to invoke the interim "
            "presumption.\n"},
        // The blood gas weighing reports itself; the rule adds no line.
        StandardCase{
            "blood_gas",
            {{"date_of_death", kAlive}, {"blood_gas_evidence", "DX-3", "a", "b", "c", "d", "YES"}},
            {"n", keys::f10, keys::f10},
            ">> Considering following exhibits : [\"DX-3\"]\n"
            ">> 1 out of 1 are positive.\n" +
                std::string(kIncluded)},
        StandardCase{"other_medical",
                     {{"date_of_death", kAlive}},
                     {"n", keys::f10, "y", keys::f10},
                     ">> sufficient positive medical evidence is found to invoke the interim "
                     "presumption.\n"}),
    [](const ::testing::TestParamInfo<StandardCase>& info) {
      return std::string(info.param.label);
    });

// --- rebuttal, Sec. 727.203(b) ---------------------------------------------------

TEST(Rebutted, DeadMinerIsAskedTheStatementsAboutTheDeceased) {
  Consultation c;
  // The deceased miner's own claim.
  c.case_facts({{"miner_dead"}, {"miner", "JOHN"}, {"claimant", "JOHN"}});
  // Enter selects the first statement, the first F10 leaves the menu and the second accepts the
  // text that follows.
  c.keys({keys::enter, keys::f10, keys::f10});
  EXPECT_TRUE(apply_rules(c.ctx, {"rebutted"}));
  EXPECT_EQ(questions_put(c.rt), std::vector<std::string>{"Which of the following are true?"});
  // The selection is stored as the statement's number in text form, counted from 1.
  EXPECT_TRUE(c.facts.fact({"rebuttal_dead", "1"}));
  EXPECT_NE(c.rt.transcript().find(
                "   Miner was able to do usual CME, or comparable gainful work at death\n"),
            std::string::npos);
  // No dependents question when the presumption is rebutted.
  EXPECT_FALSE(c.rt.keys_left());
}

// In a survivor's claim the presumption presumes both total disability and
// death due to pneumoconiosis: (b)(2) alone rebuts neither the second nor
// the claim; (b)(3) or (b)(4) does.
TEST(Rebutted, ASurvivorsClaimIsRebuttedOnlyByAStatementThatRebutsBoth) {
  struct Case {
    std::vector<std::string_view> keys;  // the statements selected, then F10s
    bool rebutted;
  };
  // Down moves the cursor and Enter selects. One F10 leaves the menu and one more accepts each
  // text, so the last case, with statements 1 and 3, takes three. The first case selects statement
  // 1, (b)(2), which does not rebut, so the dependents are asked and "1" answers. Statements 2 and
  // 3 are (b)(3) and (b)(4).
  const std::vector<Case> cases = {
      {{keys::enter, keys::f10, keys::f10, "1"}, false},
      {{keys::down, keys::enter, keys::f10, keys::f10}, true},
      {{keys::down, keys::down, keys::enter, keys::f10, keys::f10}, true},
      {{keys::enter, keys::down, keys::down, keys::enter, keys::f10, keys::f10, keys::f10}, true},
  };
  for (const Case& k : cases) {
    Consultation c;
    c.case_facts(
        {{"date_of_death", "021077  "}, {"miner_dead"}, {"miner", "JOHN"}, {"claimant", "MARY"}});
    for (std::string_view key : k.keys) c.rt.push_keys(key);
    EXPECT_EQ(apply_rules(c.ctx, {"rebutted"}), k.rebutted);
    EXPECT_FALSE(c.rt.keys_left());
    const bool b2_trace = c.rt.transcript().find(
                              ">> in a survivor's claim, being able to do usual CME at death "
                              "alone does not rebut\n") != std::string::npos;
    // The line is tied to the failure and not to the selection: the last case also selects (b)(2),
    // but (b)(4) rebuts and the line stays away.
    EXPECT_EQ(b2_trace, !k.rebutted);
    // Confirms the premise, for in the miner's own claim the first statement alone would rebut, as
    // in the test above.
    EXPECT_EQ(claim_kind(c.facts), ClaimKind::survivor);
  }
}

// Who claims: the case record tells a survivor's claim from the deceased
// miner's own by the names; when it names no claimant, the judge is asked
// once, and the answer decides.
TEST(ClaimKind, TheCaseRecordTellsOrTheJudgeIsAskedOnce) {
  struct Case {
    std::vector<Strings> records;
    ClaimKind kind;
  };
  const std::string dead = "021077  ", alive(8, ' ');
  // The date decides first: with blanks or no date the miner is living, even if MARY claims. After
  // a death the names are compared without trailing blanks, so "JOHN  " and "JOHN" are one person.
  // With no claimant on record the claim counts as the miner's own unless survivors_claim is a
  // fact.
  const std::vector<Case> cases = {
      {{{"date_of_death", alive}, {"miner", "JOHN"}, {"claimant", "MARY"}},
       ClaimKind::living_miner},
      {{{"miner", "JOHN"}, {"claimant", "JOHN"}}, ClaimKind::living_miner},
      {{{"date_of_death", dead}, {"miner", "JOHN  "}, {"claimant", "MARY"}}, ClaimKind::survivor},
      {{{"date_of_death", dead}, {"miner", "JOHN  "}, {"claimant", "JOHN"}},
       ClaimKind::deceased_miners_own},
      {{{"date_of_death", dead}, {"miner", "JOHN"}}, ClaimKind::deceased_miners_own},
      {{{"date_of_death", dead}, {"miner", "JOHN"}, {"survivors_claim"}}, ClaimKind::survivor},
  };
  for (const Case& c : cases) {
    // A bare fact base is enough, as claim_kind reads the records and puts no question itself.
    FactBase facts;
    for (const Strings& r : c.records) facts.add_end(make_fact(r));
    EXPECT_EQ(claim_kind(facts), c.kind) << c.records.size();
  }

  Consultation unknown;
  unknown.case_facts({{"date_of_death", dead}, {"miner_dead"}, {"miner", "JOHN"}});
  // "y" makes it a survivor's claim, so the first statement, selected and accepted by the next
  // three keys, does not rebut. The last key gives the dependents.
  unknown.keys({"y", keys::enter, keys::f10, keys::f10, "1"});
  EXPECT_FALSE(apply_rules(unknown.ctx, {"rebutted"}));
  // The answer is kept as a fact, where claim_kind finds it later.
  EXPECT_TRUE(unknown.facts.fact({"survivors_claim"}));
  EXPECT_EQ(questions_put(unknown.rt),
            (std::vector<std::string>{
                "Is the claimant a survivor of the miner, not the miner himself?",
                "Which of the following are true?", "Please enter the number of dependents"}));
  EXPECT_FALSE(unknown.rt.keys_left());
}

TEST(Rebutted, AnUnrebuttedPresumptionAsksForTheDependents) {
  Consultation c;
  // The first F10 leaves the menu with nothing selected, the second accepts the text, and "2"
  // picks the dependents without Enter.
  c.keys({keys::f10, keys::f10, "2"});
  EXPECT_FALSE(apply_rules(c.ctx, {"rebutted"}));
  // An empty selection is recorded as a nofact of the question itself, not as a fact without
  // numbers.
  EXPECT_TRUE(c.facts.nofact({"rebuttal_alive"}));
  // No mark for miner_dead stands beside this one. The rule looks that fact up as it is; deriving
  // it without a date would have left a mark, as in DeathDates.
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists), "ruleexists([\"rebutted\"])\n");
  EXPECT_EQ(kind_text(c.facts, Kind::fact), "fact([\"no_of_dependents\",\"2\"])\n");
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Which of the following are true?",
                                      "Please enter the number of dependents"}));
}

TEST(Rebutted, DependentsAlreadyKnownAreNotAskedAndEscLeavesThemUnanswered) {
  Consultation c;
  c.case_facts({{"no_of_dependents", "4"}});
  // No third key: the known number answers for the dependents.
  c.keys({keys::f10, keys::f10});
  EXPECT_FALSE(apply_rules(c.ctx, {"rebutted"}));
  EXPECT_EQ(questions_put(c.rt).size(), 1u);

  Consultation d;
  // A three-string record is not the value of the dependents.
  d.case_facts({{"no_of_dependents", "4", "x"}});
  d.keys({keys::f10, keys::f10, keys::esc});
  EXPECT_FALSE(apply_rules(d.ctx, {"rebutted"}));
  EXPECT_EQ(questions_put(d.rt).size(), 2u);
  // The single fact is the three-string record loaded above, so Esc has written nothing in its
  // place.
  EXPECT_EQ(d.facts.records(Kind::fact).size(), 1u);
}

// --- Part 410 ------------------------------------------------------------------------

// Fewer than 10 years: the claim is considered under Sec. 410.490 without a
// question of the circuit (Sebben), and the judge finds on it.
TEST(Eligible410, FewerThanTenYearsAreConsideredUnderSection410490) {
  Consultation c;
  // This nofact sends the rule to Sec. 410.490; the tenure rule itself is not run here.
  c.facts.add_end(make_nofact({"cme_10_or_more"}));
  // F10 accepts the text for the consideration, "y" is the judge's finding and "1" the dependents.
  c.keys({keys::f10, "y", "1"});
  EXPECT_TRUE(apply_rules(c.ctx, {"eligible_410"}));
  // The later fact stands in front: the dependents are asked after the judge has found for the
  // claimant.
  EXPECT_EQ(kind_text(c.facts, Kind::fact),
            "fact([\"no_of_dependents\",\"1\"])\n"
            "fact([\"eligible_410_judge\"])\n");
  EXPECT_EQ(c.rt.titles(5),
            std::vector<std::string>{"Provide text for the consideration under Sec. 410.490"});
  EXPECT_NE(c.facts.first_logtext("part_410_490")->find("(Sebben v."), std::string::npos);
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Is the claimant eligible for benefits?",
                                      "Please enter the number of dependents"}));
}

// With 10 years or more the claim was adjudicated under Part 727 and is not
// considered under Sec. 410.490 (Pauley); a denial goes on to Part 410,
// subpart D, the judge's finding of its own.
TEST(Eligible410, TenYearsOrMoreGoOnToSubpartDWithoutSection410490) {
  Consultation c;
  // Nothing is recorded about the years, and the rule treats that as ten or more. "y" grants
  // subpart D, F10 accepts its paragraph and Esc leaves the dependents open, which is why one fact
  // remains below.
  c.keys({"y", keys::f10, keys::esc});
  EXPECT_TRUE(apply_rules(c.ctx, {"eligible_410"}));
  EXPECT_EQ(kind_text(c.facts, Kind::fact), "fact([\"eligible_410_subpart_d\"])\n");
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Is the claimant entitled under Part 410, subpart D?",
                                      "Please enter the number of dependents"}));
  EXPECT_NE(c.rt.transcript().find(
                ">> the claim was adjudicated under Part 727: no consideration under Sec. "
                "410.490\n"),
            std::string::npos);
  // Looks for the wording of the granted outcome, as the paragraph is written for a denial too.
  EXPECT_NE(c.facts.first_logtext("eligible_410_subpart_d")->find("has established"),
            std::string::npos);
}

TEST(Eligible410, NotEligibleLeavesItsMarkAtTheEnd) {
  Consultation c;
  // An older mark is loaded so that the position of the new one shows: it goes behind, whereas
  // meets_727_203a puts its own in front.
  c.facts.add_end(make_ruleexists({"miner_dead"}));
  c.facts.add_end(make_nofact({"cme_10_or_more"}));
  // F10 accepts the Sec. 410.490 text and "n" denies it; the second "n" denies subpart D and F10
  // accepts that paragraph. With no award, the dependents are not asked.
  c.keys({keys::f10, "n", "n", keys::f10});
  EXPECT_FALSE(apply_rules(c.ctx, {"eligible_410"}));
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists),
            "ruleexists([\"miner_dead\"])\nruleexists([\"eligible_410\"])\n");
  // Sec. 410.490 denied, then Part 410, subpart D: each question put once.
  EXPECT_EQ(questions_put(c.rt),
            (std::vector<std::string>{"Is the claimant eligible for benefits?",
                                      "Is the claimant entitled under Part 410, subpart D?"}));
  EXPECT_FALSE(c.rt.keys_left());
}

}  // namespace
}  // namespace kovi
