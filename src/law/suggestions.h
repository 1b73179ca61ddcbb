// The suggested-text catalogue: the stock paragraphs of the findings section.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

struct Suggestion {
  std::string_view key;
  std::string_view selector;
  std::string_view title;
  Strings lines;
};

std::optional<Suggestion> lookup_suggestion(std::string_view key, std::string_view selector);
// Every record, in catalogue order.
std::vector<Suggestion> all_suggestions();

}  // namespace kovi
