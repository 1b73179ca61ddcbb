// Whole consultations, from the case file to the decision writer: the trace
// they write, the records they leave and the paragraphs they store.
#include <gtest/gtest.h>

#include "app/run.h"
#include "consult/consult_fixture.h"
#include "facts/case_record.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::field30;
using testing::kind_text;
using testing::logtext_names;

constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";
constexpr std::string_view kHelpLines =
    "Make selection(s), if applicable, using the RETURN key\nWhen completed press the F10 key";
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
constexpr std::string_view kTwoPositiveXRays =
    ">> Evaluating the X-ray evidence.\n"
    ">> Evidence by Board Certified Radiologists and Certified B Readers exists.\n"
    "   All other evidence is ignored.\n"
    ">> Considering following exhibits : [\"DX-1\",\"DX-2\"]\n"
    ">> 2 out of 2 are positive.\n";

std::string answered(std::string_view answer, std::string_view question) {
  return "** You answered " + std::string(answer) + " to the question:\n   " +
         std::string(question) + "\n";
}
std::string s(std::string_view text) {
  return std::string(text);
}

// The caption data every case here shares; the records a case adds follow.
std::vector<Strings> case_record(std::string_view date_of_death, std::string_view years,
                                 std::vector<Strings> more = {}) {
  std::vector<Strings> records = {
      {"case_number", "86-ABC-123"},
      {"owcp_number", "000-00-0000"},
      {"claimant", field30("JANE Q. SAMPLE")},
      {"miner", field30("JOHN R. SAMPLE")},
      {"date_claim_filed", "061579  "},
      {"date_of_death", std::string(date_of_death)},
      {"years_cme_claimed", std::string(years)},
      {"employer", field30("EXAMPLE COAL COMPANY")},
      {"claimant_counsel", field30("A. B. ADVOCATE, ESQ.")},
      {"director_counsel", "C. D. SOLICITOR, ESQ."},
      {"employer_counsel", "E. F. DEFENDER, ESQ."},
      {"place_of_hearing", "SAMPLETOWN, STATE"},
      {"date_of_hearing", "101584  "},
      {"judge", std::string(30, ' ')},
  };
  records.insert(records.end(), more.begin(), more.end());
  return records;
}

const std::vector<Strings> kTwoPositiveReadings = {
    {"x_ray_evidence", "DX-1", "1/1", "1,2     "},
    {"x_ray_evidence", "DX-2", "2/1", "1,2     "},
    {"x_ray_evidence", "DX-3", "0/0", "2       "},
};

const std::string kAlive(8, ' ');

class Scenario : public ::testing::Test {
 protected:
  // Runs the consultation on a case file of these records (and extra lines
  // of other kinds), ending with F10 in the decision editor.
  RunOutcome run(const std::vector<Strings>& records, std::vector<std::string_view> key_list,
                 std::string_view extra_lines = "") {
    std::string file;
    for (const Strings& r : records) file += format_record(make_fact(r)) + "\n";
    file += extra_lines;
    c.rt.memory_files().put("blcase.kvi", file);
    for (std::string_view k : key_list) c.rt.push_keys(k);
    c.rt.push_keys(keys::f10);
    RunOutcome outcome = run_consultation(c.ctx);
    EXPECT_FALSE(c.rt.keys_left());
    EXPECT_EQ(outcome.status, 0) << outcome.message;
    EXPECT_TRUE(c.rt.memory_files().exists("86-123D.KVI"));
    return outcome;
  }
  // The fact records the consultation added in front of the case record.
  std::string findings() const {
    std::string out;
    for (const Record& r : c.facts.records(Kind::fact)) {
      if (r.at(0) == "case_number") break;
      out += format_record(r) + "\n";
    }
    return out;
  }
  testing::Consultation c;
};

