/*
 * Checks the path from date text to day number: text_to_integer reads a run of digits,
 * text_date_number cuts a text into month, day and year, and date_number turns those into a count
 * of days. Failure at any stage appears as an empty optional, so the cases compare optionals
 * directly and dereference only where two counts are subtracted.
 */
#include "base/date.h"

#include <gtest/gtest.h>

namespace kovi {
namespace {

TEST(DateNumber, AddsTheDaysOfTheYearsMonthsAndDays) {
  // 494 is 1979 / 4 rounded down, the leap days of the years before 1980. 84 is three months of 28
  // days, 6 the days that January and March have beyond 28, the 1 between them the leap day of
  // 1980, and the last 1 the day of the month.
  EXPECT_EQ(date_number(1980, 4, 1), 365.0 * 1980 + 494 + 84 + 1 + 6 + 1);
  EXPECT_EQ(date_number(1980, 3, 1), 365.0 * 1980 + 494 + 56 + 1 + 3 + 1);
  EXPECT_EQ(*date_number(1980, 4, 1) - *date_number(1980, 3, 1), 31);
}

TEST(DateNumber, GrowsByOneAcrossMonthAndYearEnds) {
  EXPECT_EQ(*date_number(1980, 3, 1) - *date_number(1980, 2, 29), 1);
  EXPECT_EQ(*date_number(1980, 1, 1) - *date_number(1979, 12, 31), 1);
  EXPECT_EQ(*date_number(1979, 3, 1) - *date_number(1979, 2, 28), 1);
  EXPECT_LT(*date_number(1980, 3, 31), *date_number(1980, 4, 1));
}

TEST(DateNumber, FailsWhenTheRoundedMonthIsNotAMonth) {
  EXPECT_FALSE(date_number(1980, 0, 1));
  EXPECT_FALSE(date_number(1980, 13, 1));
  // Halves round up: 0.5 becomes month 1 and passes, 12.5 becomes 13 and fails. Rounding halves to
  // even would turn both results around.
  EXPECT_FALSE(date_number(1980, 0.4, 1));
  EXPECT_FALSE(date_number(1980, 12.5, 1));
  EXPECT_TRUE(date_number(1980, 12.4, 1));
  EXPECT_TRUE(date_number(1980, 0.5, 1));
}

TEST(TextDateNumber, ReadsMonthDayAndYear) {
  EXPECT_EQ(text_date_number("04011980"), date_number(1980, 4, 1));
  // Two blanks in the last two places mark a year of the 1900s, so 80 is read as 1980.
  EXPECT_EQ(text_date_number("040180  "), date_number(1980, 4, 1));
  EXPECT_EQ(text_date_number("12311988"), date_number(1988, 12, 31));
  // A two-digit year without the two blanks stays a two-digit year.
  EXPECT_EQ(text_date_number("040180"), date_number(80, 4, 1));
  // Blanks after the digits of a part are allowed.
  EXPECT_EQ(text_date_number("4 1 1980"), date_number(1980, 4, 1));
}

TEST(TextDateNumber, FailsOnShortTextsNonNumbersAndBadMonths) {
  // A part may end in a blank but not start with one, which is why " 4011980" and "04 11980" fail
  // while "4 1 1980" is read. "0401" fails because nothing is left for the year.
  for (std::string_view text : {"", "040", "0401", "13011980", "00011980", "ab011980", "04ab1980",
                                "0401198x", "        ", " 4011980", "04 11980"}) {
    EXPECT_FALSE(text_date_number(text)) << "[" << text << "]";
  }
}

TEST(TextToInteger, TakesDigitsFollowedOnlyByBlanks) {
  struct Case {
    std::string_view text;
    std::optional<long long> value;
  };
  // The smallest value is written as a subtraction because 9223372036854775808 does not fit a long
  // long, even with a minus sign before it. The last three texts lie just outside the range or far
  // beyond it and must fail, not wrap or clamp.
  const Case cases[] = {
      {"0", 0},
      {"12", 12},
      {"07", 7},
      {"12  ", 12},
      {"-5", -5},
      {"-5 ", -5},
      {"9223372036854775807", 9223372036854775807LL},
      {"-9223372036854775808", -9223372036854775807LL - 1},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {" 12", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {"1a", std::nullopt},
      {"12 3", std::nullopt},
      {"12\t", std::nullopt},
      {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(text_to_integer(c.text), c.value) << "[" << c.text << "]";
}

}  // namespace
}  // namespace kovi
