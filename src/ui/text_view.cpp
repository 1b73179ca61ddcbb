/*
 * Shows lines in a window of its own and scrolls them until a closing key is read. Each turn of
 * the loop writes every row, starting from line top, then reads one key that moves top within 0 to
 * last_top or ends the loop. The window is opened first, because the number of rows is asked of
 * the open window.
 */
#include "ui/text_view.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/key_line.h"

namespace kovi {

void show_text_view(Runtime& rt, const TextView& view) {
  WindowSpec w = view.window;
  if (view.fit_height) {
    const int framed = w.frame_attr != 0 ? 2 : 0;
    // With a frame, 5 lines and a height of 21 give 7; no lines give 3, which is one row inside.
    w.height =
        std::max(std::min(w.height, static_cast<int>(view.lines.size()) + framed), 1 + framed);
  }
  open_window(rt, w, view.title);

  const std::string_view close_key = function_key_name(view.close_fkey);
  std::vector<KeyHelp> keys{{"Arrows PgUp PgDn Home End", "Scroll"}, {"Esc", "Close"}};
  if (!close_key.empty()) keys.push_back({close_key, "Close"});
  const ScopedKeyLine key_line(rt, keys);

  const Size size = rt.window_size();
  const auto height = static_cast<std::size_t>(std::max(size.rows, 1));
  // 30 lines in 19 rows give 11. The sizes are compared first because the unsigned difference
  // would wrap for a shorter text.
  const std::size_t last_top = view.lines.size() > height ? view.lines.size() - height : 0;
  std::size_t top = view.start_at_end ? last_top : 0;
  for (;;) {
    for (std::size_t i = 0; i < height; ++i) {
      rt.write_field(static_cast<int>(i), 0, size.cols,
                     top + i < view.lines.size() ? view.lines[top + i] : std::string());
    }
    rt.set_cursor(0, 0);
    const Key key = read_key(rt);
    if (key.kind == KeyKind::esc || (view.close_fkey != 0 && key.is_fkey(view.close_fkey))) break;
    switch (key.kind) {
      case KeyKind::up:
        if (top > 0) --top;
        break;
      case KeyKind::down:
        if (top < last_top) ++top;
        break;
      case KeyKind::pgup:
        top = top > height ? top - height : 0;
        break;
      case KeyKind::pgdn:
        top = std::min(top + height, last_top);
        break;
      case KeyKind::home:
      case KeyKind::ctrlhome:
        top = 0;
        break;
      case KeyKind::end:
      case KeyKind::ctrlend:
        top = last_top;
        break;
      default:
        break;
    }
  }
  rt.remove_window();
}

}  // namespace kovi
