#include "facts/exhibits.h"

#include "facts/record_text.h"

namespace kovi {

bool exhibit_exists(const FactBase& facts, const Pattern& pattern) {
  return facts.match_facts(pattern).next() != nullptr;
}

Strings collect_exhibits(const FactBase& facts, const Pattern& pattern) {
  Strings exhibits;
  FactMatches matches = facts.match_facts(pattern);
  while (const Record* record = matches.next()) {
    // A pattern of fewer than two positions can fit a record of one string;
    // such a fit has no exhibit label.
    if (record->size() >= 2) exhibits.emplace_back(record->at(1));
  }
  return exhibits;
}

std::string exhibit_list_term(const Strings& exhibits) {
  return list_notation(exhibits);
}

}  // namespace kovi
