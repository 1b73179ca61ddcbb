#include "ui/list_window.h"

#include <algorithm>

#include "base/utf8.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/key_line.h"
#include "ui/menu.h"

namespace kovi {

namespace {

// The row's texts in the width: the left text cut so that the right text
// (cut too when it must be) fits after two blanks.
std::string row_text(const ListRow& row, std::size_t width) {
  const std::size_t right_width = std::min(utf8::length(row.right), width / 2);
  const std::size_t left_room = width > right_width + 2 ? width - right_width - 2 : 0;
  std::string left(utf8::substr(row.left, 0, left_room));
  const std::size_t shown = utf8::length(left);
  if (shown < utf8::length(row.left) && shown > 3) {
    left = std::string(utf8::substr(left, 0, shown - 3)) + "...";
  }
  left.append(left_room - utf8::length(left), ' ');
  return left + "  " + std::string(utf8::substr(row.right, 0, right_width));
}

// The current row after a key that moves it; `page` rows make a page.
std::size_t moved(const Key& key, std::size_t current, std::size_t count, std::size_t page) {
  switch (key.kind) {
    case KeyKind::up:
      return current > 0 ? current - 1 : 0;
    case KeyKind::down:
      return current + 1 < count ? current + 1 : current;
    case KeyKind::pgup:
      return current > page ? current - page : 0;
    case KeyKind::pgdn:
      return std::min(current + page, count - 1);
    case KeyKind::home:
    case KeyKind::ctrlhome:
      return 0;
    case KeyKind::end:
    case KeyKind::ctrlend:
      return count - 1;
    default:
      return current;
  }
}

// The list from the row `top` on, the current row reversed, then a rule and
// the detail of the current row.
void draw(Runtime& rt, const WindowSpec& window, const std::vector<ListRow>& rows,
          std::size_t top, std::size_t current) {
  const Size size = rt.window_size();
  const auto width = static_cast<std::size_t>(std::max(size.cols, 1));
  const int list_rows = std::max(size.rows - 2, 1);
  for (int i = 0; i < list_rows; ++i) {
    const std::size_t index = top + static_cast<std::size_t>(i);
    rt.write_field(i, 0, size.cols, index < rows.size() ? row_text(rows[index], width) : "");
    const int attr = window.screen_attr;
    rt.set_field_attr(i, 0, size.cols,
                      index == current && index < rows.size() ? reversed_attribute(attr) : attr);
  }
  if (size.rows >= 3) {
    rt.write_field(size.rows - 2, 0, size.cols, std::string(width, '-'));
    rt.write_field(size.rows - 1, 0, size.cols, rows.empty() ? "" : rows[current].detail);
  }
  rt.set_cursor(static_cast<int>(current - top), 0);
}

}  // namespace

std::optional<std::size_t> choose_row(Runtime& rt, const WindowSpec& window, std::string_view title,
                                      const std::vector<ListRow>& rows, std::size_t start,
                                      int close_fkey) {
  open_window(rt, window, title);
  std::vector<KeyHelp> keys{{"Enter", "Open"}, {"Arrows", "Move"}, {"Esc", "Back"},
                            kStopKey};
  if (const std::string_view close_key = function_key_name(close_fkey); !close_key.empty()) {
    keys.push_back({close_key, "Back"});
  }
  const ScopedKeyLine key_line(rt, keys);
  // The list, then a rule and the detail of the current row.
  const auto page = static_cast<std::size_t>(std::max(rt.window_size().rows - 2, 1));
  std::size_t current = rows.empty() ? 0 : std::min(start, rows.size() - 1);
  std::size_t top = 0;
  std::optional<std::size_t> chosen;
  for (;;) {
    if (current < top) top = current;
    if (current >= top + page) top = current - page + 1;
    draw(rt, window, rows, top, current);
    const Key key = read_key(rt);
    if (key.kind == KeyKind::esc || key.is_fkey(close_fkey)) break;
    if (rows.empty()) continue;
    if (key.kind == KeyKind::cr) {
      chosen = current;
      break;
    }
    current = moved(key, current, rows.size(), page);
  }
  rt.remove_window();
  return chosen;
}

}  // namespace kovi
