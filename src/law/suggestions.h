// The suggested-text catalogue: the stock paragraphs of the findings section.
// Each rule base has its own (law/rule_base.h); the lookups here are those of
// the rule base of claims under Part 727.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/fixed_strings.h"

namespace kovi {

struct Suggestion {
  std::string_view key;
  std::string_view selector;
  std::string_view title;
  Strings lines;
};

// A record of a catalogue, as the table holds it. The first piece begins
// with the paragraph's tab; in use the pieces are joined with one blank
// between neighbours.
struct SuggestionRecord {
  std::string_view key;
  std::string_view selector;
  std::string_view title;
  FixedStrings pieces;

  Suggestion suggestion() const { return Suggestion{key, selector, title, pieces.to_strings()}; }
};

std::optional<Suggestion> lookup_suggestion(std::string_view key, std::string_view selector);
// Every record, in catalogue order.
std::vector<Suggestion> all_suggestions();

}  // namespace kovi
