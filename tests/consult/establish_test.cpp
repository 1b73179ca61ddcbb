/*
 * Checks how a finding is settled: from the records, by rules, or by a question to the user, and
 * what each answer leaves behind. The tests queue the keys first, call the consultation, then
 * compare the fact base, the windows opened and the transcript. The keys must be queued before the
 * call, because a question that finds none left ends the run with RunAborted.
 */
#include "consult/establish.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;
using testing::kind_text;
using testing::WindowCall;

constexpr std::string_view kIncluded = ">> Your input will be included in the Decision.\n";
// There is no newline at the end, so in the transcript the next text follows directly on the last
// help line.
constexpr std::string_view kHelpLines =
    "Make selection(s), if applicable, using the RETURN key\nWhen completed press the F10 key";

// No rule settles this finding in these tests, so an empty fact base leads straight to its menu
// question.
const Finding kYears25 = {"years_25_prior_to_6_30_71"};

// --- establish_finding -------------------------------------------------------

TEST(EstablishFinding, ARecordedFindingHoldsWithoutRulesOrQuestions) {
  Consultation c;
  c.case_facts({{"miner_dead"}, {"date_of_death", testing::blank_date()}, kYears25});
  EXPECT_TRUE(establish_finding(c.ctx, {"miner_dead"}));
  EXPECT_TRUE(establish_finding(c.ctx, kYears25));
  // The count is unchanged, so a finding that is already recorded gains neither a second copy nor
  // a rule mark.
  EXPECT_EQ(c.facts.size(), 3u);
  EXPECT_EQ(c.rt.transcript(), "");
  EXPECT_TRUE(c.rt.windows.empty());
}

TEST(EstablishFinding, ADerivedFindingIsRecordedInFrontAndNotDerivedAgain) {
  Consultation c;
  c.case_facts({{"date_of_death", "021077  "}});
  EXPECT_TRUE(establish_finding(c.ctx, {"miner_dead"}));
  // The derived fact stands before the date it came from, so new records go in front of the case
  // facts.
  EXPECT_EQ(kind_text(c.facts, Kind::fact),
            "fact([\"miner_dead\"])\n"
            "fact([\"date_of_death\",\"021077  \"])\n");
  EXPECT_TRUE(establish_finding(c.ctx, {"miner_dead"}));
  // Compared after both calls: a single line shows that the second request found the record and
  // did not run the rule again.
  EXPECT_EQ(c.rt.transcript(), ">> miner is dead\n");
}

TEST(EstablishFinding, AKnownFalseFindingIsNeitherDerivedNorAsked) {
  Consultation c;
  // A date of death, but the case file says the finding is false.
  c.case_facts({{"date_of_death", "021077  "}, {"years_25_prior_to_6_30_71", "no"}});
  // A finding can be false in two stored forms: a nofact record, as here, or a fact whose second
  // value is "no", as for the 25 years above. Both must stop the search.
  c.facts.add_end(make_nofact({"miner_dead"}));
  EXPECT_FALSE(establish_finding(c.ctx, {"miner_dead"}));
  EXPECT_FALSE(establish_finding(c.ctx, kYears25));
  EXPECT_EQ(c.facts.size(), 3u);
  EXPECT_EQ(c.rt.transcript(), "");
  EXPECT_TRUE(c.rt.windows.empty());
}

TEST(EstablishFinding, ARuleMarkKeepsTheQuestionFromBeingPut) {
  Consultation c;
  // The mark stands for rules already tried. No keys are queued, so a question put in spite of it
  // would have nothing to read.
  c.facts.add_end(make_ruleexists({"part_410_490"}));
  EXPECT_FALSE(establish_finding(c.ctx, {"part_410_490"}));
  EXPECT_TRUE(c.rt.windows.empty());
}

TEST(EstablishFinding, RulesThatGiveUpLeaveTheirMarkAndTheQuestionIsNotPut) {
  Consultation c;
  // positive_blood_gas_evidence has a catalogue question too; no studies.
  EXPECT_FALSE(establish_finding(c.ctx, {"positive_blood_gas_evidence"}));
  // This mark is what keeps later requests from putting the question, as the test before this one
  // shows with a mark set by hand.
  EXPECT_TRUE(c.facts.ruleexists({"positive_blood_gas_evidence"}));
  EXPECT_EQ(c.rt.transcript(),
            ">> Evaluating blood gas evidence.\n"
            ">> There is no valid blood gas evidence.\n"
            ">> Blood gas evidence is negative\n");
  EXPECT_TRUE(c.rt.windows.empty());
}

