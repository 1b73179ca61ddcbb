// Editing one line of text in a small window, with its state records
// (lineinpstate, lineinpflag, insmode) kept in the fact base.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

class Runtime;

// The edited text; nullopt when the user leaves with Esc. length is the inner
// width of the window, prompt included.
std::optional<std::string> line_input(Runtime& rt, FactBase& facts, int row, int col, int length,
                                      int window_attr, int frame_attr, std::string_view prompt,
                                      std::string_view initial_text);

}  // namespace kovi
