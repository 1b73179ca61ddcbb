// A list to choose a row from, in a window over the screen: one row per
// line, the left text cut to fit and the right text after it; the whole
// text of the current row on the line below the list. Up, Down, PgUp, PgDn,
// Home and End move the current row (shown reversed, the list scrolling as
// it must); Enter gives the row; Esc or the closing function key gives none.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/windows.h"

namespace kovi {

class Runtime;

struct ListRow {
  std::string left;    // e.g. the question
  std::string right;   // e.g. the answer
  std::string detail;  // the whole text, shown for the current row
};

// The number of the row chosen; nullopt after Esc or close_fkey. The window
// is the table's, with the title; the last two inner rows hold a rule and
// the detail of the current row.
std::optional<std::size_t> choose_row(Runtime& rt, const WindowSpec& window, std::string_view title,
                                      const std::vector<ListRow>& rows, std::size_t start,
                                      int close_fkey);

}  // namespace kovi
