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

std::string encode(const std::u32string& chars) {
  std::string out;
  for (char32_t c : chars) utf8::append(out, c);
  return out;
}

std::u32string decode(std::string_view text) {
  const std::vector<char32_t> chars = utf8::decode(text);
  return std::u32string(chars.begin(), chars.end());
}

// Where a key finds the line input: the text and its offset as they stood,
// the cursor's column, and the index of the character under it (the
// offset and the columns into the text).
struct KeyPlace {
  std::string text;
  int column = 0;
  std::int64_t index = 0;
};

// The field of one line input: the prompt in columns 0 to prompt_width - 1,
// the text in columns prompt_width to length - 1.
class Field {
 public:
  Field(Runtime& rt, LineInputState& state, int prompt_width, int length,
        std::string_view initial_text)
      : rt_(rt),
        state_(state),
        prompt_width_(prompt_width),
        length_(length),
        initial_text_(initial_text) {}

  // Applies a key to the line input.
  void apply(const Key& key, const KeyPlace& at) {
    switch (key.kind) {
      case KeyKind::chr:
        return type(key.ch, at);
      case KeyKind::del:
        return erase(at.text, at.index);
      case KeyKind::bdel:
        if (at.column > prompt_width_) {
          erase(at.text, at.index - 1);
          move_to(at.column - 1);
        }
        return;
      case KeyKind::ctrlbdel:
        return restart("");
      case KeyKind::ins:
        state_.insert = !state_.insert;
        return;
      case KeyKind::home:
        state_.offset = 0;
        rt_.set_cursor(0, prompt_width_);
        return;
      case KeyKind::end:
        return to_end(at.text);
      case KeyKind::right:
        return move_to(at.column + 1);
      case KeyKind::left:
        return move_to(at.column - 1);
      case KeyKind::ctrlright:
        return move_to(at.column + kWordStep);
      case KeyKind::ctrlleft:
        return move_to(at.column - kWordStep);
      case KeyKind::fkey:
        if (key.fkey == kRestoreKey && !initial_text_.empty()) restart(initial_text_);
        return;
      default:
        return;
    }
  }

 private:
  static constexpr int kWordStep = 5;
  static constexpr int kRestoreKey = 8;

  // Moves the cursor to the column, scrolling the text when it leaves the
  // field on either side.
  void move_to(int column) {
    if (column >= prompt_width_ && column < length_) {
      rt_.set_cursor(0, column);
    } else if (column >= length_) {
      state_.offset = state_.offset + 1 + column - length_;
      rt_.set_cursor(0, length_ - 1);
    } else {
      state_.offset = std::max<std::int64_t>(0, state_.offset - (1 + prompt_width_ - column));
      rt_.set_cursor(0, prompt_width_);
    }
  }

  // A character, inserted or put over the one under the cursor; the first
  // one typed replaces the initial text.
  void type(char32_t ch, const KeyPlace& at) {
    if (!state_.keyed) {
      state_.keyed = true;
      restart(encode(std::u32string(1, ch)));
      move_to(prompt_width_ + 1);
      return;
    }
    std::u32string text = decode(at.text);
    const auto index = static_cast<std::size_t>(std::max<std::int64_t>(at.index, 0));
    if (text.size() < index) text.resize(index, U' ');
    if (state_.insert || index == text.size()) {
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(index), ch);
    } else {
      text[index] = ch;
    }
    state_.text = encode(text);
    move_to(at.column + 1);
  }

  // The character at the index goes, when there is one.
  void erase(const std::string& before, std::int64_t index) {
    std::u32string text = decode(before);
    if (index >= 0 && static_cast<std::size_t>(index) < text.size()) {
      text.erase(static_cast<std::size_t>(index), 1);
    }
    state_.text = encode(text);
  }

  // The text from its start, the cursor on its first character.
  void restart(std::string_view text) {
    state_.text = std::string(text);
    state_.offset = 0;
    rt_.set_cursor(0, prompt_width_);
  }

  // The cursor after the last character, the text scrolled to show it.
  void to_end(const std::string& text) {
    const int text_length = static_cast<int>(utf8::length(text));
    if (prompt_width_ + text_length < length_) {
      state_.offset = 0;
      rt_.set_cursor(0, prompt_width_ + text_length);
    } else {
      state_.offset = prompt_width_ + text_length + 1 - length_;
      rt_.set_cursor(0, length_ - 1);
    }
  }

  Runtime& rt_;
  LineInputState& state_;
  int prompt_width_;
  int length_;
  std::string_view initial_text_;
};

}  // namespace

std::optional<std::string> line_input(Runtime& rt, LineInputState& state,
                                      const WindowSpec& window, std::string_view prompt,
                                      std::string_view initial_text) {
  state.keyed = false;
  const int frame_attr = window.frame_attr;

  // A line input needs one column for its field at least; a prompt that
  // would fill the whole line is cut so that the cursor stays in the window.
  const int length = std::max(frame_attr == 0 ? window.width : window.width - 2, 1);
  const int height = frame_attr == 0 ? 1 : 3;
  const int width = frame_attr == 0 ? length : length + 2;
  const int win_row = std::max(0, std::min(window.row, kScreenRows - height));
  const int win_col = std::max(0, std::min(window.col, kScreenCols - width));
  rt.open_window(windows::kPopUp, window.screen_attr, frame_attr, "", win_row, win_col, height,
                 width);
  const ScopedKeyLine key_line(rt, kLineInputKeys);

  const int prompt_width = std::min(static_cast<int>(utf8::length(prompt)), length - 1);
  const int field_width = length - prompt_width;
  rt.write_field(0, 0, prompt_width, prompt);
  rt.set_cursor(0, prompt_width);
  state.text = std::string(initial_text);
  state.offset = 0;

  Field field(rt, state, prompt_width, length, initial_text);
  Key key;
  for (;;) {
    // The text and offset as the key finds them.
    KeyPlace at{state.text};
    if (!rt.key_waiting()) {
      rt.write_field(0, prompt_width, field_width,
                     utf8::substr(at.text, static_cast<std::size_t>(state.offset)));
    }
    at.column = rt.get_cursor().col;
    at.index = state.offset + at.column - prompt_width;
    key = read_key(rt);
    if (key.kind != KeyKind::chr) state.keyed = true;
    field.apply(key, at);
    if (key.kind == KeyKind::cr || key.kind == KeyKind::esc || key.is_fkey(10)) break;
  }

  std::string result = state.text;
  rt.remove_window();
  if (key.kind == KeyKind::esc) return std::nullopt;
  return result;
}

}  // namespace kovi
