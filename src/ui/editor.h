// The full-screen editor ("edit text") that runs in the current window.
#pragma once

#include <cstddef>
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
  // Keys the caller gives a meaning of its own (through an interceptor),
  // shown on the bottom line with the editor's keys.
  std::vector<KeyHelp> extra_keys;
};

enum class EditEnd { finished, abandoned };

struct EditResult {
  std::string text;  // the edited text; after an abandon, the text as opened
  EditEnd end = EditEnd::finished;
};

// Runs the editor until F10 (or a confirmed abandon). When a RunAborted
// passes through it, the editor puts the text being edited into the
// exception's edited_text and lets it go on.
EditResult edit_text(Runtime& rt, const EditRequest& request);

}  // namespace kovi
