#include "platform/screen_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/utf8.h"
#include "platform/visible_text.h"

namespace kovi {

namespace {

// The single-line frame.
constexpr char32_t kTopLeft = U'\u250C';
constexpr char32_t kTopRight = U'\u2510';
constexpr char32_t kBottomLeft = U'\u2514';
constexpr char32_t kBottomRight = U'\u2518';
constexpr char32_t kHorizontal = U'\u2500';
constexpr char32_t kVertical = U'\u2502';

std::uint8_t to_attr(int attr) {
  return static_cast<std::uint8_t>(attr & 0xFF);
}

// How many of the text's first bytes are ASCII characters other than "\n"
// and a tab, each one column: eight bytes at a time where a word holds its
// bytes in address order from the low end, else byte by byte.
std::size_t plain_columns(std::string_view text) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    // The high bit of each byte of the word that is 0, exactly.
    const auto zero_bytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    // Some byte of the word is below a blank or not ASCII: a quick test that
    // passes nearly every word of a text, the exact one only after it.
    const auto maybe_stops = [](std::uint64_t word) {
      return (((word - kOnes * ' ') & ~word) | word) & ~kLow7;
    };
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      if (maybe_stops(word) == 0) continue;
      const std::uint64_t stops = (word & ~kLow7) | zero_bytes(word ^ (kOnes * '\n')) |
                                  zero_bytes(word ^ (kOnes * '\t'));
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
    }
  }
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 || byte == '\n' || byte == '\t') break;
  }
  return i;
}

}  // namespace

ScreenModel::ScreenModel() : cells_(static_cast<std::size_t>(kScreenRows) * kScreenCols) {
  Window screen;
  screen.outer = {0, 0, kScreenRows, kScreenCols};
  screen.inner = screen.outer;
  windows_.push_back(std::move(screen));
}

void ScreenModel::open_window(int number, int screen_attr, int frame_attr, std::string_view title,
                              int row, int col, int height, int width) {
  Window w;
  w.number = number;
  w.screen_attr = to_attr(screen_attr);
  w.frame_attr = to_attr(frame_attr);
  const int top = std::clamp(row, 0, kScreenRows - 1);
  const int left = std::clamp(col, 0, kScreenCols - 1);
  w.outer = {top, left, std::clamp(height, 0, kScreenRows - top),
             std::clamp(width, 0, kScreenCols - left)};
  w.inner = w.outer;
  const bool framed = w.frame_attr != 0;
  if (framed) {
    w.inner = {w.outer.top + 1, w.outer.left + 1, std::max(0, w.outer.rows - 2),
               std::max(0, w.outer.cols - 2)};
  }
  w.saved.reserve(static_cast<std::size_t>(w.outer.rows) * static_cast<std::size_t>(w.outer.cols));
  for (int r = 0; r < w.outer.rows; ++r) {
    for (int c = 0; c < w.outer.cols; ++c)
      w.saved.push_back(cell(w.outer.top + r, w.outer.left + c));
  }
  windows_.push_back(std::move(w));
  if (framed) draw_frame(current(), title);
  clear_window();
}

void ScreenModel::draw_frame(const Window& w, std::string_view title) {
  const Area& o = w.outer;
  if (o.rows < 2 || o.cols < 2) {
    for (int r = 0; r < o.rows; ++r) {
      for (int c = 0; c < o.cols; ++c)
        cells_[index(o.top + r, o.left + c)] = {kVertical, w.frame_attr};
    }
    return;
  }
  const int bottom = o.top + o.rows - 1;
  const int right = o.left + o.cols - 1;
  for (int c = o.left + 1; c < right; ++c) {
    cells_[index(o.top, c)] = {kHorizontal, w.frame_attr};
    cells_[index(bottom, c)] = {kHorizontal, w.frame_attr};
  }
  for (int r = o.top + 1; r < bottom; ++r) {
    cells_[index(r, o.left)] = {kVertical, w.frame_attr};
    cells_[index(r, right)] = {kVertical, w.frame_attr};
  }
  cells_[index(o.top, o.left)] = {kTopLeft, w.frame_attr};
  cells_[index(o.top, right)] = {kTopRight, w.frame_attr};
  cells_[index(bottom, o.left)] = {kBottomLeft, w.frame_attr};
  cells_[index(bottom, right)] = {kBottomRight, w.frame_attr};

  std::vector<char32_t> chars = utf8::decode(title);
  const std::size_t room = static_cast<std::size_t>(o.cols - 2);
  if (chars.size() > room) chars.resize(room);
  int c = o.left + 1 + static_cast<int>((room - chars.size()) / 2);
  for (char32_t ch : chars) cells_[index(o.top, c++)] = {visible_char(ch), w.frame_attr};
}

