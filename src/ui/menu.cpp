#include "ui/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/key_line.h"
#include "ui/windows.h"

namespace kovi {

namespace {

enum class MenuStatus { cont, selection, stop, esc };

// The keys of the two menus for the bottom line of the screen. A menu of
// the numbers from 0 on (the dependents) says that a digit picks its row at
// once and that End goes to the last one.
constexpr std::array<KeyHelp, 3> kSingleKeys = {{{"Enter", "Pick"}, {"Esc", "Skip"}, kStopKey}};
constexpr std::string_view kDigitsKey = "0-9";
constexpr std::array<KeyHelp, 4> kMultipleKeys = {
    {{"Enter", "Mark"}, {"F10", "Done"}, {"Esc", "Skip"}, kStopKey}};

// A marked row of the multiple-selection menu begins with the mark, the
// others with blanks, so that the highlight of the current row (reversed,
// as in the single menu) never hides which rows are marked.
constexpr std::string_view kMark = "\u221A ";
constexpr std::string_view kNoMark = "  ";

// The items are the numbers 0, 1, 2, ... in order, more than two of them.
bool numbers_from_zero(const Strings& items) {
  if (items.size() < 3) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] != std::to_string(i)) return false;
  }
  return true;
}

struct MenuWindow {
  int width = 0;
  int count = 0;
};

// Opens the menu window over the screen, moved up and left as far as it must
// to stay on the screen, with every item written into its row.
MenuWindow open_menu(Runtime& rt, const WindowSpec& window, const Strings& items,
                     std::string_view header) {
  const int frame_attr = window.frame_attr;
  MenuWindow menu;
  int longest = 0;
  for (const std::string& item : items) {
    longest = std::max(longest, static_cast<int>(utf8::length(item)));
  }
  menu.width = std::max(longest, static_cast<int>(utf8::length(header)) + 4);
  menu.count = static_cast<int>(items.size());
  const int height = frame_attr == 0 ? menu.count : menu.count + 2;
  const int width = frame_attr == 0 ? menu.width : menu.width + 2;
  const int win_row = std::max(0, std::min(window.row, kScreenRows - height));
  const int win_col = std::max(0, std::min(window.col, kScreenCols - width));
  rt.open_window(windows::kPopUp, window.screen_attr, frame_attr, header, win_row, win_col, height,
                 width);
  for (int i = 0; i < menu.count; ++i) {
    rt.write_field(i, 0, menu.width, items[static_cast<std::size_t>(i)]);
  }
  return menu;
}

char32_t first_char(std::string_view text) {
  if (text.empty()) return 0;
  return utf8::decode(text.substr(0, utf8::char_length(text, 0))).front();
}

// The row of the item a typed character picks: first the item whose first
// upper-case letter is the character made upper case, then the item that
// begins with the character made lower case.
std::optional<int> hot_key_row(const Strings& items, char32_t c) {
  const char32_t upper = (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (char ch : items[i]) {
      if (ch >= 'A' && ch <= 'Z') {
        if (static_cast<char32_t>(ch) == upper) return static_cast<int>(i);
        break;
      }
    }
  }
  const char32_t lower = (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].empty() && first_char(items[i]) == lower) return static_cast<int>(i);
  }
  return std::nullopt;
}

// Applies a key to the current row of a menu of `count` items.
MenuStatus apply_key(const Key& key, const Strings& items, int count, int& current) {
  switch (key.kind) {
    case KeyKind::esc:
      current = -1;
      return MenuStatus::esc;
    case KeyKind::fkey:
      return key.fkey == 10 ? MenuStatus::stop : MenuStatus::cont;
    case KeyKind::chr:
      if (const std::optional<int> found = hot_key_row(items, key.ch)) {
        current = *found;
        return MenuStatus::selection;
      }
      return MenuStatus::cont;
    case KeyKind::cr:
      return MenuStatus::selection;
    case KeyKind::up:
      if (current > 0) --current;
      return MenuStatus::cont;
    case KeyKind::down:
      if (current + 1 < count) ++current;
      return MenuStatus::cont;
    case KeyKind::end:
    case KeyKind::pgdn:
      current = count - 1;
      return MenuStatus::cont;
    case KeyKind::home:
    case KeyKind::pgup:
      current = 0;
      return MenuStatus::cont;
    default:
      return MenuStatus::cont;
  }
}

}  // namespace

int reversed_attribute(int attr) {
  return ((attr & 7) << 4) + ((attr & 112) >> 4) + (attr & 8);
}

std::optional<int> single_menu(Runtime& rt, const WindowSpec& window, const Strings& items,
                               std::string_view header, int start_choice) {
  if (items.empty()) return std::nullopt;
  const int window_attr = window.screen_attr;
  const MenuWindow menu = open_menu(rt, window, items, header);
  std::vector<KeyHelp> keys(kSingleKeys.begin(), kSingleKeys.end());
  if (numbers_from_zero(items)) {
    keys.insert(keys.begin() + 1, {{kDigitsKey, "Pick"}, {"End", items.back()}});
  }
  const ScopedKeyLine key_line(rt, keys);
  const int count = menu.count;
  int current = std::clamp(start_choice - 1, 0, count - 1);
  MenuStatus status = MenuStatus::cont;
  while (status == MenuStatus::cont) {
    rt.set_field_attr(current, 0, menu.width, reversed_attribute(window_attr));
    rt.set_cursor(current, 0);
    const Key key = read_key(rt);
    rt.set_field_attr(current, 0, menu.width, window_attr);
    status = apply_key(key, items, count, current);
  }
  rt.remove_window();
  return status == MenuStatus::esc ? 0 : current + 1;
}

std::optional<std::vector<int>> multiple_menu(Runtime& rt, const WindowSpec& window,
                                              const Strings& items, std::string_view header,
                                              std::vector<int> initial_selection, bool* escaped) {
  if (items.empty()) return std::nullopt;
  const int window_attr = window.screen_attr;
  std::vector<int> selection = std::move(initial_selection);
  const auto marked = [&](int item) {
    return std::find(selection.begin(), selection.end(), item) != selection.end();
  };
  const auto shown = [&](int item) {
    return std::string(marked(item) ? kMark : kNoMark) + items[static_cast<std::size_t>(item - 1)];
  };
  Strings rows;
  for (int item = 1; item <= static_cast<int>(items.size()); ++item) rows.push_back(shown(item));
  const MenuWindow menu = open_menu(rt, window, rows, header);
  const ScopedKeyLine key_line(rt, kMultipleKeys);
  const int count = menu.count;
  int current = 0;
  MenuStatus status = MenuStatus::cont;
  for (;;) {
    rt.set_field_attr(current, 0, menu.width, reversed_attribute(window_attr));
    rt.set_cursor(current, 0);
    const Key key = read_key(rt);
    rt.set_field_attr(current, 0, menu.width, window_attr);
    status = apply_key(key, items, count, current);
    if (status != MenuStatus::selection) {
      if (status != MenuStatus::cont) break;
      continue;
    }
    const int item = current + 1;
    const auto found = std::find(selection.begin(), selection.end(), item);
    if (found != selection.end()) {
      selection.erase(found);
    } else {
      selection.insert(selection.begin(), item);
    }
    rt.write_field(current, 0, menu.width, shown(item));
  }
  rt.remove_window();
  if (escaped != nullptr) *escaped = status == MenuStatus::esc;
  if (status == MenuStatus::esc) return std::vector<int>{};
  return selection;
}

}  // namespace kovi
