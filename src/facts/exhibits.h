// Exhibit records of the case record and exhibit lists.
#pragma once

#include <cstddef>
#include <string>

#include "facts/fact_base.h"

namespace kovi {

// An exhibit list chosen for weighing: entry by entry, the exhibit label
// (what the trace shows) and the value of that entry's own record that the
// weighing judges (the reading of an X-ray, the positive flag of a study).
struct ExhibitList {
  Strings labels;
  Strings values;

  void append(const ExhibitList& more);
};

// Every fit of the pattern, in fact-base order, repeats kept: its label (at
// position 2) and its string at value_position (counted from 1).
ExhibitList collect_exhibit_list(const FactBase& facts, const Pattern& pattern,
                                 std::size_t value_position);

// True when some fact record fits the pattern.
bool exhibit_exists(const FactBase& facts, const Pattern& pattern);
// The strings at position 2 of every fit, in fact-base order, repeats kept.
Strings collect_exhibits(const FactBase& facts, const Pattern& pattern);
// An exhibit list in term form: ["DX-1","DX-2"], "[]" when empty.
std::string exhibit_list_term(const Strings& exhibits);

}  // namespace kovi
