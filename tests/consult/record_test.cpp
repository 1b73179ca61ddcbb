#include "consult/record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consult/consult_fixture.h"
#include "consult/establish.h"
#include "law/rules.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;
using testing::Consultation;

std::string name_of(const Goal& g) {
  return g.finding.empty() ? "" : g.finding.front();
}

// The goal of the finding first sought under that name.
const Goal& goal_of(const ConsultationRecord& record, const std::string& name, int nth = 0) {
  for (const Goal& g : record.goals()) {
    if (name_of(g) == name && nth-- == 0) return g;
  }
  static const Goal none;
  ADD_FAILURE() << "no goal " << name;
  return none;
}

// A living miner with 12 years and two positive X-ray readings by "1,2"
// readers: the typical road.
void typical_road(Consultation& c) {
  c.case_facts({{"case_number", "86-ABC-123     "},
                {"claimant", testing::field30("HARLAN T. BRODY")},
                {"miner", testing::field30("HARLAN T. BRODY")},
                {"date_claim_filed", "061579  "},
                {"date_of_death", testing::blank_date()},
                {"years_cme_claimed", "12"},
                {"x_ray_evidence", "DX-12", "1/1", "1,2     "},
                {"x_ray_evidence", "DX-13", "0/1", "        "}});
}

TEST(ConsultationRecord, EveryGoalWithWhatItServesHowItWasSettledAndItsParagraphs) {
  Consultation c;
  typical_road(c);
  // Years confirmed, X-ray paragraph, rebuttal menu left with nothing, its
  // paragraph, two dependents.
  c.keys({kb::enter, kb::f10, kb::f10, kb::f10, "2"});
  EXPECT_TRUE(c.ctx.establish({"eligible"}));
  const ConsultationRecord& r = c.ctx.record();
  EXPECT_TRUE(r.stack().empty());

  const Goal& claim = goal_of(r, "eligible");
  EXPECT_EQ(claim.parent, -1);
  EXPECT_EQ(claim.settled, Settled::rule);
  ASSERT_NE(claim.held, nullptr);
  EXPECT_EQ(claim.held->citation, "727.203(a)");

  // The miner's death is sought under Sec. 727.204 first, settled by its
  // rule giving up, and sought again under Sec. 727.203(a).
  const Goal& dead = goal_of(r, "miner_dead");
  EXPECT_EQ(dead.parent, 0);
  ASSERT_NE(dead.serves, nullptr);
  EXPECT_EQ(dead.serves->citation, "727.204");
  EXPECT_EQ(dead.settled, Settled::rule_gave_up);
  const Goal& again = goal_of(r, "miner_dead", 1);
  EXPECT_EQ(again.settled, Settled::earlier);
  EXPECT_EQ(again.serves->citation, "727.203(a)");
  EXPECT_EQ(r.settling_goal(again.earlier), again.earlier);
  EXPECT_EQ(again.order, -1) << "not a conclusion of its own";

  // The years: the rule's alternative held, with the years dialogue and
  // the paragraphs it attached.
  const Goal& ten = goal_of(r, "cme_10_or_more");
  EXPECT_EQ(ten.settled, Settled::rule);
  EXPECT_EQ(ten.held->citation, "727.203(a)");
  EXPECT_EQ(ten.paragraphs, (Strings{"cme1", "cme3"}));
  ASSERT_GE(ten.years_answer, 0);
  EXPECT_EQ(r.answers()[static_cast<std::size_t>(ten.years_answer)].answer, "12");

  // The X-ray weighing under the first medical standard, record by record.
  const Goal& xray = goal_of(r, "positive_x_ray_evidence");
  EXPECT_EQ(name_of(r.goals()[static_cast<std::size_t>(xray.parent)]), "meets_727_203a");
  EXPECT_EQ(xray.serves->summary, "a chest X-ray establishes pneumoconiosis");
  ASSERT_TRUE(xray.weighing);
  EXPECT_EQ(xray.weighing->counts.total, 1);
  EXPECT_EQ(xray.weighing->counts.positive, 1);
  ASSERT_EQ(xray.weighing->records.size(), 2u);
  EXPECT_TRUE(xray.weighing->records[0].selected);
  EXPECT_FALSE(xray.weighing->records[1].selected);
  EXPECT_EQ(xray.paragraphs, (Strings{"x_ray_selection", "positive_x_ray_evidence"}));

  // Rebuttal: the empty selection is the judge's answer; the rule gives up
  // and asks for the dependents, whose question is a goal of its own.
  const Goal& alive = goal_of(r, "rebuttal_alive");
  EXPECT_EQ(alive.settled, Settled::answered);
  ASSERT_TRUE(alive.answer);
  EXPECT_EQ(alive.answer->answer, "");
  const Goal& rebutted = goal_of(r, "rebutted");
  EXPECT_EQ(rebutted.settled, Settled::rule_gave_up);
  const Goal& dependents = goal_of(r, "no_of_dependents");
  EXPECT_TRUE(dependents.asked);
  EXPECT_EQ(name_of(r.goals()[static_cast<std::size_t>(dependents.parent)]), "rebutted");
  EXPECT_EQ(dependents.serves, nullptr) << "asked after the rule gave up";
  EXPECT_EQ(dependents.answer->answer, "2");

  // The conclusions in the order reached: each goal after the goals it
  // used, the claim last.
  const std::vector<int> order = r.conclusions();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(r.goals()[static_cast<std::size_t>(order[i])].order, static_cast<int>(i));
  }
  // Every question put, in order.
  std::vector<std::string> questions;
  for (const Answer& a : r.answers()) questions.push_back(a.question);
  EXPECT_EQ(questions, (std::vector<std::string>{"The years of coal-mine employment (claimed: 12)",
                                                 "Which of the following are true?",
                                                 "Please enter the number of dependents"}));
}

