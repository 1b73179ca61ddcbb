// The full-screen editor ("edit text") that runs in the current window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace kovi {

class Runtime;

// The help file the editors show on F1.
inline constexpr const char* kHelpFile = "BLHELP.KVI";

struct EditRequest {
  std::string text;
  std::string left_header;
  std::string right_header;
  std::string message;
  // Character offset of the cursor into the text when the editor opens.
  std::size_t start = 0;
  std::string help_file;
  // Function keys (besides F1 and F10) that end the editing and give the
  // text as it stands, for the caller to act on and open the editor again.
  std::vector<int> exit_fkeys;
  // Keys the caller gives a meaning of its own (through an interceptor),
  // shown on the bottom line with the editor's keys.
  std::vector<KeyHelp> extra_keys;
  // When set, Esc asks through it instead of "Abandon your changes? (Y/N)",
  // changed or not, with the text as it stands: true abandons (the text as
  // opened is given back), false goes back to editing.
  std::function<bool(const std::string& text)> abandon;
};

enum class EditEnd { finished, abandoned, exit_key };

struct EditResult {
  std::string text;  // the edited text; after an abandon, the text as opened
  EditEnd end = EditEnd::finished;
  int fkey = 0;            // for exit_key: the function key
  std::size_t cursor = 0;  // the cursor's character offset into the text
  bool changed = false;    // the text differs from the text as opened
};

// Runs the editor until F10, a confirmed abandon or an exit key. When a RunAborted
// passes through it, the editor puts the text being edited into the
// exception's edited_text and lets it go on.
EditResult edit_text(Runtime& rt, const EditRequest& request);

}  // namespace kovi
