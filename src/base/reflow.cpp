#include "base/reflow.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "base/lists.h"
#include "base/date.h"
#include "base/utf8.h"

namespace kovi {

namespace {

// A line holds columns 0 to 77: a word goes on a line only while the column
// after it stays below this.
constexpr std::size_t kLineLimit = 78;
// A tab counts this many columns wherever it stands.
constexpr std::size_t kTabWidth = 8;

// The month names of dates in words, each with its trailing blank.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January ", "February ", "March ",     "April ",   "May ",      "June ",
    "July ",    "August ",   "September ", "October ", "November ", "December "};

// Days from the start of the year to the end of each month.
constexpr std::array<double, 12> kEndOfMonthLeap = {31,  60,  91,  121, 152, 182,
                                                    213, 244, 274, 305, 335, 366};
constexpr std::array<double, 12> kEndOfMonth = {31,  59,  90,  120, 151, 181,
                                                212, 243, 273, 304, 334, 365};

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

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

std::string reflow_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 64 + 1);
  std::size_t column = 0;
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (pos < size) {
    const char c = text[pos];
    if (c == ' ' && column == 0) {  // blanks at the start of a line are dropped
      ++pos;
      continue;
    }
    // A line break of the text ends the line wherever it stands. (Breaking a
    // full line before it as well would leave an empty line inside the
    // paragraph each time a reflowed text is reflowed again.)
    if (c == '\n') {
      out += c;
      column = 0;
      ++pos;
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (column >= kLineLimit) {  // the line is full: break before the blank
        out += '\n';
        column = 0;
        continue;
      }
      out += c;
      column += c == ' ' ? 1 : kTabWidth;
      ++pos;
      continue;
    }
    // A word: the run up to the next blank, tab or newline, measured in
    // characters.
    std::size_t end = pos;
    std::size_t width = 0;
    while (end < size) {
      const auto b = static_cast<unsigned char>(text[end]);
      if (b < 0x80) {
        if (is_white(static_cast<char>(b))) break;
        ++end;
      } else {
        end += utf8::char_length(text, end);
      }
      ++width;
    }
    // A word that does not fit goes to the start of the next line. A word of
    // a whole line or more stands alone there, and its line runs long.
    if (column > 0 && column + width >= kLineLimit) {
      out += '\n';
      column = 0;
    }
    out.append(text.data() + pos, end - pos);
    column += width;
    pos = end;
  }
  return out;
}

std::string paragraph_text(const Strings& parts) {
  return reflow_text(join_with_blank(parts));
}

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