// How a goal is settled, one way each.
TEST(ConsultationRecord, EachWayAFindingIsSettled) {
  struct Case {
    const char* name;
    std::vector<Strings> facts;
    std::vector<Record> marks;
    Finding finding;
    std::string keys;
    Settled settled;
    bool holds;
    std::string recorded_as;
  };
  const std::vector<Case> cases = {
      {"recorded by the case file",
       {{"miner_dead"}},
       {},
       {"miner_dead"},
       "",
       Settled::recorded,
       true,
       "fact([\"miner_dead\"])"},
      {"recorded false",
       {{"years_25_prior_to_6_30_71", "no"}},
       {},
       {"years_25_prior_to_6_30_71"},
       "",
       Settled::recorded_false,
       false,
       "fact([\"years_25_prior_to_6_30_71\",\"no\"])"},
      {"a refusal",
       {},
       {make_nofact({"eligible_410_subpart_d"})},
       {"eligible_410_subpart_d"},
       "",
       Settled::recorded_false,
       false,
       "nofact([\"eligible_410_subpart_d\"])"},
      {"a rule alternative",
       {{"date_of_death", "021077  "}},
       {},
       {"miner_dead"},
       "",
       Settled::rule,
       true,
       ""},
      {"the rule gave up",
       {{"date_of_death", testing::blank_date()}},
       {},
       {"miner_dead"},
       "",
       Settled::rule_gave_up,
       false,
       ""},
      {"answered",
       {},
       {},
       {"eligible_410_subpart_d"},
       "y" + std::string(kb::f10),
       Settled::answered,
       true,
       ""},
      {"left with Esc",
       {},
       {},
       {"eligible_410_subpart_d"},
       std::string(kb::esc),
       Settled::unanswered,
       false,
       ""},
      {"rebuttal left with Esc",
       {},
       {},
       {"rebuttal_alive"},
       std::string(kb::esc) + std::string(kb::f10),
       Settled::unanswered,
       false,
       ""},
      {"nothing settles it",
       {},
       {make_ruleexists({"eligible_410_subpart_d"})},
       {"eligible_410_subpart_d"},
       "",
       Settled::unsettled,
       false,
       ""},
      {"the yes/no question", {}, {}, {"quorvanite_found"}, "yes\r", Settled::answered, true, ""},
  };
  for (const Case& c : cases) {
    Consultation consultation;
    consultation.case_facts(c.facts);
    for (const Record& mark : c.marks) consultation.facts.add_end(mark);
    consultation.rt.push_keys(c.keys);
    EXPECT_EQ(consultation.ctx.establish(c.finding), c.holds) << c.name;
    EXPECT_FALSE(consultation.rt.keys_left()) << c.name;
    const Goal& g = consultation.ctx.record().goals().front();
    EXPECT_EQ(g.settled, c.settled) << c.name;
    EXPECT_EQ(g.holds, c.holds) << c.name;
    EXPECT_EQ(g.recorded_as, c.recorded_as) << c.name;
    EXPECT_EQ(g.order, 0) << c.name;
  }
}

TEST(ConsultationRecord, TheRebuttalMenuTellsEscFromNothingSelected) {
  for (const bool esc : {true, false}) {
    Consultation c;
    // Then the paragraph for no rebuttal, accepted.
    c.rt.push_keys(std::string(esc ? kb::esc : kb::f10) + std::string(kb::f10));
    EXPECT_FALSE(c.ctx.establish({"rebuttal_alive"}));
    const std::vector<Answer>& answers = c.ctx.record().answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].unanswered, esc);
    EXPECT_EQ(answers[0].question, "Which of the following are true?");
  }
}

TEST(ConsultationRecord, AGoalLeftByTheEndOfTheRunIsTakenOffTheStack) {
  Consultation c;
  c.case_facts({{"years_cme_claimed", "12"}, {"miner", testing::field30("A")}});
  // The keys end in the years dialogue.
  EXPECT_THROW(c.ctx.establish({"cme_10_or_more"}), RunAborted);
  EXPECT_TRUE(c.ctx.record().stack().empty());
  EXPECT_EQ(c.ctx.record().goals().front().settled, Settled::open);
  EXPECT_EQ(c.ctx.record().prompt(), nullptr) << "the years prompt is gone with it";
  // The record goes on: a later goal has no parent.
  c.case_facts({{"date_of_death", "021077  "}});
  EXPECT_TRUE(c.ctx.establish({"miner_dead"}));
  EXPECT_EQ(c.ctx.record().goals().back().parent, -1);
}

TEST(ConsultationRecord, RulesAppliedOutsideAGoalAndParagraphsOfTheCaseFile) {
  Consultation c;
  c.facts.add_end(make_logtext("cme1", "Kept from an earlier run."));
  c.case_facts({{"date_of_death", "021077  "}});
  // The rules alone, as a test of the rule base calls them: nothing is
  // recorded.
  EXPECT_TRUE(apply_rules(c.ctx, {"miner_dead"}));
  EXPECT_TRUE(c.ctx.record().goals().empty());
  EXPECT_TRUE(c.ctx.establish({"miner_dead"}));
  EXPECT_EQ(c.ctx.record().case_file_paragraphs(), (Strings{"cme1"}));
  EXPECT_TRUE(c.ctx.record().goals().front().paragraphs.empty());
}

}  // namespace
}  // namespace kovi
