/*
 * Checks which month benefits_month picks from a claim's dates, and the rule text and citation
 * that come with it. One loop runs a table of cases, building a fresh FactBase for each, so that
 * no record carries over to the next. The cases cover living miners, survivors' claims, a deceased
 * miner's own claim, months before 1974 and dates that cannot be read.
 */
#include "law/benefits_month.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kovi {
namespace {

TEST(BenefitsMonth, TheMonthSec725503Gives) {
  struct Case {
    std::string label;
    std::vector<Strings> records;
    std::optional<std::pair<int, int>> month;  // year, month
    std::string rule_starts;
  };
  // A living miner's date_of_death is eight blanks, as wide as a filled field such as "061579  ".
  // Cases that leave the record out expect the living miner's result as well.
  const std::string alive(8, ' ');
  const std::vector<Case> cases = {
      {"living, onset not shown: the month of filing",
       {{"date_of_death", alive},
        {"miner", "JOHN"},
        {"claimant", "JOHN"},
        {"date_claim_filed", "061579  "}},
       std::pair{1979, 6},
       "the month in which the claim was filed"},
      {"living, onset found",
       {{"date_of_death", alive}, {"date_claim_filed", "061579  "}, {"date_of_onset", "110278  "}},
       std::pair{1978, 11},
       "the month of onset"},
      {"a four-digit year", {{"date_claim_filed", "06151979"}}, std::pair{1979, 6}, "the month in"},
      {"never before January 1974",
       {{"date_claim_filed", "061579  "}, {"date_of_onset", "050170  "}},
       std::pair{1974, 1},
       "the first month"},
      {"survivor: the month of death",
       {{"date_of_death", "021077  "},
        {"miner", "JOHN"},
        {"claimant", "MARY"},
        {"date_claim_filed", "061579  "},
        {"date_of_onset", "110276  "}},
       std::pair{1977, 2},
       "the month of the miner's death"},
      {"survivor of a miner who died before 1974",
       {{"date_of_death", "031272  "},
        {"miner", "JOHN"},
        {"claimant", "MARY"},
        {"date_claim_filed", "061579  "}},
       std::pair{1974, 1},
       "the first month"},
      {"the deceased miner's own claim: onset or filing",
       {{"date_of_death", "021077  "},
        {"miner", "JOHN"},
        {"claimant", "JOHN"},
        {"date_claim_filed", "061576  "}},
       std::pair{1976, 6},
       "the month in which"},
      {"an onset that cannot be read: filing",
       {{"date_claim_filed", "061579  "}, {"date_of_onset", "13xx79  "}},
       std::pair{1979, 6},
       "the month in which"},
      {"no date to read", {{"date_claim_filed", "ab"}}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    FactBase facts;
    for (const Strings& r : c.records) facts.add_end(make_fact(r));
    const std::optional<BenefitsMonth> paid = benefits_month(facts);
    // A mismatch must end the test here: a month found where none is expected would leave *c.month
    // below without a value. When both are empty, as for the filing date "ab", there is nothing
    // more to compare.
    ASSERT_EQ(paid.has_value(), c.month.has_value()) << c.label;
    if (!paid) continue;
    EXPECT_EQ((std::pair{paid->year, paid->month}), *c.month) << c.label;
    EXPECT_TRUE(paid->rule.starts_with(c.rule_starts)) << c.label << ": " << paid->rule;
    EXPECT_EQ(paid->citation, "725.503");
  }
}

}  // namespace
}  // namespace kovi