void ScreenModel::remove_window() {
  if (windows_.size() <= 1) return;
  const Window& w = current();
  std::size_t i = 0;
  for (int r = 0; r < w.outer.rows; ++r) {
    for (int c = 0; c < w.outer.cols; ++c) {
      cells_[index(w.outer.top + r, w.outer.left + c)] = w.saved[i++];
    }
  }
  windows_.pop_back();
  ++version_;
}

void ScreenModel::clear_window() {
  Window& w = current();
  for (int r = 0; r < w.inner.rows; ++r) {
    for (int c = 0; c < w.inner.cols; ++c) {
      cells_[index(w.inner.top + r, w.inner.left + c)] = {U' ', w.screen_attr};
    }
  }
  w.cursor = {0, 0};
  ++version_;
}

int ScreenModel::current_window() const {
  return current().number;
}

Size ScreenModel::window_size() const {
  return {current().inner.rows, current().inner.cols};
}

std::vector<int> ScreenModel::window_numbers() const {
  std::vector<int> numbers;
  for (std::size_t i = 1; i < windows_.size(); ++i) numbers.push_back(windows_[i].number);
  return numbers;
}

void ScreenModel::scroll_up(Window& w) {
  const Area& a = w.inner;
  for (int r = 0; r + 1 < a.rows; ++r) {
    for (int c = 0; c < a.cols; ++c) {
      cells_[index(a.top + r, a.left + c)] = cells_[index(a.top + r + 1, a.left + c)];
    }
  }
  for (int c = 0; c < a.cols; ++c)
    cells_[index(a.top + a.rows - 1, a.left + c)] = {U' ', w.screen_attr};
}

void ScreenModel::new_line(Window& w) {
  w.cursor.col = 0;
  if (++w.cursor.row >= w.inner.rows) {
    scroll_up(w);
    w.cursor.row = std::max(0, w.inner.rows - 1);
  }
}

void ScreenModel::put(Window& w, char32_t c) {
  cells_[index(w.inner.top + w.cursor.row, w.inner.left + w.cursor.col)] = {visible_char(c),
                                                                            w.screen_attr};
  if (++w.cursor.col >= w.inner.cols) new_line(w);
}

std::size_t ScreenModel::first_shown(const Window& w, std::string_view text) {
  const int rows = w.inner.rows;
  const int cols = w.inner.cols;
  // Each line the text ends (a "\n", or a character or a tab's blank that
  // reaches the right edge) starts a row; lines_ended[e % rows] is where the
  // row after the e-th line end begins in text (only the last rows are kept).
  std::array<std::size_t, kScreenRows> lines_ended{};
  const auto kept = static_cast<std::size_t>(rows);
  std::size_t ended = 0;
  int col = w.cursor.col;
  const auto width = static_cast<std::size_t>(cols);
  for (std::size_t pos = 0; pos < text.size();) {
    // A run of characters of one column each (a long list of exhibits may be
    // a whole line of them): it ends a line at the right edge and then every
    // width characters, so only the last rows' starts are worked out.
    if (const std::size_t run = col < cols ? plain_columns(text.substr(pos)) : 0; run > 0) {
      const std::size_t filled = static_cast<std::size_t>(col) + run;
      const std::size_t ends = filled / width;
      // The e-th line end of the run (from 1) lies at pos + e * width - col.
      const std::size_t from = ends > kept ? ends - kept + 1 : 1;
      ended += from - 1;
      for (std::size_t e = from; e <= ends; ++e) {
        lines_ended[ended % kept] = pos + e * width - static_cast<std::size_t>(col);
        ++ended;
      }
      pos += run;
      col = static_cast<int>(filled % width);
      continue;
    }
    const char byte = text[pos];
    const std::size_t n =
        static_cast<unsigned char>(byte) < 0x80 ? 1 : utf8::char_length(text, pos);
    pos += n;
    bool line_ended = false;
    if (byte == '\n') {
      line_ended = true;
    } else if (byte == '\t') {
      do {
        line_ended = ++col >= cols;
      } while (!line_ended && col % kTabWidth != 0);
    } else {
      line_ended = ++col >= cols;
    }
    if (line_ended) {
      col = 0;
      lines_ended[ended % kept] = pos;
      ++ended;
    }
  }
  // The row that will show at the top is the one begun by line end
  // ended - rows + 1 (counting from 1). It must lie in a row that scrolled in
  // blank, so that all the window showed before, and every row written
  // before it, has scrolled out.
  const auto cursor_row = static_cast<std::size_t>(w.cursor.row);
  if (ended < kept || cursor_row + ended - kept + 1 < kept) return 0;
  return lines_ended[(ended - kept) % kept];
}

