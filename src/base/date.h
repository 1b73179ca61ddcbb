// Date numbers: reals that grow by one per day, to compare dates.
#pragma once

#include <optional>
#include <string_view>

namespace kovi {

// A calendar date, as the system clock gives it.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Fails when the rounded month is outside 1 to 12.
std::optional<double> date_number(double year, double month, double day);
// Month in characters 1-2, day in 3-4, the year in the rest ("79  " reads as
// 1979). Fails on a text shorter than four characters or a part that is not a
// number.
std::optional<double> text_date_number(std::string_view text);
// The month table: the days in the months before month (1 to 12), less 28 for
// each of them (0 for any other month).
double month_offset(int month);
// Text to integer: digits, then only blanks (an optional leading minus sign).
std::optional<long long> text_to_integer(std::string_view text);

}  // namespace kovi
