// The bottom line of the screen: the keys that work at the moment. Each
// reader of keys (a menu, the line input, an editor, a window of text) names
// its own keys; the keys that the run time's interceptors take join them,
// and the line shows them in keyboard order: Enter, other keys, the function
// keys by number, Esc, then the Ctrl keys ("Enter Mark  F2 Why  F3 Trace  F10
// Done  Esc Skip  Ctrl-C Stop").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/runtime.h"

namespace kovi {

// Ctrl-C stops the run (after asking) in every menu, line input and editor.
inline constexpr KeyHelp kStopKey{"Ctrl-C", "Stop"};

// "F1" to "F10" for a function key's number; empty for another number.
std::string_view function_key_name(int number);

// The text of the line: every key once, the interceptors' (which take a key
// before its reader does) before the reader's, in keyboard order, two blanks
// between them.
std::string key_line_text(std::span<const KeyHelp> reader, std::span<const KeyHelp> interceptors);

// Shows a reader's keys, with the interceptors' keys, for as long as it
// lives; the line that showed before comes back when it goes.
class ScopedKeyLine {
 public:
  ScopedKeyLine(Runtime& rt, std::span<const KeyHelp> keys);
  ~ScopedKeyLine();
  ScopedKeyLine(const ScopedKeyLine&) = delete;
  ScopedKeyLine& operator=(const ScopedKeyLine&) = delete;

  // Other keys for a while (a question the reader puts).
  void show(std::span<const KeyHelp> keys);

 private:
  Runtime& rt_;
  std::string before_;
  int before_attr_;
};

}  // namespace kovi
