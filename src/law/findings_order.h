// The order in which the findings section of the decision prints the
// recorded paragraphs: one key per paragraph name. Each rule base has its own
// (law/rule_base.h); this is the order of the rule base of claims under
// Part 727.
#pragma once

#include <span>
#include <string_view>

namespace kovi {

// The paragraph names in the order the findings section prints them.
std::span<const std::string_view> findings_order();

}  // namespace kovi
