#include "ui/line_input.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"
#include "platform/runtime.h"
#include "base/utf8.h"

namespace kovi {

namespace {

constexpr int kLineInputWindow = 81;

// The text being edited and the index of its character shown in the first
// column of the field, as held in the lineinpstate record.
struct LineState {
  std::string text;
  std::int64_t offset = 0;
};

LineState read_state(const FactBase& facts) {
  const std::deque<Record>& records = facts.records(Kind::lineinpstate);
  if (records.empty()) return {};
  const Record& record = records.front();
  return {std::string(record.size() > 0 ? record.at(0) : std::string_view()), record.number()};
}

// There is at most one lineinpstate record: the old one goes, the new one
// takes its place.
void write_state(FactBase& facts, std::string_view text, std::int64_t offset) {
  facts.remove_kind(Kind::lineinpstate);
  facts.add_end(make_lineinpstate(text, offset));
}

// The field of one line input: the prompt columns 0 to hl - 1, the text in
// columns hl to length - 1.
struct Field {
  Runtime& rt;
  FactBase& facts;
  int hl;
  int length;

  // Moves the cursor to column nc, scrolling the text when nc leaves the
  // field on either side.
  void move_to(int nc) {
    const LineState state = read_state(facts);
    if (nc >= hl && nc < length) {
      rt.set_cursor(0, nc);
    } else if (nc >= length) {
      write_state(facts, state.text, state.offset + 1 + nc - length);
      rt.set_cursor(0, length - 1);
    } else {
      write_state(facts, state.text, std::max<std::int64_t>(0, state.offset - (1 + hl - nc)));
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

std::optional<std::string> line_input(Runtime& rt, FactBase& facts, int row, int col, int length,
                                      int window_attr, int frame_attr, std::string_view prompt,
                                      std::string_view initial_text) {
  facts.remove_kind(Kind::lineinpflag);

  // A line input needs one column for its field at least; a prompt that
  // would fill the whole line is cut so that the cursor stays in the window.
  length = std::max(length, 1);
  const int height = frame_attr == 0 ? 1 : 3;
  const int width = frame_attr == 0 ? length : length + 2;
  const int win_row = std::max(0, std::min(row, kScreenRows - height));
  const int win_col = std::max(0, std::min(col, kScreenCols - width));
  rt.open_window(kLineInputWindow, window_attr, frame_attr, "", win_row, win_col, height, width);

  const int hl = std::min(static_cast<int>(utf8::length(prompt)), length - 1);
  const int fw = length - hl;
  rt.write_field(0, 0, hl, prompt);
  rt.set_cursor(0, hl);
  write_state(facts, initial_text, 0);

  Field field{rt, facts, hl, length};
  Key key;
  for (;;) {
    const LineState state = read_state(facts);
    if (!rt.key_waiting()) {
      rt.write_field(0, hl, fw, utf8::substr(state.text, static_cast<std::size_t>(state.offset)));
    }
    const int c = rt.get_cursor().col;
    const std::int64_t i = state.offset + c - hl;
    key = read_key(rt);
    if (key.kind != KeyKind::chr && !facts.has(Kind::lineinpflag)) {
      facts.add_end(make_lineinpflag());
    }

    switch (key.kind) {
      case KeyKind::chr:
        if (facts.has(Kind::lineinpflag)) {
          std::u32string text = decode(state.text);
          const auto at = static_cast<std::size_t>(std::max<std::int64_t>(i, 0));
          if (text.size() < at) text.resize(at, U' ');
          if (facts.has(Kind::insmode) || at == text.size()) {
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), key.ch);
          } else {
            text[at] = key.ch;
          }
          write_state(facts, encode(text), state.offset);
          field.move_to(c + 1);
        } else {
          // The first character typed replaces the initial text.
          facts.add_end(make_lineinpflag());
          write_state(facts, encode(std::u32string(1, key.ch)), 0);
          rt.set_cursor(0, hl);
          field.move_to(hl + 1);
        }
        break;
      case KeyKind::del: {
        std::u32string text = decode(state.text);
        if (i >= 0 && static_cast<std::size_t>(i) < text.size()) {
          text.erase(static_cast<std::size_t>(i), 1);
        }
        write_state(facts, encode(text), state.offset);
        break;
      }
      case KeyKind::bdel:
        if (c > hl) {
          std::u32string text = decode(state.text);
          if (i >= 1 && static_cast<std::size_t>(i - 1) < text.size()) {
            text.erase(static_cast<std::size_t>(i - 1), 1);
          }
          write_state(facts, encode(text), state.offset);
          field.move_to(c - 1);
        }
        break;
      case KeyKind::ctrlbdel:
        write_state(facts, "", 0);
        rt.set_cursor(0, hl);
        break;
      case KeyKind::ins:
        if (facts.has(Kind::insmode)) {
          facts.remove_kind(Kind::insmode);
        } else {
          facts.add_end(make_insmode());
        }
        break;
      case KeyKind::home:
        write_state(facts, state.text, 0);
        rt.set_cursor(0, hl);
        break;
      case KeyKind::end: {
        const int text_length = static_cast<int>(utf8::length(state.text));
        if (hl + text_length < length) {
          write_state(facts, state.text, 0);
          rt.set_cursor(0, hl + text_length);
        } else {
          write_state(facts, state.text, hl + text_length + 1 - length);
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
          write_state(facts, initial_text, 0);
          rt.set_cursor(0, hl);
        }
        break;
      default:
        break;
    }
    if (key.kind == KeyKind::cr || key.kind == KeyKind::esc || key.is_fkey(10)) break;
  }

  std::string result = read_state(facts).text;
  rt.remove_window();
  if (key.kind == KeyKind::esc) return std::nullopt;
  return result;
}

}  // namespace kovi
