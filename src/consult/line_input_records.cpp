#include "consult/line_input_records.h"

#include "platform/runtime.h"
#include "ui/line_input.h"

namespace kovi {

namespace {

// The records of the line input's state as it ended. The line input starts
// with no lineinpflag record and leaves at most one; there is one
// lineinpstate record; insmode is added or taken away only when the mode
// changed, so that records the case file brought stay as they were.
void store_state(FactBase& facts, const LineInputState& state) {
  facts.remove_kind(Kind::lineinpstate);
  facts.add_end(make_lineinpstate(state.text, state.offset));
  if (state.keyed) facts.add_end(make_lineinpflag());
  if (state.insert != facts.has(Kind::insmode)) {
    if (state.insert) {
      facts.add_end(make_insmode());
    } else {
      facts.remove_kind(Kind::insmode);
    }
  }
}

}  // namespace

std::optional<std::string> line_input(Runtime& rt, FactBase& facts, const WindowSpec& window,
                                      std::string_view prompt, std::string_view initial_text) {
  facts.remove_kind(Kind::lineinpflag);
  LineInputState state;
  state.insert = facts.has(Kind::insmode);
  try {
    std::optional<std::string> text =
        line_input(rt, state, window, prompt, initial_text);
    store_state(facts, state);
    return text;
  } catch (const RunAborted&) {
    store_state(facts, state);
    throw;
  }
}

}  // namespace kovi
