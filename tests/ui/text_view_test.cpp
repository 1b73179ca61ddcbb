#include "ui/text_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

std::vector<std::string> numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

// The inside of a framed window's row: after the "│" of 3 bytes.
std::string inner(const MemoryRuntime& rt, int row, std::size_t length) {
  return rt.row_text(row).substr(3, length);
}

// Records the screen at the last key read, before the view closes.
class ScreenAtKeys : public MemoryRuntime {
 public:
  int read_char() override {
    rows.clear();
    for (int r = 0; r < kScreenRows; ++r) rows.push_back(row_text(r));
    window = current_window();
    return MemoryRuntime::read_char();
  }
  std::vector<std::string> rows;
  int window = -1;
};

TEST(TextView, ScrollsWithTheKeysAndClosesWithEscOrItsKey) {
  struct Case {
    std::string keys;
    std::string top_line;  // the first row inside when the last key was read
  };
  const std::vector<Case> cases = {
      {std::string(kb::esc), "Line 1 "},
      {std::string(kb::down) + std::string(kb::down) + std::string(kb::f3), "Line 3 "},
      {std::string(kb::pgdn) + std::string(kb::esc), "Line 23"},
      {std::string(kb::end) + std::string(kb::esc), "Line 39"},
      {std::string(kb::end) + std::string(kb::pgup) + std::string(kb::up) + std::string(kb::esc),
       "Line 16"},
      {std::string(kb::pgdn) + std::string(kb::home) + std::string(kb::esc), "Line 1 "},
      {std::string(kb::up) + std::string(kb::esc), "Line 1 "},
      // F2 is not its closing key: it stays open.
      {std::string(kb::f2) + std::string(kb::down) + std::string(kb::esc), "Line 2 "},
  };
  for (const Case& c : cases) {
    ScreenAtKeys rt;
    rt.open_window(1, 49, 73, "Consultation", 13, 0, 11, 80);
    rt.write("under the view\n");
    const std::string before = rt.row_text(14);
    TextView view;
    view.window = windows::kTrace;  // 24 rows, 22 inside
    view.title = "Trace";
    view.lines = numbered(60);
    view.close_fkey = 3;
    rt.push_keys(c.keys);
    show_text_view(rt, view);
    EXPECT_EQ(rt.window, windows::kTrace.number);
    EXPECT_EQ(rt.rows[1].substr(3, 7), c.top_line) << c.keys;
    EXPECT_FALSE(rt.keys_left());
    // The screen under it is back, and the window under it is current.
    EXPECT_EQ(rt.row_text(14), before);
    EXPECT_EQ(rt.current_window(), 1);
    EXPECT_EQ(rt.transcript(), "under the view\n") << "a view writes no text";
  }
}

TEST(TextView, OpensAtTheEndOrFitsItsHeightToTheLines) {
  MemoryRuntime rt;
  TextView view;
  view.window = windows::kTrace;
  view.lines = numbered(30);
  view.start_at_end = true;
  rt.push_keys("");
  EXPECT_THROW(show_text_view(rt, view), RunAborted);
  EXPECT_EQ(inner(rt, 1, 7), "Line 9 ");
  EXPECT_EQ(inner(rt, 22, 7), "Line 30");

  MemoryRuntime fitted;
  view.window = windows::kWhy;  // at most 21 rows
  view.lines = {"Why this question:", "  because"};
  view.fit_height = true;
  view.start_at_end = false;
  EXPECT_THROW(show_text_view(fitted, view), RunAborted);
  EXPECT_EQ(fitted.window_size().rows, 2);
  // Column 1 is the frame (3 bytes), after the blank of column 0.
  EXPECT_EQ(fitted.row_text(windows::kWhy.row + 1).substr(4, 18), "Why this question:");
  // The bottom frame right under the two lines.
  EXPECT_EQ(fitted.row_text(windows::kWhy.row + 3).substr(0, 1), " ");
  EXPECT_NE(fitted.row_text(windows::kWhy.row + 3).find("\u2514"), std::string::npos);
}

}  // namespace
}  // namespace kovi
