#include "base/date.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

namespace kovi {

namespace {

// Days in the months before month m, less 28 for each of them (index 0 unused).
constexpr std::array<double, 13> kMonthOffset = {0, 0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};

// Rounding as the run time does it: add 0.5 and cut off the fraction.
double round_half_up(double value) {
  return std::trunc(value + 0.5);
}

}  // namespace

double month_offset(int month) {
  if (month < 1 || month > 12) return 0;
  return kMonthOffset[static_cast<std::size_t>(month)];
}

std::optional<double> date_number(double year, double month, double day) {
  const double y = round_half_up(year);
  const double m = round_half_up(month);
  if (!(m >= 1 && m <= 12)) return std::nullopt;
  const double leap = (std::fmod(y, 4.0) == 0 && m > 2) ? 1 : 0;
  // (y - 1) / 4 in whole numbers, cut toward zero; division by 4 is exact in
  // doubles, so truncating the real quotient gives the integer quotient.
  const double leap_days = std::trunc((y - 1) / 4);
  return 365 * year + leap_days + 28 * (month - 1) + day + month_offset(static_cast<int>(m)) + leap;
}

std::optional<double> text_date_number(std::string_view text) {
  if (text.size() < 4) return std::nullopt;
  const std::string_view month_text = text.substr(0, 2);
  const std::string_view day_text = text.substr(2, 2);
  std::string year_text(text.substr(4));
  // A two-digit year followed by two blanks stands for 19 and those digits.
  if (year_text.size() == 4 && year_text[2] == ' ' && year_text[3] == ' ') {
    year_text = "19" + year_text.substr(0, 2);
  }
  const auto month = text_to_integer(month_text);
  const auto day = text_to_integer(day_text);
  const auto year = text_to_integer(year_text);
  if (!month || !day || !year) return std::nullopt;
  return date_number(static_cast<double>(*year), static_cast<double>(*month),
                     static_cast<double>(*day));
}

std::optional<long long> text_to_integer(std::string_view text) {
  long long value = 0;
  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc()) return std::nullopt;  // no digits, or out of range
  for (const char* c = rest; c != end; ++c) {
    if (*c != ' ') return std::nullopt;
  }
  return value;
}

}  // namespace kovi
