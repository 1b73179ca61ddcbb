/*
 * Pins the catalogue of questions put to the judge: its size, its order at chosen places, its
 * exact texts, and the two lookups, by name with a kind and by name alone. The expected strings
 * are written out here and not taken from the catalogue, so one changed letter or blank fails a
 * test. The tests share nothing but the yes/no choice list and change nothing, so their order does
 * not matter.
 */
#include "law/questions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kovi {
namespace {

const Strings kYesNo = {"yes", "no"};

TEST(QuestionCatalogue, HoldsTwentyFourRecordsWithUniqueNamesInOrder) {
  const auto questions = all_questions();
  // Stops the test on a wrong count, since the fixed index 18 below would read past the end of a
  // shorter list.
  ASSERT_EQ(questions.size(), 24u);
  EXPECT_EQ(questions.front().name, "due_to_cwp");
  // The order is pinned at the front, here and at the back; two other records could change places
  // unnoticed.
  EXPECT_EQ(questions[18].name, "rebuttal_alive");
  EXPECT_EQ(questions.back().name, "no_of_dependents");
  std::set<std::string_view> names;
  for (const Question& q : questions) {
    // The second member of the result is false for a name already in the set, so a duplicate fails
    // and prints itself.
    EXPECT_TRUE(names.insert(q.name).second) << q.name;
    EXPECT_FALSE(q.choices.empty()) << q.name;
    EXPECT_FALSE(q.text.empty()) << q.name;
    const bool rebuttal = q.name == "rebuttal_alive" || q.name == "rebuttal_dead";
    EXPECT_EQ(q.kind, rebuttal ? QuestionKind::multiple : QuestionKind::single) << q.name;
  }
}

TEST(QuestionCatalogue, TextsAreExact) {
  struct Case {
    std::string_view name;
    std::string_view text;
  };
  const Case cases[] = {
      {"due_to_cwp", "Did the miner die due to CWP ?"},
      {"not_disabled_due_to_cmp", "Was miner not disabled (even partially) due to pneumoconiosis?"},
      {"years_25_prior_to_6_30_71", "Did the miner have 25 years of CME prior to June 30, 1971?"},
      {"blood_gas_evidence_judge", "Is the blood gas evidence positive?"},
      {"eligible_410_subpart_d", "Is the claimant entitled under Part 410, subpart D?"},
      {"eligible_410_judge", "Is the claimant eligible for benefits?"},
      {"no_of_dependents", "Please enter the number of dependents"},
  };
  for (const Case& c : cases) {
    const auto q = lookup_question(c.name, QuestionKind::single);
    ASSERT_TRUE(q) << c.name;
    EXPECT_EQ(q->name, c.name);
    EXPECT_EQ(q->text, c.text);
  }
  // Lists compare element by element, so "no" before "yes" would fail as well.
  EXPECT_EQ(lookup_question("one_lay", QuestionKind::single)->choices, kYesNo);
}

TEST(QuestionCatalogue, RebuttalStatementsAreExact) {
  const auto alive = lookup_question("rebuttal_alive", QuestionKind::multiple);
  ASSERT_TRUE(alive);
  EXPECT_EQ(alive->text, "Which of the following are true?");
  // The position counts as much as the wording, because a selected statement is recorded by its
  // number.
  EXPECT_EQ(alive->choices, (Strings{"Claimant is doing usual CME, or comparable gainful work",
                                     "Claimant is able to do usual CME, or comparable gainful work",
                                     "Claimant's disability did not arise in whole or in part out "
                                     "of CME",
                                     "Claimant does not have CWP"}));
  const auto dead = lookup_question("rebuttal_dead", QuestionKind::multiple);
  ASSERT_TRUE(dead);
  EXPECT_EQ(dead->text, "Which of the following are true?");
  // This list has no counterpart to "is doing usual CME", so the numbers shift: the statement on
  // CWP is the fourth for a living miner and the third for a deceased one.
  EXPECT_EQ(dead->choices,
            (Strings{"Miner was able to do usual CME, or comparable gainful work at death",
                     "Miner's disability did not arise in whole or in part out of CME",
                     "Miner did not have CWP"}));
}

TEST(QuestionCatalogue, DependentsAreChosenAsTexts) {
  const auto q = lookup_question_any_kind("no_of_dependents");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->kind, QuestionKind::single);
  EXPECT_EQ(q->choices, (Strings{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(LookupQuestion, TheKindMustMatchToo) {
  // Both names exist in the catalogue, as the last check shows, so these two lookups fail by their
  // kind alone.
  EXPECT_FALSE(lookup_question("rebuttal_alive", QuestionKind::single));
  EXPECT_FALSE(lookup_question("due_to_cwp", QuestionKind::multiple));
  EXPECT_TRUE(lookup_question("due_to_cwp", QuestionKind::single));
}

TEST(LookupQuestion, NamesMatchExactly) {
  // Near misses: a finding that has a rule but no question, an empty name, a capital letter, a
  // trailing blank and a mere prefix. Names are neither trimmed nor folded.
  for (std::string_view name : {"cme_10_or_more", "", "Due_to_cwp", "due_to_cwp ", "due_to"}) {
    EXPECT_FALSE(lookup_question(name, QuestionKind::single)) << name;
    EXPECT_FALSE(lookup_question_any_kind(name)) << name;
  }
}

TEST(LookupQuestionAnyKind, GivesTheRecordOfEitherKind) {
  const auto multiple = lookup_question_any_kind("rebuttal_dead");
  ASSERT_TRUE(multiple);
  EXPECT_EQ(multiple->kind, QuestionKind::multiple);
  EXPECT_EQ(multiple->choices.size(), 3u);
  const auto single = lookup_question_any_kind("totally_disabled");
  ASSERT_TRUE(single);
  EXPECT_EQ(single->kind, QuestionKind::single);
  EXPECT_EQ(single->text, "Is there sufficient evidence for total disability ?");
  EXPECT_EQ(single->choices, kYesNo);
}

}  // namespace
}  // namespace kovi
