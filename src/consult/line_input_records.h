// The line input of the consultation, with its working state kept in the
// fact base as the records lineinpstate (the text and its scroll offset),
// lineinpflag (a key was pressed in this line input) and insmode (insert
// mode, which carries over from one line input to the next). The records
// are brought up to date when the line input ends, also when the run is
// stopped in the middle of it, so the fact file holds them as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"
#include "ui/windows.h"

namespace kovi {

class Runtime;

// The edited text; nullopt when the user leaves with Esc. The window is
// `window` (ui/line_input.h).
std::optional<std::string> line_input(Runtime& rt, FactBase& facts, const WindowSpec& window,
                                      std::string_view prompt, std::string_view initial_text);

}  // namespace kovi
