// Filling paragraphs into the lines of the decision.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/lists.h"

namespace kovi {

// Fills a text into lines that stay below column 78 (a tab counts 8).
std::string reflow_text(std::string_view text);
// The parts joined with one blank between neighbours, then reflowed.
std::string paragraph_text(const Strings& parts);

}  // namespace kovi
