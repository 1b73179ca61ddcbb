// The pop-up menus that answer catalogue questions. While a menu is open the
// bottom line of the screen shows its keys.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/lists.h"
#include "ui/windows.h"

namespace kovi {

// Reversed attribute: foreground and background swapped, the intensity bit
// kept, the blink bit dropped.
int reversed_attribute(int attr);

// The chosen item number (from 1), or 0 after Esc. nullopt, opening nothing,
// when there are no items. The window's row, column and attributes are
// `window`'s; its size is the items'.
std::optional<int> single_menu(Runtime& rt, const WindowSpec& window, const Strings& items,
                               std::string_view header, int start_choice);

// The selection, the item chosen last first; the empty list after Esc (and
// *escaped true, when asked for). nullopt, opening nothing, when there are no
// items.
std::optional<std::vector<int>> multiple_menu(Runtime& rt, const WindowSpec& window,
                                              const Strings& items, std::string_view header,
                                              std::vector<int> initial_selection,
                                              bool* escaped = nullptr);

}  // namespace kovi
