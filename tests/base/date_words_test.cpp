/*
 * Checks date_words, which turns a date text or a Date into words such as "March 3, 1979", and
 * month_name, which supplies the month. A day outside its month is carried into the neighbouring
 * month, whereas a month outside 1 to 12 gives an empty optional.
 */
#include "base/date_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/date.h"

namespace kovi {
namespace {
TEST(DateWords, WordsTheDateOfADateText) {
  struct Case {
    std::string_view text;
    std::optional<std::string> words;
  };
  // Only the day carries over: February 30, 1987 is two days past the 28th and becomes March 2,
  // and day 0 of January 1980 steps back across the year end. Month 13 is refused and does not
  // become January of the next year.
  const Case cases[] = {
      {"12311988", "December 31, 1988"},
      {"030379  ", "March 3, 1979"},
      {"01011901", "January 1, 1901"},
      {"02291980", "February 29, 1980"},
      {"02291987", "March 1, 1987"},  // a day past the month's end carries over
      {"02301987", "March 2, 1987"},
      {"03001987", "February 28, 1987"},  // day 0 is the last of the month before
      {"01001980", "December 31, 1979"},
      {"040179  ", "April 1, 1979"},
      {"040179", "April 1, 79"},  // without the two blanks the year stays 79
      {"13011980", std::nullopt},
      {"00011980", std::nullopt},
      {"ab011980", std::nullopt},
      {"01ab1980", std::nullopt},
      {"0101ab  ", std::nullopt},
      {"010", std::nullopt},
      {"        ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(date_words(c.text), c.words) << "[" << c.text << "]";
}

TEST(DateWords, WordsACalendarDate) {
  EXPECT_EQ(date_words(Date{1979, 3, 3}), "March 3, 1979");
  EXPECT_EQ(date_words(Date{2024, 2, 29}), "February 29, 2024");
  EXPECT_FALSE(date_words(Date{2024, 13, 1}));
  EXPECT_FALSE(date_words(Date{2024, 0, 1}));
}

TEST(DateWords, EveryRealDateFrom1901To2099WordsBackToItself) {
  const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // Testing only for a multiple of four is right for this range, since 2000 was a leap year.
      // Widening the loop to 1900 or 2100 would need the century rule, as neither is one.
      const int days = month_days[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
      for (int day = 1; day <= days; ++day) {
        // The expected text takes its month from month_name itself, so a misspelt month would pass
        // here; the literal names in the MonthName test below cover that.
        const std::string expected = std::string(month_name(month)) + " " + std::to_string(day) +
                                     ", " + std::to_string(year);
        char text[32];
        // The zero padding keeps each part at its fixed place: March 3, 1979 must be "03031979",
        // not "331979".
        std::snprintf(text, sizeof text, "%02d%02d%04d", month, day, year);
        // Stops at the first wrong date, as a general error would otherwise print a failure for
        // each of some 72,000 days.
        ASSERT_EQ(date_words(text), expected);
        ASSERT_EQ(date_words(Date{year, month, day}), expected);
      }
    }
  }
}

TEST(MonthName, NamesTheMonthsWithoutABlank) {
  EXPECT_EQ(month_name(1), "January");
  EXPECT_EQ(month_name(9), "September");
  EXPECT_EQ(month_name(12), "December");
  // A number outside 1 to 12 gives an empty text, not an empty optional as date_words does, so
  // callers have to test for emptiness.
  EXPECT_EQ(month_name(0), "");
  EXPECT_EQ(month_name(13), "");
}

}  // namespace
}  // namespace kovi
