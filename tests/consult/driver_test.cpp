/*
 * Runs the claim date check over a table of filing dates. Each case starts a fresh Consultation,
 * records the date as a fact unless the case has none, and compares both the verdict and the whole
 * transcript. An accepted date must write nothing, and a refused one exactly the refusal text,
 * whether the date is too late, unreadable or absent.
 */
#include "consult/driver.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace keys = key_bytes;
using testing::Consultation;

constexpr std::string_view kRefusal =
    "***** Sorry, KOVI, in its current version, is only able to\n"
    "      process claims filed before April 1, 1980, the date upon\n"
    "      which the permanent medical standards at Part 718 of the\n"
    "      regulations took effect.  For now, you are on your own with\n"
    "      this case.\n"
    "\n";

// --- the claim date ------------------------------------------------------------

struct ClaimDate {
  const char* label;
  // No value leaves the fact out altogether, while an empty string records a fact with an empty
  // date.
  std::optional<std::string> filed;
  bool accepted;
};

class ClaimDates : public ::testing::TestWithParam<ClaimDate> {};

TEST_P(ClaimDates, OnlyClaimsFiledBeforeApril1980AreConsidered) {
  const ClaimDate& d = GetParam();
  Consultation c;
  if (d.filed) c.case_facts({{"date_claim_filed", *d.filed}});
  EXPECT_EQ(check_claim_date(c.ctx), d.accepted);
  EXPECT_EQ(c.rt.transcript(), d.accepted ? "" : kRefusal);
}

// Dates fill eight characters, with a two-digit year padded by two blanks or a four-digit year.
// March 31 and April 1, 1980 stand on either side of the limit in both forms. The cases with
// letters and month 13 carry the year 79, so they are refused for being no date and not for being
// late.
INSTANTIATE_TEST_SUITE_P(Cases, ClaimDates,
                         ::testing::Values(ClaimDate{"march_31_1980", "033180  ", true},
                                           ClaimDate{"april_1_1980", "040180  ", false},
                                           ClaimDate{"march_31_1979", "033179  ", true},
                                           ClaimDate{"four_digit_year_before", "03311980", true},
                                           ClaimDate{"four_digit_year_on", "04011980", false},
                                           ClaimDate{"later_year", "010185  ", false},
                                           ClaimDate{"letters", "ab0179  ", false},
                                           ClaimDate{"month_13", "130179  ", false},
                                           ClaimDate{"too_short", "031", false},
                                           ClaimDate{"empty", "", false},
                                           ClaimDate{"blank", std::string(8, ' '), false},
                                           ClaimDate{"missing", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<ClaimDate>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace
}  // namespace kovi