TEST(EstablishFinding, AFindingWithoutQuestionGetsItsNotInferredParagraph) {
  Consultation c;
  // The first two keys type and enter the answer to the fallback question, and F10 closes the
  // paragraph that is offered because the finding was not inferred.
  c.keys({"no", keys::enter, keys::f10});
  EXPECT_FALSE(establish_finding(c.ctx, {"one_x_ray"}));
  EXPECT_EQ(c.rt.transcript(),
            "Is [\"one_x_ray\"] a fact ?\nno\n"
            "** You answered that [\"one_x_ray\"] is 'no'\n" +
                std::string(kIncluded));
  EXPECT_EQ(c.rt.titles(5), std::vector<std::string>{"Provide text for X-ray evidence available"});
  // The paragraph is kept under the name of the finding, beside the nofact record that settles it.
  EXPECT_TRUE(c.facts.first_logtext("one_x_ray").has_value());
  EXPECT_TRUE(c.facts.nofact({"one_x_ray"}));
}

TEST(EstablishFinding, AFindingWithAQuestionGetsNoNotInferredParagraph) {
  Consultation c;
  // Esc leaves the finding without an answer, yet no paragraph is offered, because the finding has
  // a catalogue question of its own.
  c.keys({keys::esc});
  EXPECT_FALSE(establish_finding(c.ctx, kYears25));
  EXPECT_TRUE(c.rt.titles(5).empty());
}

// --- what each answer stores, and whether the finding is asked again ---------

struct AnswerCase {
  const char* label;
  Finding finding;
  std::vector<std::string_view> keys;  // the first asking, paragraphs included
  // Both record texts are compared whole and in stored order, so an extra record or a changed
  // order fails the case.
  std::string facts;                   // the fact records afterwards
  std::string nofacts;                 // the nofact records afterwards
  bool established;
  // True when the answer leaves nothing that settles the finding. The number 3 is such an answer:
  // it is stored as a value, which is neither the bare finding nor "no", so the next request puts
  // the question again.
  bool asked_again;
};

class Answers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, StoreAndSettle) {
  const AnswerCase& a = GetParam();
  Consultation c;
  for (std::string_view k : a.keys) c.rt.push_keys(k);
  EXPECT_EQ(establish_finding(c.ctx, a.finding), a.established);
  // A key left over would mean that a question or paragraph was skipped, and it could also answer
  // the second request below and hide a repeated question.
  EXPECT_FALSE(c.rt.keys_left());
  EXPECT_EQ(kind_text(c.facts, Kind::fact), a.facts);
  EXPECT_EQ(kind_text(c.facts, Kind::nofact), a.nofacts);

  // A second request: with no keys left, a question put again ends the run.
  const std::size_t windows = c.rt.windows.size();
  if (a.asked_again) {
    EXPECT_THROW(establish_finding(c.ctx, a.finding), RunAborted);
  } else {
    // A repeated question would throw here too, as the keys are used up, so the same result must
    // come from the records alone.
    EXPECT_EQ(establish_finding(c.ctx, a.finding), a.established);
    EXPECT_EQ(c.rt.windows.size(), windows);
  }
}

// In a_selection, Enter marks item 1, the first F10 closes the menu and the second closes the
// paragraph. That stores the list with "1" and also the bare finding, which is the record that
// makes it hold. Esc in the selection drops the mark and counts as choosing nothing, so F10 then
// closes the paragraph for none and a nofact is stored. A "no" from a menu is a fact with the
// value "no", but the fallback stores a nofact for anything except the exact text "yes", so "Yes"
// counts as no.
INSTANTIATE_TEST_SUITE_P(
    EachAnswer, Answers,
    ::testing::Values(
        AnswerCase{
            "yes", kYears25, {"y"}, "fact([\"years_25_prior_to_6_30_71\"])\n", "", true, false},
        AnswerCase{"enter_picks_the_first_choice",
                   kYears25,
                   {keys::enter},
                   "fact([\"years_25_prior_to_6_30_71\"])\n",
                   "",
                   true,
                   false},
        AnswerCase{"no",
                   kYears25,
                   {"n"},
                   "fact([\"years_25_prior_to_6_30_71\",\"no\"])\n",
                   "",
                   false,
                   false},
        AnswerCase{"a_number",
                   {"no_of_dependents"},
                   {"3"},
                   "fact([\"no_of_dependents\",\"3\"])\n",
                   "",
                   false,
                   true},
        AnswerCase{"esc_in_the_menu", kYears25, {keys::esc}, "", "", false, true},
        AnswerCase{"a_selection",
                   {"rebuttal_alive"},
                   {keys::enter, keys::f10, keys::f10},
                   "fact([\"rebuttal_alive\",\"1\"])\nfact([\"rebuttal_alive\"])\n",
                   "",
                   true,
                   false},
        AnswerCase{"an_empty_selection",
                   {"rebuttal_dead"},
                   {keys::f10, keys::f10},
                   "",
                   "nofact([\"rebuttal_dead\"])\n",
                   false,
                   false},
        AnswerCase{"esc_in_the_selection",
                   {"rebuttal_alive"},
                   {keys::enter, keys::esc, keys::f10},
                   "",
                   "nofact([\"rebuttal_alive\"])\n",
                   false,
                   false},
        AnswerCase{"yes_to_the_fallback",
                   {"uncatalogued_finding"},
                   {"yes", keys::enter},
                   "fact([\"uncatalogued_finding\"])\n",
                   "",
                   true,
                   false},
        AnswerCase{"other_to_the_fallback",
                   {"uncatalogued_finding"},
                   {"Yes", keys::enter},
                   "",
                   "nofact([\"uncatalogued_finding\"])\n",
                   false,
                   false},
        AnswerCase{"empty_line_to_the_fallback",
                   {"uncatalogued_finding"},
                   {keys::enter},
                   "",
                   "nofact([\"uncatalogued_finding\"])\n",
                   false,
                   false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.label); });

