/*
 * Builds the text of the key line and keeps it on screen for a scope. The interceptors' and the
 * reader's keys are merged, sorted by a numeric rank and joined; the scoped object shows the
 * result and puts the saved line back on destruction.
 */
#include "ui/key_line.h"

#include <algorithm>
#include <array>
#include <vector>

#include "ui/windows.h"

namespace kovi {

namespace {

// The place of a key in the line.
int rank(std::string_view key) {
  if (key == "Enter") return 0;
  // The digit test keeps a key such as "Find" out of this branch; it gets 50 like other named
  // keys.
  if (key.size() >= 2 && key[0] == 'F' && key[1] >= '0' && key[1] <= '9') {
    int number = 0;
    for (std::size_t i = 1; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
      number = number * 10 + (key[i] - '0');
    }
    // Ranking by number puts F2 (102) before F10 (110), which comparing the names as text would
    // not.
    return 100 + number;
  }
  if (key == "Esc") return 200;
  if (key.starts_with("Ctrl-")) return 300;
  return 50;
}

}  // namespace

std::string_view function_key_name(int number) {
  constexpr std::array<std::string_view, 10> kNames = {"F1", "F2", "F3", "F4", "F5",
                                                       "F6", "F7", "F8", "F9", "F10"};
  if (number < 1 || number > 10) return {};
  return kNames[static_cast<std::size_t>(number - 1)];
}

std::string key_line_text(std::span<const KeyHelp> reader, std::span<const KeyHelp> interceptors) {
  std::vector<KeyHelp> keys;
  const auto add = [&](std::span<const KeyHelp> some) {
    for (const KeyHelp& k : some) {
      const bool known = std::any_of(keys.begin(), keys.end(),
                                     [&](const KeyHelp& held) { return held.key == k.key; });
      if (!known) keys.push_back(k);
    }
  };
  // The first holder of a key wins, so this order decides whose action is shown.
  add(interceptors);
  add(reader);
  // Stability matters: keys of equal rank, such as "0-9" and "End" (both 50), stay in the order
  // added.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const KeyHelp& a, const KeyHelp& b) { return rank(a.key) < rank(b.key); });
  std::string text;
  for (const KeyHelp& k : keys) {
    if (!text.empty()) text += "  ";
    text += k.key;
    text += ' ';
    text += k.action;
  }
  return text;
}

ScopedKeyLine::ScopedKeyLine(Runtime& rt, std::span<const KeyHelp> keys)
    : rt_(rt), before_(rt.key_line()), before_attr_(rt.key_line_attr()) {
  show(keys);
}

ScopedKeyLine::~ScopedKeyLine() {
  rt_.show_key_line(before_, before_attr_);
}

// Leaves the saved line alone, so repeated calls still end with the line from before construction.
void ScopedKeyLine::show(std::span<const KeyHelp> keys) {
  const std::vector<KeyHelp> taken = rt_.interceptor_key_help();
  rt_.show_key_line(key_line_text(keys, taken), windows::kKeyLineAttr);
}

}  // namespace kovi
