#include "ui/line_input.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/utf8.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/key_line.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// The keys of the line input for the bottom line of the screen.
constexpr std::array<KeyHelp, 4> kLineInputKeys = {
    {{"Enter", "Confirm"}, {"F8", "Restore"}, {"Esc", "Skip"}, kStopKey}};

// The field of one line input: the prompt columns 0 to hl - 1, the text in
// columns hl to length - 1.
struct Field {
  Runtime& rt;
  LineInputState& state;
  int hl;
  int length;

  // Moves the cursor to column nc, scrolling the text when nc leaves the
  // field on either side.
  void move_to(int nc) {
    if (nc >= hl && nc < length) {
      rt.set_cursor(0, nc);
    } else if (nc >= length) {
      state.offset = state.offset + 1 + nc - length;
      rt.set_cursor(0, length - 1);
    } else {
      state.offset = std::max<std::int64_t>(0, state.offset - (1 + hl - nc));
      rt.set_cursor(0, hl);
    }
  }
};

std::string encode(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) utf8::append(out, c);
  return out;
}

std::u32string decode(std::string_view text) {
  const std::vector<char32_t> chars = utf8::decode(text);
  return std::u32string(chars.begin(), chars.end());
}

}  // namespace

std::optional<std::string> line_input(Runtime& rt, LineInputState& state, int row, int col,
                                      int length, int window_attr, int frame_attr,
                                      std::string_view prompt, std::string_view initial_text) {
  state.keyed = false;

  // A line input needs one column for its field at least; a prompt that
  // would fill the whole line is cut so that the cursor stays in the window.
  length = std::max(length, 1);
  const int height = frame_attr == 0 ? 1 : 3;
  const int width = frame_attr == 0 ? length : length + 2;
  const int win_row = std::max(0, std::min(row, kScreenRows - height));
  const int win_col = std::max(0, std::min(col, kScreenCols - width));
  rt.open_window(windows::kPopUp, window_attr, frame_attr, "", win_row, win_col, height, width);
  const ScopedKeyLine key_line(rt, kLineInputKeys);

  const int hl = std::min(static_cast<int>(utf8::length(prompt)), length - 1);
  const int fw = length - hl;
  rt.write_field(0, 0, hl, prompt);
  rt.set_cursor(0, hl);
  state.text = std::string(initial_text);
  state.offset = 0;

  Field field{rt, state, hl, length};
  Key key;
  for (;;) {
    // The text and offset as the key finds them.
    const std::string text_before = state.text;
    const std::int64_t offset = state.offset;
    if (!rt.key_waiting()) {
      rt.write_field(0, hl, fw, utf8::substr(text_before, static_cast<std::size_t>(offset)));
    }
    const int c = rt.get_cursor().col;
    const std::int64_t i = offset + c - hl;
    key = read_key(rt);
    if (key.kind != KeyKind::chr) state.keyed = true;

    switch (key.kind) {
      case KeyKind::chr:
        if (state.keyed) {
          std::u32string text = decode(text_before);
          const auto at = static_cast<std::size_t>(std::max<std::int64_t>(i, 0));
          if (text.size() < at) text.resize(at, U' ');
          if (state.insert || at == text.size()) {
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), key.ch);
          } else {
            text[at] = key.ch;
          }
          state.text = encode(text);
          field.move_to(c + 1);
        } else {
          // The first character typed replaces the initial text.
          state.keyed = true;
          state.text = encode(std::u32string(1, key.ch));
          state.offset = 0;
          rt.set_cursor(0, hl);
          field.move_to(hl + 1);
        }
        break;
      case KeyKind::del: {
        std::u32string text = decode(text_before);
        if (i >= 0 && static_cast<std::size_t>(i) < text.size()) {
          text.erase(static_cast<std::size_t>(i), 1);
        }
        state.text = encode(text);
        break;
      }
      case KeyKind::bdel:
        if (c > hl) {
          std::u32string text = decode(text_before);
          if (i >= 1 && static_cast<std::size_t>(i - 1) < text.size()) {
            text.erase(static_cast<std::size_t>(i - 1), 1);
          }
          state.text = encode(text);
          field.move_to(c - 1);
        }
        break;
      case KeyKind::ctrlbdel:
        state.text.clear();
        state.offset = 0;
        rt.set_cursor(0, hl);
        break;
      case KeyKind::ins:
        state.insert = !state.insert;
        break;
      case KeyKind::home:
        state.offset = 0;
        rt.set_cursor(0, hl);
        break;
      case KeyKind::end: {
        const int text_length = static_cast<int>(utf8::length(text_before));
        if (hl + text_length < length) {
          state.offset = 0;
          rt.set_cursor(0, hl + text_length);
        } else {
          state.offset = hl + text_length + 1 - length;
          rt.set_cursor(0, length - 1);
        }
        break;
      }
      case KeyKind::right:
        field.move_to(c + 1);
        break;
      case KeyKind::left:
        field.move_to(c - 1);
        break;
      case KeyKind::ctrlright:
        field.move_to(c + 5);
        break;
      case KeyKind::ctrlleft:
        field.move_to(c - 5);
        break;
      case KeyKind::fkey:
        if (key.fkey == 8 && !initial_text.empty()) {
          state.text = std::string(initial_text);
          state.offset = 0;
          rt.set_cursor(0, hl);
        }
        break;
      default:
        break;
    }
    if (key.kind == KeyKind::cr || key.kind == KeyKind::esc || key.is_fkey(10)) break;
  }

  std::string result = state.text;
  rt.remove_window();
  if (key.kind == KeyKind::esc) return std::nullopt;
  return result;
}

}  // namespace kovi
