// Dates in words, as the decision writes them: "March 3, 1979".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date.h"

namespace kovi {

// "March 3, 1979" for a date text of the case record; fails on a bad date.
std::optional<std::string> date_words(std::string_view date_text);
// The date in words of a calendar date (the system date).
std::optional<std::string> date_words(const Date& date);
// "January" to "December", without a trailing blank.
std::string_view month_name(int month);

}  // namespace kovi