// A living miner with 12 years and every "1,2" reading positive.
TEST_F(Scenario, TheTypicalRoadAwardsByTheXRayEvidence) {
  run(case_record(kAlive, "12", kTwoPositiveReadings),
      {keys::enter,  // the claimed years confirmed
       keys::f10,    // the "all" X-ray paragraph
       keys::f10,    // rebuttal_alive: nothing selected
       keys::f10,    // its "none" paragraph
       "2"});        // two dependents
  EXPECT_EQ(c.rt.transcript(),
            ">> The Claimant has claimed 12 years of CME\n"
            ">> miner had 10 or more years of CME\n" +
                s(kTwoPositiveXRays) + s(kIncluded) +
                ">> sufficient X-ray evidence is found to invoke the interim presumption.\n"
                ">> the interim presumption is invoked by 727.203a\n" +
                s(kHelpLines) + s(kIncluded) +
                answered("2", "Please enter the number of dependents"));
  EXPECT_EQ(findings(),
            "fact([\"eligible\"])\n"
            "fact([\"no_of_dependents\",\"2\"])\n"
            "fact([\"interim_presumption\",\"sec203a\"])\n"
            "fact([\"meets_727_203a\"])\n"
            "fact([\"positive_x_ray_evidence\"])\n"
            "fact([\"cme_10_or_more\"])\n"
            "fact([\"cme\",\"12\"])\n");
  EXPECT_EQ(kind_text(c.facts, Kind::nofact),
            "nofact([\"rebuttal_alive\"])\n"
            "nofact([\"miner_dead\"])\n");
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists),
            "ruleexists([\"rebutted\"])\n"
            "ruleexists([\"miner_dead\"])\n");
  EXPECT_EQ(logtext_names(c.facts),
            (std::vector<std::string>{"rebuttal_alive", "positive_x_ray_evidence",
                                      "x_ray_selection", "cme3", "cme1"}));
  EXPECT_EQ(c.rt.titles(5),
            (std::vector<std::string>{
                "Provide text for X-ray evidence required to invoke the presumption",
                "Provide text for rebuttal"}));
  // The fact file holds the fact base as the consultation left it.
  EXPECT_EQ(c.rt.memory_files().get("86-123F.KVI"), format_fact_base(c.facts));
  EXPECT_NE(c.rt.memory_files().get("SUGGESTN.KVI").find("AWARDING BENEFITS"), std::string::npos);
}

TEST_F(Scenario, ChangedYearsOpenTheDiscussionParagraph) {
  run(case_record(kAlive, "12", kTwoPositiveReadings),
      {"11", keys::enter, keys::f10, keys::f10, keys::f10, keys::f10, "2"});
  EXPECT_TRUE(c.facts.fact({"cme", "11"}));
  EXPECT_FALSE(c.facts.fact({"cme", "12"}));
  EXPECT_EQ(c.rt.titles(5).front(), "Text to be inserted in the Decision");
  const std::vector<std::string> names = logtext_names(c.facts);
  EXPECT_EQ(names.back(), "cme2");
  EXPECT_NE(c.facts.first_logtext("cme2")->find("had 11 years"), std::string::npos);
  EXPECT_TRUE(c.facts.fact({"eligible"}));
}

// A survivor's claim: the miner died on February 28, 1978 after 25 years.
TEST_F(Scenario, SurvivorAwardedBySection727204) {
  // The award states its dependents: asked right after the route's trace.
  run(case_record("022878  ", "25"), {keys::enter, "y", "n", keys::f10, "1"});
  EXPECT_EQ(c.rt.transcript(),
            ">> miner is dead\n"
            ">> miner died before March 1, 1978\n"
            ">> The Claimant has claimed 25 years of CME\n"
            ">> miner had 25 or more years of CME\n" +
                answered("yes", "Did the miner have 25 years of CME prior to June 30, 1971?") +
                answered("no", "Was miner not disabled (even partially) due to pneumoconiosis?") +
                s(kIncluded) + ">> the interim presumption is invoked by 727.204\n" +
                answered("1", "Please enter the number of dependents"));
  EXPECT_EQ(findings(),
            "fact([\"eligible\"])\n"
            "fact([\"no_of_dependents\",\"1\"])\n"
            "fact([\"interim_presumption\",\"sec204\"])\n"
            "fact([\"not_disabled_due_to_cmp\",\"no\"])\n"
            "fact([\"years_25_prior_to_6_30_71\"])\n"
            "fact([\"cme_25_or_more\"])\n"
            "fact([\"cme\",\"25\"])\n"
            "fact([\"dead_before_3_1_78\"])\n"
            "fact([\"miner_dead\"])\n");
  EXPECT_FALSE(c.facts.has(Kind::nofact));
  EXPECT_FALSE(c.facts.has(Kind::ruleexists));
  EXPECT_EQ(logtext_names(c.facts), (std::vector<std::string>{"not_disabled_due_to_cmp", "cme1"}));
  EXPECT_EQ(c.facts.first_logtext("not_disabled_due_to_cmp"),
            "\tThe respondent failed to establish that the miner at the time of \n"
            "death was neither partially nor totally disabled due to pneumoconiosis.");
}

