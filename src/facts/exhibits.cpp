#include "facts/exhibits.h"

#include <optional>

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

ExhibitList collect_exhibit_list(const FactBase& facts, const Pattern& pattern,
                                 std::size_t value_position) {
  ExhibitList list;
  // Made at their size at once: a list of a third of a million exhibits
  // would otherwise be copied into twice the memory some twenty times.
  if (const std::optional<std::size_t> most = facts.most_fits(pattern)) {
    list.labels.reserve(*most);
    list.values.reserve(*most);
  }
  FactMatches matches = facts.match_facts(pattern);
  while (const Record* record = matches.next()) {
    if (record->size() < 2 || record->size() < value_position) continue;
    list.labels.push_back(record->at(1));
    list.values.push_back(record->at(value_position - 1));
  }
  return list;
}

void ExhibitStrings::append(const ExhibitStrings& more) {
  views_.insert(views_.end(), more.views_.begin(), more.views_.end());
}

void ExhibitList::append(const ExhibitList& more) {
  labels.append(more.labels);
  values.append(more.values);
}

std::string exhibit_list_term(const Strings& exhibits) {
  return list_notation(exhibits);
}

std::string exhibit_labels_term(const ExhibitStrings& labels, std::string_view after) {
  return list_notation_of_views(labels.views(), after);
}

}  // namespace kovi
