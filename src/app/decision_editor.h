// The decision editor: the whole decision in the editor over the screen
// ("Edit the decision before saving"), F2 the reasons of the decision (while
// a DecisionReasons lives), F4 ends it for the review of the answers. Esc on
// an edited draft asks "Abandon your edits and save the draft as composed?
// Your edits are kept in 86-123D.SAV (Y/N)" and keeps the edits in that new
// file first. And the questions of Y or N the desk asks in a window over the
// screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/write_decision.h"
#include "platform/runtime.h"
#include "ui/editor.h"

namespace kovi {

// F4 in the decision editor reviews the answers; in the review it goes back.
inline constexpr int kReviewKey = 4;

// How the decision editor opens.
struct DeskView {
  std::string text;     // the draft, or the text the judge left in it
  std::string message;  // the message line
  std::size_t cursor = 0;
};

// The decision editor on the view until F10, F4 or a confirmed Esc. After
// an abandon the draft as composed is to be saved; *abandoned_to names the
// file the edits were kept in (when the text was not the draft).
EditResult edit_decision(Runtime& rt, const Draft& draft, const DeskView& view,
                         std::optional<std::string>* abandoned_to);

// Asks a question of Y or N in a window over the screen (a long question
// takes several lines); true for Y.
bool confirm(Runtime& rt, const std::string& question);

}  // namespace kovi
