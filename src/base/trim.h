#pragma once

#include <string>
#include <string_view>

namespace kovi {

// The text without its trailing blanks (only code 32 counts).
std::string trim_trailing_blanks(std::string_view text);
// The text without the blanks that pad it on either side (a fixed-width
// field set inside a sentence).
std::string trim_blanks(std::string_view text);

}  // namespace kovi
