// The order in which the findings section of the decision prints the
// recorded paragraphs: one key per paragraph name, 37 in all.
#pragma once

#include <array>
#include <string_view>

namespace kovi {

// The paragraph names in the order the findings section prints them.
const std::array<std::string_view, 37>& findings_order();

}  // namespace kovi