void ScreenModel::write(std::string_view text) {
  Window& w = current();
  if (w.inner.rows == 0 || w.inner.cols == 0) return;
  // Of a text that scrolls the window by more than its height, only the
  // last rows can show: the window ends as if blanked and the text written
  // from the first of them, so the rest is not written at all.
  if (const std::size_t start = first_shown(w, text); start > 0) {
    clear_window();
    text.remove_prefix(start);
  }
  for (char32_t c : utf8::decode(text)) {
    if (c == U'\n') {
      new_line(w);
    } else if (c == U'\t') {
      do put(w, U' ');
      while (w.cursor.col % kTabWidth != 0);
    } else {
      put(w, c);
    }
  }
  ++version_;
}

void ScreenModel::write_field(int row, int col, int length, std::string_view text) {
  const Window& w = current();
  if (row < 0 || row >= w.inner.rows) return;
  const std::vector<char32_t> chars = utf8::decode(text);
  for (int i = 0; i < length; ++i) {
    const int c = col + i;
    if (c < 0) continue;
    if (c >= w.inner.cols) break;
    const auto n = static_cast<std::size_t>(i);
    cells_[index(w.inner.top + row, w.inner.left + c)].ch =
        n < chars.size() ? visible_char(chars[n]) : U' ';
  }
  ++version_;
}

void ScreenModel::set_field_attr(int row, int col, int length, int attr) {
  const Window& w = current();
  if (row < 0 || row >= w.inner.rows) return;
  for (int i = 0; i < length; ++i) {
    const int c = col + i;
    if (c < 0) continue;
    if (c >= w.inner.cols) break;
    cells_[index(w.inner.top + row, w.inner.left + c)].attr = to_attr(attr);
  }
  ++version_;
}

void ScreenModel::set_background_row(int row, std::string_view text, int attr) {
  if (row < 0 || row >= kScreenRows) return;
  const std::vector<char32_t> chars = utf8::decode(text);
  for (int c = 0; c < kScreenCols; ++c) {
    const auto n = static_cast<std::size_t>(c);
    const Cell cell{n < chars.size() ? visible_char(chars[n]) : U' ', to_attr(attr)};
    // The first window opened over the cell keeps what lies under it; with
    // no window over it, the cell is on the screen itself.
    Cell* under = &cells_[index(row, c)];
    for (std::size_t i = 1; i < windows_.size(); ++i) {
      Window& w = windows_[i];
      const Area& o = w.outer;
      if (row >= o.top && row < o.top + o.rows && c >= o.left && c < o.left + o.cols) {
        under = &w.saved[static_cast<std::size_t>(row - o.top) * static_cast<std::size_t>(o.cols) +
                         static_cast<std::size_t>(c - o.left)];
        break;
      }
    }
    *under = cell;
  }
  ++version_;
}

void ScreenModel::set_cursor(int row, int col) {
  Window& w = current();
  w.cursor = {std::clamp(row, 0, std::max(0, w.inner.rows - 1)),
              std::clamp(col, 0, std::max(0, w.inner.cols - 1))};
  ++version_;
}

Cursor ScreenModel::cursor() const {
  return current().cursor;
}

Cursor ScreenModel::screen_cursor() const {
  const Window& w = current();
  return {std::min(w.inner.top + w.cursor.row, kScreenRows - 1),
          std::min(w.inner.left + w.cursor.col, kScreenCols - 1)};
}

std::string ScreenModel::row_text(int row) const {
  std::string out;
  out.reserve(kScreenCols);
  for (int c = 0; c < kScreenCols; ++c) utf8::append(out, cell(row, c).ch);
  return out;
}

}  // namespace kovi