// Invoked by the X-rays, rebutted, then entitled under Part 410.
// Rebutted after 10 years: no consideration under Sec. 410.490 (Pauley);
// the claim goes on to Part 410, subpart D, where the judge finds it.
TEST_F(Scenario, RebuttedPresumptionThenPart410SubpartD) {
  run(case_record(kAlive, "12", kTwoPositiveReadings),
      {keys::enter, keys::f10, keys::end, keys::enter, keys::f10,  // "Claimant does not have CWP"
       keys::f10,                                                  // its paragraph
       "y", keys::f10,                                             // entitled under subpart D
       "3"});                                                      // dependents
  EXPECT_EQ(c.rt.transcript(),
            ">> The Claimant has claimed 12 years of CME\n"
            ">> miner had 10 or more years of CME\n" +
                s(kTwoPositiveXRays) + s(kIncluded) +
                ">> sufficient X-ray evidence is found to invoke the interim presumption.\n"
                ">> the interim presumption is invoked by 727.203a\n" +
                s(kHelpLines) + "** You selected:\n   Claimant does not have CWP\n" + s(kIncluded) +
                ">> the claim was adjudicated under Part 727: no consideration under Sec. "
                "410.490\n" +
                answered("yes", "Is the claimant entitled under Part 410, subpart D?") +
                s(kIncluded) + answered("3", "Please enter the number of dependents"));
  EXPECT_EQ(findings(),
            "fact([\"eligible\"])\n"
            "fact([\"eligible_410\"])\n"
            "fact([\"no_of_dependents\",\"3\"])\n"
            "fact([\"eligible_410_subpart_d\"])\n"
            "fact([\"rebutted\"])\n"
            "fact([\"rebuttal_alive\",\"4\"])\n"
            "fact([\"rebuttal_alive\"])\n"
            "fact([\"interim_presumption\",\"sec203a\"])\n"
            "fact([\"meets_727_203a\"])\n"
            "fact([\"positive_x_ray_evidence\"])\n"
            "fact([\"cme_10_or_more\"])\n"
            "fact([\"cme\",\"12\"])\n");
  EXPECT_EQ(
      logtext_names(c.facts),
      (std::vector<std::string>{"eligible_410_subpart_d", "Claimant does not have CWP",
                                "positive_x_ray_evidence", "x_ray_selection", "cme3", "cme1"}));
}

// A miner who died after March 1, 1978, without exhibits: the autopsy and the
// lay evidence are asked, and the lay evidence invokes the presumption.
TEST_F(Scenario, DeadMinerAutopsyAndLayEvidence) {
  run(case_record("050580  ", "12"), {keys::enter, "n", keys::f10,  // biopsy
                                      "n", keys::f10,               // autopsy
                                      "n", keys::f10,               // other medical
                                      "n",                          // any medical evidence
                                      "y", keys::f10,               // lay evidence
                                      keys::f10,  // rebuttal_dead: nothing selected
                                      keys::f10,  // its "none" paragraph
                                      "0"});
  EXPECT_EQ(
      c.rt.transcript(),
      ">> miner is dead\n"
      ">> miner did not die before March 1, 1978\n"
      ">> The Claimant has claimed 12 years of CME\n"
      ">> miner had 10 or more years of CME\n" +
          s(kNoXRays) + answered("no", "Is there sufficient positive biopsy evidence ?") +
          s(kIncluded) + answered("no", "Is there sufficient positive autopsy evidence ?") +
          s(kIncluded) + s(kNoVentilatory) + s(kNoBloodGas) +
          answered("no", "Is there sufficient positive other medical evidence ?") + s(kIncluded) +
          answered("no", "Is there any medical evidence on subject of disability?") +
          answered("yes", "Is there sufficient positive lay evidence ?") + s(kIncluded) +
          ">> sufficient positive lay evidence is found to invoke the interim presumption.\n"
          ">> the interim presumption is invoked by 727.203a\n" +
          s(kHelpLines) + s(kIncluded) + answered("0", "Please enter the number of dependents"));
  EXPECT_TRUE(c.facts.fact({"eligible"}));
  EXPECT_TRUE(c.facts.nofact({"rebuttal_dead"}));
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists),
            "ruleexists([\"rebutted\"])\n"
            "ruleexists([\"positive_x_ray_evidence\"])\n"
            "ruleexists([\"dead_before_3_1_78\"])\n"
            "ruleexists([\"positive_ventilatory_evidence\"])\n"
            "ruleexists([\"positive_blood_gas_evidence\"])\n");
}

// A living miner without exhibits: the biopsy question invokes it.
TEST_F(Scenario, LivingMinerBiopsyEvidence) {
  run(case_record(kAlive, "15"), {keys::enter, "y", keys::f10, keys::f10, keys::f10, keys::esc});
  EXPECT_EQ(c.rt.titles(81),
            (std::vector<std::string>{"", "Is there sufficient positive biopsy evidence ?",
                                      "Which of the following are true?",
                                      "Please enter the number of dependents"}));
  EXPECT_NE(c.rt.transcript().find(
                ">> sufficient biopsy evidence is found to invoke the interim presumption.\n"),
            std::string::npos);
  EXPECT_TRUE(c.facts.fact({"eligible"}));
  // Esc left the dependents unanswered.
  EXPECT_FALSE(case_value(c.facts, "no_of_dependents").has_value());
}

