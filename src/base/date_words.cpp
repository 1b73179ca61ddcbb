#include "base/date_words.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "base/date.h"

namespace kovi {

namespace {

// The month names of dates in words, each with its trailing blank.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January ", "February ", "March ",     "April ",   "May ",      "June ",
    "July ",    "August ",   "September ", "October ", "November ", "December "};

// Days from the start of the year to the end of each month.
constexpr std::array<double, 12> kEndOfMonthLeap = {31,  60,  91,  121, 152, 182,
                                                    213, 244, 274, 305, 335, 366};
constexpr std::array<double, 12> kEndOfMonth = {31,  59,  90,  120, 151, 181,
                                                212, 243, 273, 304, 334, 365};

// A whole number held as a real, in decimal without leading zeros.
std::string whole_number_text(double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.0f", value + 0.0);  // + 0.0 turns -0 into 0
  return buffer;
}

// The date in words of a date number: the month and day are read back from
// the number, so a day beyond the end of its month carries into the next.
std::optional<std::string> words_of_date_number(double n) {
  const double year = std::trunc((n - n / 1461) / 365);
  const double day_of_year = n - (365 * year + std::floor((year - 1) / 4));
  const bool leap_year = std::fmod(year, 4.0) == 0;
  const auto& ends = leap_year ? kEndOfMonthLeap : kEndOfMonth;
  std::size_t month = 0;
  while (month < ends.size() && ends[month] < day_of_year) ++month;
  if (month == ends.size()) return std::nullopt;  // no month holds that day
  const int m = static_cast<int>(month) + 1;
  const double leap = (leap_year && m > 2) ? 1 : 0;
  const double day = day_of_year - 28 * (m - 1) - month_offset(m) - leap;
  std::string words(kMonthNames[month]);
  words += whole_number_text(day);
  words += ", ";
  words += whole_number_text(year);
  return words;
}

}  // namespace

std::optional<std::string> date_words(std::string_view date_text) {
  const auto n = text_date_number(date_text);
  if (!n) return std::nullopt;
  return words_of_date_number(*n);
}

std::optional<std::string> date_words(const Date& date) {
  const auto n = date_number(date.year, date.month, date.day);
  if (!n) return std::nullopt;
  return words_of_date_number(*n);
}

std::string_view month_name(int month) {
  if (month < 1 || month > 12) return {};
  const std::string_view name = kMonthNames[static_cast<std::size_t>(month) - 1];
  return name.substr(0, name.size() - 1);
}

}  // namespace kovi
