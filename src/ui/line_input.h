// Editing one line of text in a small window. The line input's working
// state (the text and its scroll offset, whether a key was pressed yet,
// insert mode) is kept in a LineInputState that the caller holds, so that
// insert mode carries over from one line input to the next and what was
// typed is known even when the run is stopped in the middle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/windows.h"

namespace kovi {

struct LineInputState {
  // The text being edited and the index of its character shown in the first
  // column of the field.
  std::string text;
  std::int64_t offset = 0;
  // A key was pressed in the current line input; until then a typed
  // character replaces the whole text.
  bool keyed = false;
  // Insert mode; overwrite mode when false. Nothing resets it when a line
  // input starts.
  bool insert = false;
};

// The edited text; nullopt when the user leaves with Esc. The window is
// `window`: the line's length is its inner width (its width less the frame,
// when it has one), prompt included. The state is kept up to date at every
// key, also when a RunAborted ends the line input.
std::optional<std::string> line_input(Runtime& rt, LineInputState& state,
                                      const WindowSpec& window, std::string_view prompt,
                                      std::string_view initial_text);

}  // namespace kovi
