/*
 * Finds the outermost characters that are not blanks and copies what they enclose.
 */
#include "base/trim.h"

namespace kovi {

std::string trim_trailing_blanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  return std::string(text.substr(0, last + 1));
}

std::string trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Some character is not a blank here, so the backward search cannot give npos.
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace kovi
