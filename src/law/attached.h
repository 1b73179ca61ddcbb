// Which paragraphs of decision text the consultation attaches on the road
// that a fact base's answers and conclusions take. The rule table is walked
// as a consultation would run it, without asking anything and without
// adding a record: each finding is taken as the fact base records it, and
// the rules of every finding on the road are visited so that the paragraphs
// they attach are seen, also where the finding was settled long before.
// A paragraph kept in the fact base from a road that the consultation no
// longer takes (an answer given later, a question answered after it was
// left open) is not on it.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "facts/fact_base.h"

namespace kovi {

// The names of the paragraphs on the road; nullopt when no consultation runs
// on this fact base (no case number or claimant, or a claim filed too late).
std::optional<std::set<std::string>> attached_paragraphs(const FactBase& facts);

}  // namespace kovi