// Nine years: no presumption; Part 410 is tried and refused.
// Fewer than 10 years: considered under Sec. 410.490 without a question of
// the circuit (Sebben), then under Part 410, subpart D; denied by both.
TEST_F(Scenario, FewerThanTenYearsDenied) {
  run(case_record(kAlive, "9", kTwoPositiveReadings),
      {keys::enter, keys::f10, keys::f10, "n", "n", keys::f10});
  EXPECT_EQ(
      c.rt.transcript(),
      ">> The Claimant has claimed 9 years of CME\n"
      ">> miner did not have 10 or more years of CME\n" +
          s(kIncluded) + s(kIncluded) + answered("no", "Is the claimant eligible for benefits?") +
          answered("no", "Is the claimant entitled under Part 410, subpart D?") + s(kIncluded));
  EXPECT_EQ(findings(),
            "fact([\"eligible_410_subpart_d\",\"no\"])\n"
            "fact([\"eligible_410_judge\",\"no\"])\n"
            "fact([\"cme\",\"9\"])\n");
  EXPECT_EQ(kind_text(c.facts, Kind::nofact),
            "nofact([\"cme_10_or_more\"])\n"
            "nofact([\"miner_dead\"])\n");
  EXPECT_EQ(kind_text(c.facts, Kind::ruleexists),
            "ruleexists([\"eligible\"])\n"
            "ruleexists([\"cme_10_or_more\"])\n"
            "ruleexists([\"miner_dead\"])\n"
            "ruleexists([\"eligible_410\"])\n");
  EXPECT_EQ(logtext_names(c.facts),
            (std::vector<std::string>{"eligible_410_subpart_d", "part_410_490", "cme3", "cme1"}));
  EXPECT_EQ(c.rt.titles(5).front(), "Text to be inserted in the Decision");
  EXPECT_NE(c.facts.first_logtext("cme3")->find("had less than 10 years"), std::string::npos);
  EXPECT_NE(c.facts.first_logtext("part_410_490")->find("(Sebben v."), std::string::npos);
}

// Esc in the line input, the editor, both menus: the consultation goes on.
TEST_F(Scenario, EscInEveryDialogue) {
  run(case_record(kAlive, "12", kTwoPositiveReadings),
      {"7", keys::esc,          // years: the claimed 12 stand
       keys::esc,               // the X-ray paragraph, unchanged
       keys::enter, keys::esc,  // rebuttal: Esc after a selection
       "x", keys::esc, "Y",     // its paragraph, typed then abandoned
       keys::esc});             // dependents
  EXPECT_EQ(findings(),
            "fact([\"eligible\"])\n"
            "fact([\"interim_presumption\",\"sec203a\"])\n"
            "fact([\"meets_727_203a\"])\n"
            "fact([\"positive_x_ray_evidence\"])\n"
            "fact([\"cme_10_or_more\"])\n"
            "fact([\"cme\",\"12\"])\n");
  EXPECT_TRUE(c.facts.nofact({"rebuttal_alive"}));
  // No cme1 paragraph after Esc; the abandoned paragraphs as offered.
  EXPECT_EQ(logtext_names(c.facts),
            (std::vector<std::string>{"rebuttal_alive", "positive_x_ray_evidence",
                                      "x_ray_selection", "cme3"}));
  EXPECT_EQ(c.facts.first_logtext("rebuttal_alive")->find('x'), std::string::npos);
}

// A case file carrying answers of an earlier run: they are neither derived
// nor asked again.
TEST_F(Scenario, CaseFileWithEarlierAnswers) {
  run(case_record("021077  ", "27",
                  {{"cme", "14"},
                   {"positive_biopsy_evidence", "no"},
                   {"positive_other_medical_evidence"},
                   {"no_of_dependents", "4"}}),
      {keys::f10, keys::f10},  // rebuttal_alive: nothing selected, its paragraph
      "nofact([\"miner_dead\"])\n");
  EXPECT_EQ(c.rt.transcript(),
            ">> miner had 10 or more years of CME\n" + s(kNoXRays) + s(kNoVentilatory) +
                s(kNoBloodGas) +
                ">> sufficient positive medical evidence is found to invoke the interim "
                "presumption.\n"
                ">> the interim presumption is invoked by 727.203a\n" +
                s(kHelpLines) + s(kIncluded));
  EXPECT_EQ(c.rt.titles(81), std::vector<std::string>{"Which of the following are true?"});
  EXPECT_TRUE(c.facts.fact({"eligible"}));
  EXPECT_EQ(kind_text(c.facts, Kind::nofact),
            "nofact([\"rebuttal_alive\"])\n"
            "nofact([\"miner_dead\"])\n");
}

}  // namespace
}  // namespace kovi
