// Filling paragraphs into the lines of the decision, and dates in words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

// Fills a text into lines that stay below column 78 (a tab counts 8).
std::string reflow_text(std::string_view text);
// The parts joined with one blank between neighbours, then reflowed.
std::string paragraph_text(const Strings& parts);
// "March 3, 1979" for a date text of the case record; fails on a bad date.
std::optional<std::string> date_words(std::string_view date_text);
// The date in words of a calendar date (the system date).
std::optional<std::string> date_words(const Date& date);
// "January" to "December", without a trailing blank.
std::string_view month_name(int month);

}  // namespace kovi
