// The 25 by 80 screen as cells, with the stack of numbered windows drawn on
// it. Every run time keeps its screen here: the in-memory one and batch mode
// only inspect it, the terminal draws it.
//
// Positions given to the window operations count inside the current window's
// frame; with no window open the whole screen is the window (attribute 7).
// Text is UTF-8 and one character takes one cell. A control character or an
// invalid byte is stored as a visible stand-in (see visible_char), so a cell
// never holds a raw control code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/visible_text.h"

namespace kovi {

struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 7;

  bool operator==(const Cell&) const = default;
};

class ScreenModel {
 public:
  static constexpr int kTabWidth = 8;
  static constexpr std::uint8_t kScreenAttr = 7;

  ScreenModel();

  // Opens a window over the screen and makes it current; the cells under it
  // are kept and come back when it is removed. The size includes the frame;
  // the window is cut to the screen. frame_attr 0: no frame; otherwise a
  // single-line frame in frame_attr with the title centred in its top line.
  // The inside is blank in screen_attr and the cursor at its top left.
  void open_window(int number, int screen_attr, int frame_attr, std::string_view title, int row,
                   int col, int height, int width);
  // The current window goes, the cells under it return, the previous window
  // is current again with its cursor. Nothing happens when none is open.
  void remove_window();
  // Blanks the inside of the current window; cursor top left.
  void clear_window();
  int current_window() const;
  // Inner size of the current window.
  Size window_size() const;
  // Numbers of the open windows, the first opened first.
  std::vector<int> window_numbers() const;

  // Writes at the cursor in the window's attribute: a character that reaches
  // the right edge wraps to the next line, going below the bottom scrolls the
  // inside up one line; "\n" goes to the start of the next line, "\t" writes
  // blanks up to the next multiple of 8.
  void write(std::string_view text);
  // The text in a field of length characters (padded with blanks, cut at the
  // length and at the window's edge); the cells keep their attributes and the
  // cursor does not move.
  void write_field(int row, int col, int length, std::string_view text);
  void set_field_attr(int row, int col, int length, int attr);
  // Writes a screen row beneath every open window, as if it had been
  // written before any of them opened: the cells a window covers show
  // through only when it is removed. The text is padded with blanks and cut
  // at the screen's width, in attr.
  void set_background_row(int row, std::string_view text, int attr);
  // Cursor inside the current window; set_cursor keeps it inside.
  void set_cursor(int row, int col);
  Cursor cursor() const;
  // The cursor in screen coordinates.
  Cursor screen_cursor() const;

  // Inspection in screen coordinates.
  const Cell& cell(int row, int col) const { return cells_[index(row, col)]; }
  // The 80 cells of a screen row as UTF-8.
  std::string row_text(int row) const;
  int attr_at(int row, int col) const { return cell(row, col).attr; }
  // Counts every change to the cells or the cursor, so that a drawer can
  // tell at once that nothing changed.
  std::uint64_t version() const { return version_; }

 private:
  struct Area {
    int top = 0;
    int left = 0;
    int rows = 0;
    int cols = 0;
  };
  struct Window {
    int number = 0;
    std::uint8_t screen_attr = kScreenAttr;
    std::uint8_t frame_attr = 0;
    Area outer;
    Area inner;
    Cursor cursor;
    std::vector<Cell> saved;  // the cells under outer, row by row
  };

  static std::size_t index(int row, int col) {
    return static_cast<std::size_t>(row) * kScreenCols + static_cast<std::size_t>(col);
  }
  Window& current() { return windows_.back(); }
  const Window& current() const { return windows_.back(); }
  void put(Window& w, char32_t c);
  void new_line(Window& w);
  void scroll_up(Window& w);
  // Where the rows of text that can still show once it is written begin,
  // when writing it scrolls everything the window shows now and the rows
  // before them out of it; 0 otherwise.
  static std::size_t first_shown(const Window& w, std::string_view text);
  void draw_frame(const Window& w, std::string_view title);

  std::vector<Cell> cells_;
  // windows_[0] stands for the whole screen and is never removed.
  std::vector<Window> windows_;
  std::uint64_t version_ = 0;
};

}  // namespace kovi
