// Exhibit records of the case record and exhibit lists.
#pragma once

#include <string>

#include "facts/fact_base.h"

namespace kovi {

// True when some fact record fits the pattern.
bool exhibit_exists(const FactBase& facts, const Pattern& pattern);
// The strings at position 2 of every fit, in fact-base order, repeats kept.
Strings collect_exhibits(const FactBase& facts, const Pattern& pattern);
// An exhibit list in term form: ["DX-1","DX-2"], "[]" when empty.
std::string exhibit_list_term(const Strings& exhibits);

}  // namespace kovi