// --- the dialogues -----------------------------------------------------------

TEST(AskFinding, SingleChoiceEchoesTheAnswerAndOffersItsParagraph) {
  Consultation c;
  // The letter picks the menu choice without Enter, and F10 then accepts the paragraph unchanged.
  c.keys({"y", keys::f10});
  EXPECT_TRUE(ask_finding(c.ctx, {"not_disabled_due_to_cmp"}));
  ASSERT_EQ(c.rt.windows.size(), 2u);
  const WindowCall& menu = c.rt.windows[0];
  EXPECT_EQ(menu.number, 81);
  EXPECT_EQ(menu.screen_attr, 14);
  EXPECT_EQ(menu.frame_attr, 10);
  EXPECT_EQ(menu.title, "Was miner not disabled (even partially) due to pneumoconiosis?");
  EXPECT_EQ(menu.row, 3);
  EXPECT_EQ(menu.col, 3);
  EXPECT_EQ(c.rt.windows[1].title, "Provide text for disability");
  EXPECT_EQ(c.rt.transcript(),
            "** You answered yes to the question:\n"
            "   Was miner not disabled (even partially) due to pneumoconiosis?\n" +
                std::string(kIncluded));
  EXPECT_TRUE(c.facts.fact({"not_disabled_due_to_cmp"}));
  EXPECT_TRUE(c.facts.first_logtext("not_disabled_due_to_cmp").has_value());
  // Window 0 is current again, so the menu and the paragraph window have both been left.
  EXPECT_EQ(c.rt.current_window(), 0);
}

TEST(AskFinding, DependentsAreStoredAsTheChosenString) {
  Consultation c;
  c.keys({"3"});
  // The result says that the question was answered, not that the finding holds: with the same key
  // establish_finding returns false, as the a_number case shows.
  EXPECT_TRUE(ask_finding(c.ctx, {"no_of_dependents"}));
  EXPECT_EQ(kind_text(c.facts, Kind::fact), "fact([\"no_of_dependents\",\"3\"])\n");
  EXPECT_EQ(c.rt.transcript(),
            "** You answered 3 to the question:\n   Please enter the number of dependents\n");
}

TEST(AskFinding, EscInTheSingleChoiceMenuStoresAndWritesNothing) {
  Consultation c;
  // Moving the cursor first shows that Esc does not take the item the cursor stands on.
  c.keys({keys::down, keys::esc});
  EXPECT_FALSE(ask_finding(c.ctx, kYears25));
  EXPECT_TRUE(c.facts.empty());
  EXPECT_EQ(c.rt.transcript(), "");
  EXPECT_EQ(c.rt.current_window(), 0);
}

