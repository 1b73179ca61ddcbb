// A read-only window of lines over the screen: the arrows, PgUp, PgDn, Home
// and End scroll it, Esc or its own function key closes it, and the screen
// under it comes back as it was. It writes only fields, so in batch mode it
// puts nothing on standard output, and it takes its keys as on the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/windows.h"

namespace kovi {

class Runtime;

struct TextView {
  // Where and in which colours.
  WindowSpec window;
  // Makes the window only as high as its lines need (at most the window's
  // height, at least one row inside).
  bool fit_height = false;
  std::string title;
  // Rows of text, each shown from its start and cut at the window's width.
  std::vector<std::string> lines;
  // The function key that closes it besides Esc (F1 for help, F2 ...).
  int close_fkey = 0;
  // Opens on the last page rather than the first.
  bool start_at_end = false;
};

void show_text_view(Runtime& rt, const TextView& view);

}  // namespace kovi
