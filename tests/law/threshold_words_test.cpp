/*
 * Checks that wording built from the threshold dates and numbers agrees with the date words used
 * elsewhere and with the full sentences expected.
 */
#include "law/threshold_words.h"

#include <gtest/gtest.h>

#include "base/date_words.h"
#include "law/thresholds.h"
#include "law/trace_lines.h"

namespace kovi {
namespace {

TEST(ThresholdWords, DatesReadAsTheDecisionWritesThem) {
  for (const DateThreshold& t : {thresholds::kDeath727_204, thresholds::kEmployment727_204,
                                 thresholds::kClaimsFiledBefore}) {
    // If date_words() gives nothing, "?" stands in, so the comparison fails with a readable
    // message.
    EXPECT_EQ(text_of(t.date).view(), date_words(t.date).value_or("?"));
  }
  // Numbers and texts are joined in order; zero must still print a digit and a negative number its
  // sign.
  EXPECT_EQ(text_of(0, " ", -12, " ", 1980).view(), "0 -12 1980");
}

TEST(ThresholdWords, TraceLinesStateTheThresholdsTheRulesTest) {
  EXPECT_EQ(trace::kDiedBefore, ">> miner died before March 1, 1978\n");
  EXPECT_EQ(trace::kNotYears10, ">> miner did not have 10 or more years of CME\n");
  EXPECT_EQ(thresholds::words::kSurvivorsRoute.view(),
            "the survivors of a miner who died on or before March 1, 1978 after 25 years of "
            "coal-mine employment before June 30, 1971 are entitled");
}

}  // namespace
}  // namespace kovi