TEST(AskFinding, SelectionsAreStoredAndEchoedInTheOrderTheMenuGives) {
  Consultation c;
  // Item 1, then item 3: the menu gives [3, 1].
  c.keys({keys::enter, keys::down, keys::down, keys::enter, keys::f10, "three", keys::f10, "one",
          keys::f10});
  EXPECT_TRUE(ask_finding(c.ctx, {"rebuttal_alive"}));

  ASSERT_GE(c.rt.windows.size(), 2u);
  // The help window opens before the menu, so the menu is the second window recorded.
  EXPECT_EQ(c.rt.windows[0], (WindowCall{3, 9, 16, " ", 0, 10, 4, 60}));
  const WindowCall& menu = c.rt.windows[1];
  EXPECT_EQ(menu.number, 81);
  EXPECT_EQ(menu.screen_attr, 4);
  EXPECT_EQ(menu.frame_attr, 10);
  EXPECT_EQ(menu.title, "Which of the following are true?");
  EXPECT_EQ(menu.row, 4);
  EXPECT_EQ(menu.col, 10);

  // The list keeps the menu's order, 3 before 1, and the bare finding is stored once however many
  // items are marked.
  EXPECT_EQ(kind_text(c.facts, Kind::fact),
            "fact([\"rebuttal_alive\",\"3\",\"1\"])\nfact([\"rebuttal_alive\"])\n");
  EXPECT_EQ(c.rt.transcript(),
            std::string(kHelpLines) +
                "** You selected:\n"
                "   Claimant's disability did not arise in whole or in part out of CME\n"
                "   Claimant is doing usual CME, or comparable gainful work\n" +
                std::string(kIncluded) + std::string(kIncluded));
  // The paragraph of statement 3 was offered first.
  EXPECT_EQ(c.rt.titles(5),
            (std::vector<std::string>{"Provide text for rebuttal", "Provide text for rebuttal"}));
  // Each paragraph is kept under the wording of its statement and not under the finding, so two
  // selections do not share one text.
  const std::string third =
      *c.facts.first_logtext("Claimant's disability did not arise in whole or in part out of CME");
  const std::string first =
      *c.facts.first_logtext("Claimant is doing usual CME, or comparable gainful work");
  // Only the end is compared, since the typed words come last in a paragraph that may already hold
  // text.
  EXPECT_EQ(third.substr(third.size() - 5), "three");
  EXPECT_EQ(first.substr(first.size() - 3), "one");
  EXPECT_EQ(c.rt.current_window(), 0);
}

TEST(AskFinding, AnEmptySelectionIsAnsweredWithTheNoneParagraph) {
  Consultation c;
  c.keys({keys::enter, keys::esc, keys::f10});
  // Choosing nothing is still an answer, so the result is true although the finding is stored as
  // false.
  EXPECT_TRUE(ask_finding(c.ctx, {"rebuttal_alive"}));
  EXPECT_EQ(kind_text(c.facts, Kind::nofact), "nofact([\"rebuttal_alive\"])\n");
  EXPECT_EQ(c.rt.transcript(), std::string(kHelpLines) + std::string(kIncluded));
  EXPECT_EQ(c.rt.titles(5), std::vector<std::string>{"Provide text for rebuttal"});
  // With no statement selected, the paragraph goes under the name of the finding itself.
  EXPECT_TRUE(c.facts.first_logtext("rebuttal_alive").has_value());
  // The help window went with the menu.
  EXPECT_EQ(c.rt.current_window(), 0);
}

TEST(AskFinding, TheYesNoQuestionIsPutOnce) {
  Consultation c;
  c.keys({"no", keys::enter});
  // The fallback returns the answer itself, so "no" gives false even though it was stored. An
  // empty selection, by contrast, gives true.
  EXPECT_FALSE(ask_finding(c.ctx, {"cme_10_or_more"}));
  EXPECT_EQ(c.rt.transcript(),
            "Is [\"cme_10_or_more\"] a fact ?\nno\n"
            "** You answered that [\"cme_10_or_more\"] is 'no'\n");
  EXPECT_EQ(kind_text(c.facts, Kind::nofact), "nofact([\"cme_10_or_more\"])\n");
  // Only one answer was queued, so a second asking would have ended the run before this point.
  EXPECT_FALSE(c.rt.keys_left());
}

TEST(AskYesNo, WritesTheWholeFindingInListNotation) {
  Consultation c;
  c.keys({"yes", keys::enter});
  // The quotes inside the second value test the escaping: the transcript shows each with a
  // backslash, in the question and in the echo alike.
  const Finding finding = {"interim_presumption", "say \"so\""};
  EXPECT_TRUE(ask_yes_no(c.ctx, finding));
  EXPECT_EQ(c.rt.transcript(),
            "Is [\"interim_presumption\",\"say \\\"so\\\"\"] a fact ?\nyes\n"
            "** You answered that [\"interim_presumption\",\"say \\\"so\\\"\"] is 'yes'\n");
  // The fact is found by the finding as given, with both values and plain quotes, so the escaping
  // belongs to the written form only.
  EXPECT_TRUE(c.facts.fact(finding));
}

TEST(RecordAnswer, YesIsTheFindingItselfAnyOtherAnswerItsValue) {
  Consultation c;
  // Each call adds its record in front, so the expected text lists the three in reverse. The "no"
  // does not replace the earlier "yes" for the same finding; both records stay.
  record_answer(c.ctx, "part_410_490", "yes");
  record_answer(c.ctx, "part_410_490", "no");
  record_answer(c.ctx, "no_of_dependents", "10");
  EXPECT_EQ(kind_text(c.facts, Kind::fact),
            "fact([\"no_of_dependents\",\"10\"])\n"
            "fact([\"part_410_490\",\"no\"])\n"
            "fact([\"part_410_490\"])\n");
}

}  // namespace
}  // namespace kovi
