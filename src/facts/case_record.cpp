/*
 * Looks up case fields in the fact base; a stored blank comes back unchanged, distinct from
 * nullopt for no record.
 */
#include "facts/case_record.h"

namespace kovi {

std::optional<std::string> case_value(const FactBase& facts, std::string_view field) {
  Pattern pattern{{std::string(field), std::nullopt}, /*exact=*/true};
  FactMatches matches = facts.match_facts(std::move(pattern));
  // The exact two-string pattern guarantees that position 1 exists.
  if (const Record* record = matches.next()) return std::string(record->at(1));
  return std::nullopt;
}

namespace {

bool all_blanks(std::string_view value, std::size_t width) {
  // Without the length test an empty value would pass, having no non-blank either.
  return value.size() == width && value.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

bool is_blank_field(std::string_view value) {
  return all_blanks(value, 30);
}
bool is_blank_date(std::string_view value) {
  return all_blanks(value, 8);
}

}  // namespace kovi
