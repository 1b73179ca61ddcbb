/*
 * Checks how a claim gets its rule base and what that rule base holds. A filing date in the facts
 * leads rule_base_for() to Part 727 or to null, and ClaimPeriod is tested at the borders of its
 * dates. The tables of Part 727 are then probed by name. Last, a small rule base made up here is
 * run through apply_rules(), to show that the engine takes its rules from the inquiry it is given.
 */
#include "law/rule_base.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "law/part727/rule_base.h"

namespace kovi {
namespace {

// The date is stored as given, with no check, so a test can also file a malformed one.
FactBase filed_on(std::string_view date) {
  FactBase facts;
  facts.add_end(Record(Kind::fact, {"date_claim_filed", date}));
  return facts;
}

TEST(RuleBaseChoice, TheFilingDateChoosesPart727OrNone) {
  struct Case {
    std::optional<std::string> filed;
    bool part727;
  };
  // Dates are text in the order month, day, year; a two-digit year is padded with two blanks to
  // eight characters. "033180  " is the last day that gets Part 727 and "040180  " the first that
  // does not. Letters, month 13, an empty text and a missing fact also give none.
  const std::vector<Case> cases = {
      {"033180  ", true},  {"03311980", true},    {"010170  ", true},  {"040180  ", false},
      {"04011980", false}, {"010185  ", false},   {"ab0179  ", false}, {"130179  ", false},
      {"", false},         {std::nullopt, false},
  };
  for (const Case& c : cases) {
    // No date at all is a different case from an empty one: std::nullopt leaves the fact out,
    // while "" records it with an empty value.
    const FactBase facts = c.filed ? filed_on(*c.filed) : FactBase();
    const RuleBase* chosen = rule_base_for(facts);
    // Addresses are compared, so the very same rule base object must come back, not an equal copy.
    EXPECT_EQ(chosen, c.part727 ? &part727::rule_base() : nullptr) << c.filed.value_or("none");
    // A refused claim still has the rule base whose words refuse it.
    EXPECT_EQ(&claim_rule_base(facts), &part727::rule_base());
  }
}

TEST(ClaimPeriod, CoversFromTheFirstDateUpToTheSecond) {
  const double march_31 = *date_number(1980, 3, 31);
  const double april_1 = *date_number(1980, 4, 1);
  // The two periods share April 1, 1980 as their border. The end is exclusive and the start
  // inclusive, so that day belongs to the second period alone.
  const ClaimPeriod before{std::nullopt, DateThreshold{{1980, 4, 1}, "727.200"}};
  const ClaimPeriod after{DateThreshold{{1980, 4, 1}, "718.2"}, std::nullopt};
  EXPECT_TRUE(before.covers(march_31));
  EXPECT_FALSE(before.covers(april_1));
  EXPECT_FALSE(after.covers(march_31));
  EXPECT_TRUE(after.covers(april_1));
  // The extra parentheses are needed: without them the macro would take the comma inside the
  // braces as one between its arguments.
  EXPECT_TRUE((ClaimPeriod{std::nullopt, std::nullopt}.covers(march_31)));
}

TEST(Part727RuleBase, HoldsEveryTableOfTheClaimsItDecides) {
  const RuleBase& base = part727::rule_base();
  EXPECT_EQ(base.title, "Part 727");
  EXPECT_EQ(base.claim, names::eligible);
  ASSERT_NE(base.rule(names::eligible), nullptr);
  EXPECT_EQ(base.rule(names::part_410_490), nullptr);
  // The kind is part of the lookup, so the same name with the wrong kind finds nothing.
  EXPECT_TRUE(base.question(names::rebuttal_alive, QuestionKind::multiple));
  EXPECT_FALSE(base.question(names::rebuttal_alive, QuestionKind::single));
  EXPECT_TRUE(base.suggestion(names::not_disabled_due_to_cmp, "yes"));
  EXPECT_EQ(base.findings_order.size(), 38U);
  EXPECT_EQ(base.finding_words(names::rebutted).citation, base.rule(names::rebutted)->citation);
  EXPECT_EQ(base.all_questions().size(), base.questions.size());
}

// A second rule base beside Part 727, with a rule table of its own: the
// engine applies whichever rule base the inquiry gives it.
bool always(Inquiry& inquiry) {
  // The text is the proof that this alternative ran: the test reads it back from the inquiry.
  inquiry.write("held\n");
  return true;
}
void give_up(Inquiry&) {}

constexpr std::array kOnlyAlternative = {Alternative{"718.202", "it holds", always}};
constexpr std::array kOtherRules = {Rule{"entitled", "718.204", kOnlyAlternative, give_up}};

// The least an Inquiry needs for one rule: write() collects text, and the other actions do nothing
// because the rule above does not use them.
class OtherInquiry : public Inquiry {
 public:
  OtherInquiry() {
    base_.title = "Part 718";
    base_.claim = "entitled";
    base_.rules = kOtherRules;
  }
  const FactBase& fact_base() const override { return facts_; }
  const RuleBase& rule_base() const override { return base_; }
  bool establish(const Finding&) override { return false; }
  void add_front(Record) override {}
  void add_end(Record) override {}
  void write(std::string_view text) override { written += text; }
  void add_paragraph(std::string_view, const Strings&, ParagraphMode) override {}
  void offer_paragraph(const Finding&, std::string_view) override {}
  std::optional<std::string> years_of_employment() override { return std::nullopt; }
  void ask(const Finding&) override {}

  std::string written;

 private:
  FactBase facts_;
  RuleBase base_{};
};

TEST(ApplyRules, RunsTheRulesOfTheInquirysRuleBase) {
  OtherInquiry inquiry;
  EXPECT_TRUE(apply_rules(inquiry, {"entitled"}));
  EXPECT_EQ(inquiry.written, "held\n");
  // Part 727's claim has no rule in the other rule base.
  EXPECT_FALSE(apply_rules(inquiry, {std::string(names::eligible)}));
}

}  // namespace
}  // namespace kovi
