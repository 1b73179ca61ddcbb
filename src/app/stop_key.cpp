#include "app/stop_key.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "platform/runtime.h"

namespace kovi {

namespace {

// The question's window: white on red like the program's messages, centred
// on the screen, one blank each side of the text inside its frame.
constexpr int kNumber = 90;
constexpr int kScreenAttr = 79;
constexpr int kFrameAttr = 78;
constexpr int kMaxText = kScreenCols - 4;

// Removes the window however the question ends.
struct WindowGuard {
  Runtime& rt;
  ~WindowGuard() { rt.remove_window(); }
};

}  // namespace

std::string StopKey::question(const std::string& save_name) {
  return "Stop now? Your answers are kept in " + save_name + " (Y/N)";
}

bool StopKey::intercept(Runtime& rt, const Key& key) {
  if (key.kind != KeyKind::brk) return false;
  const std::string text = question(save_name_());
  // A text wider than the screen (a very long name) takes several lines.
  std::vector<std::string> lines;
  for (std::string_view rest = text; !rest.empty();) {
    lines.emplace_back(utf8::substr(rest, 0, kMaxText));
    rest.remove_prefix(lines.back().size());
  }
  if (lines.size() > static_cast<std::size_t>(kScreenRows - 2)) lines.resize(kScreenRows - 2);
  const int width = static_cast<int>(utf8::length(lines.front())) + 4;
  const int height = static_cast<int>(lines.size()) + 2;
  rt.open_window(kNumber, kScreenAttr, kFrameAttr, "", (kScreenRows - height) / 2,
                 (kScreenCols - width) / 2, height, width);
  WindowGuard guard{rt};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rt.write_field(static_cast<int>(i), 1, kMaxText, lines[i]);
  }
  const int last = static_cast<int>(lines.size()) - 1;
  rt.set_cursor(last, std::min(width - 3, static_cast<int>(utf8::length(lines.back())) + 1));
  const Key answer = read_key(rt);
  if (answer.kind == KeyKind::chr && (answer.ch == U'Y' || answer.ch == U'y')) {
    throw RunAborted{RunAborted::Reason::stop_key, std::nullopt};
  }
  return true;
}

}  // namespace kovi
