/*
 * Drives the single-choice and multiple-selection menus with scripted keys on an in-memory screen,
 * checking the choice returned, the cells painted and the screen left behind. Keys must be queued
 * before the menu is called, because the menu reads them while it runs; two small helpers do both
 * steps. Results number the items from 1. A script without a finishing key runs dry, the next read
 * throws RunAborted, and the window stays open, so the painted rows can be examined in mid-use.
 */
#include "ui/menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// Joins key sequences and plain letters into one script. Appending a string_view goes by its
// length, so a zero byte that opens an extended key is kept instead of ending the text.
std::string keys(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

const Strings kYesNo = {"yes", "no"};
// "1" and "10" share a first character, and the last item is row 11, not 10.
const Strings kNumbers = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
const Strings kSeven = {"one", "two", "three", "four", "five", "six", "seven"};

// The consultation's single-choice menu: row 3, column 3, attributes 14 and 10.
std::optional<int> single(MemoryRuntime& rt, const Strings& items, const std::string& script,
                          int start_choice = 0) {
  // Goes in first: the menu takes its keys from this queue, and with too few of them it throws
  // instead of returning.
  rt.push_keys(script);
  return single_menu(rt, windows::kSingleMenu, items, "Question", start_choice);
}

// The consultation's multiple-selection menu: row 4, column 10, attributes 4 and 10.
std::optional<std::vector<int>> multiple(MemoryRuntime& rt, const Strings& items,
                                         const std::string& script, std::vector<int> initial = {}) {
  rt.push_keys(script);
  return multiple_menu(rt, windows::kMultipleMenu, items, "Rebuttal", std::move(initial));
}

// Foreground and background colours change places while the intensity bit stays with the
// foreground. For 14 (0x0E), colour 6 moves to the background, 0 comes forward and intensity
// stays, giving 0x68, or 104. In 0x8F the blink bit is lost, giving 0x78.
TEST(ReversedAttribute, SwapsColoursKeepsIntensityDropsBlink) {
  EXPECT_EQ(reversed_attribute(14), 104);
  EXPECT_EQ(reversed_attribute(4), 64);
  EXPECT_EQ(reversed_attribute(0x1E), 0x69);
  EXPECT_EQ(reversed_attribute(0x8F), 0x78);
  EXPECT_EQ(reversed_attribute(0x70), 0x07);
}

struct SingleCase {
  const char* name;
  const Strings* items;
  std::string script;
  // Counts from 1; 0 or less starts on the first row, and a number past the end starts on the
  // last.
  int start_choice;
  // The item's number from 1, or 0 when Esc leaves the menu.
  int expected;
};

TEST(SingleMenu, KeysAndHotKeys) {
  // Hot keys look first at an item's first capital, wherever it stands, then at its first
  // character. So "t" finds "Ten or More" and "b" finds "a Big one". "m" finds "more than ten",
  // since the M of "More" is not the first capital of its item.
  const Strings words = {"Less than 10", "more than ten", "Ten or More", "a Big one"};
  const SingleCase cases[] = {
      {"Return picks the first", &kYesNo, keys({kb::enter}), 0, 1},
      {"y picks yes", &kYesNo, "y", 0, 1},
      {"Y picks yes", &kYesNo, "Y", 0, 1},
      {"n picks no", &kYesNo, "n", 0, 2},
      {"x changes nothing", &kYesNo, keys({"x", kb::down, kb::enter}), 0, 2},
      {"1 picks 1, never 10", &kNumbers, "1", 0, 2},
      {"End reaches 10", &kNumbers, keys({kb::end, kb::enter}), 0, 11},
      {"PgDn reaches 10", &kNumbers, keys({kb::pgdn, kb::enter}), 0, 11},
      {"Home goes back", &kNumbers, keys({kb::end, kb::home, kb::enter}), 0, 1},
      {"PgUp goes back", &kNumbers, keys({kb::end, kb::pgup, kb::enter}), 0, 1},
      {"Up on the first row stays", &kNumbers, keys({kb::up, kb::enter}), 0, 1},
      {"Down on the last row stays", &kNumbers, keys({kb::end, kb::down, kb::enter}), 0, 11},
      {"F10 takes the current row", &kNumbers, keys({kb::down, kb::down, kb::f10}), 0, 3},
      {"other keys do nothing", &kNumbers, keys({kb::tab, kb::left, kb::f1, kb::enter}), 0, 1},
      {"Esc gives 0", &kNumbers, keys({kb::down, kb::esc}), 0, 0},
      {"start choice 0 is the first", &kNumbers, keys({kb::enter}), 0, 1},
      {"start choice 4", &kNumbers, keys({kb::enter}), 4, 4},
      {"start choice beyond the last", &kNumbers, keys({kb::enter}), 99, 11},
      {"negative start choice", &kNumbers, keys({kb::enter}), -3, 1},
      {"upper-case letter first: t", &words, "t", 0, 3},
      {"upper-case letter first: b", &words, "b", 0, 4},
      {"then the first character: m", &words, "m", 0, 2},
      {"L by its capital", &words, "l", 0, 1},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime rt;
    EXPECT_EQ(single(rt, *c.items, c.script, c.start_choice), c.expected);
    // The whole script must be used up: a hot key that picked too early would leave keys behind.
    EXPECT_FALSE(rt.keys_left());
    EXPECT_EQ(rt.current_window(), 0);
  }
}

TEST(SingleMenu, CurrentRowIsReversedInItsWindow) {
  MemoryRuntime rt;
  // Down moves to "no", then the keys run out, leaving the window as it was drawn with row 2
  // current.
  EXPECT_THROW(single(rt, kYesNo, keys({kb::down})), RunAborted);
  EXPECT_EQ(rt.current_window(), 81);
  // Width: "Question" is 8 long, plus 4; the frame adds 2: rows 3 to 6,
  // columns 3 to 16.
  EXPECT_EQ(rt.row_text(4).substr(0, 3 + 3 + 12 + 3), "   │yes         │");
  // The substring counts bytes: three spaces, 3 for the left frame character in UTF-8, 12 inside
  // and 3 for the right one.
  EXPECT_EQ(rt.row_text(5).substr(0, 3 + 3 + 12 + 3), "   │no          │");
  EXPECT_EQ(rt.attr_at(3, 3), 10);
  // The highlight fills the whole inner width, columns 4 to 15, not just the letters of the item.
  for (int col = 4; col < 16; ++col) {
    EXPECT_EQ(rt.attr_at(4, col), 14) << col;
    EXPECT_EQ(rt.attr_at(5, col), 104) << col;
  }
  EXPECT_EQ(rt.attr_at(5, 16), 10);
  EXPECT_EQ(rt.screen().screen_cursor().row, 5);
  EXPECT_EQ(rt.screen().screen_cursor().col, 4);
}

struct PlacementCase {
  const char* name;
  // The position asked for; a frame_attr of 0 means no frame.
  int row, col, frame_attr;
  const Strings* items;
  std::string header;
  // The position expected once the window has been moved up or left to fit. Seven items and a
  // frame need 9 rows, so row 20 becomes 25 - 9 = 16; a width of 14 at column 78 becomes 80 - 14 =
  // 66.
  int top, left, height, width;  // of the window on the screen
};

TEST(SingleMenu, WindowStaysOnTheScreen) {
  const PlacementCase cases[] = {
      {"row 20 with 7 items and a frame", 20, 3, 10, &kSeven, "Q", 16, 3, 9, 7},
      {"right edge", 3, 78, 10, &kYesNo, "Question", 3, 66, 4, 14},
      {"bottom right without a frame", 24, 79, 0, &kYesNo, "Q", 23, 75, 2, 5},
      {"a long header widens it", 0, 0, 10, &kYesNo, "A much longer header", 0, 0, 4, 26},
      {"a long item widens it", 0, 0, 10, &kSeven, "", 0, 0, 9, 7},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime rt;
    rt.push_keys("");
    EXPECT_THROW(single_menu(rt, WindowSpec{windows::kPopUp, 14, c.frame_attr, c.row, c.col, 0, 0}, *c.items,
                             c.header, 1),
                 RunAborted);
    // The window's cells carry its attributes; the cells around it the screen's.
    const int inner_top = c.frame_attr ? c.top + 1 : c.top;
    const int inner_left = c.frame_attr ? c.left + 1 : c.left;
    const int inner_width = c.frame_attr ? c.width - 2 : c.width;
    if (c.frame_attr) {
      EXPECT_EQ(rt.attr_at(c.top, c.left), c.frame_attr);
      EXPECT_EQ(rt.attr_at(c.top + c.height - 1, c.left + c.width - 1), c.frame_attr);
    }
    EXPECT_EQ(rt.attr_at(inner_top, inner_left), 104);  // the first item is current
    EXPECT_EQ(rt.attr_at(inner_top, inner_left + inner_width - 1), 104);
    EXPECT_EQ(rt.attr_at(inner_top + 1, inner_left), 14);
    // Outside the window, where there is screen left: the screen's attribute.
    auto outside = [&](int row, int col) {
      // A window pushed against an edge has no neighbour there. Such a position counts as 7, so
      // the four checks below work for each placement without special cases.
      return row < 0 || col < 0 || row >= kScreenRows || col >= kScreenCols ? 7
                                                                            : rt.attr_at(row, col);
    };
    EXPECT_EQ(outside(c.top - 1, c.left), 7);
    EXPECT_EQ(outside(c.top, c.left - 1), 7);
    EXPECT_EQ(outside(c.top, c.left + c.width), 7);
    EXPECT_EQ(outside(c.top + c.height, c.left), 7);
  }
}

// An empty list gives nullopt, which differs from the 0 of Esc and from an empty selection. The
// queued Return must still be there afterwards, showing that no key was read.
TEST(Menus, NoItemsOpensNothing) {
  MemoryRuntime rt;
  rt.push_keys(keys({kb::enter}));
  EXPECT_EQ(single_menu(rt, windows::kSingleMenu, {}, "Q", 0), std::nullopt);
  EXPECT_EQ(multiple_menu(rt, windows::kMultipleMenu, {}, "Q", {}), std::nullopt);
  EXPECT_EQ(rt.current_window(), 0);
  EXPECT_TRUE(rt.keys_left());
}

TEST(Menus, ScreenUnderTheWindowComesBack) {
  MemoryRuntime rt;
  rt.open_window(1, 7, 7, "Consultation", 14, 0, 11, 80);
  rt.write(">> The Claimant has claimed 12 years of CME\n");
  rt.open_window(3, 2, 0, "", 0, 0, 14, 80);
  // Puts text on the rows that both menus will cover, so a failed restore shows up in the
  // comparison.
  for (int i = 0; i < 13; ++i) rt.write("help line " + std::to_string(i) + "\n");
  std::vector<std::string> before;
  for (int r = 0; r < kScreenRows; ++r) before.push_back(rt.row_text(r));

  // Item 1 is marked before item 2, yet the result is {2, 1}: the latest mark comes first.
  EXPECT_EQ(multiple(rt, kSeven, keys({kb::enter, kb::down, kb::enter, kb::f10})),
            (std::vector<int>{2, 1}));
  EXPECT_EQ(single(rt, kSeven, keys({kb::esc})), 0);
  // The window that was current before the menus must be current again, or later writes would land
  // elsewhere.
  EXPECT_EQ(rt.current_window(), 3);
  for (int r = 0; r < kScreenRows; ++r) EXPECT_EQ(rt.row_text(r), before[r]) << r;
}

struct MultipleCase {
  const char* name;
  std::vector<int> initial;
  std::string script;
  // Newest mark first, with the initial items behind the ones added.
  std::vector<int> expected;
};

TEST(MultipleMenu, SelectionOrder) {
  // Return toggles the current row: a new mark goes to the front, and a repeated one is taken out.
  // With {2, 5, 2}, toggling row 2 removes just the first 2 and leaves {5, 2}. In the hot key case
  // "t" marks two, "f" marks four and the second "t" unmarks two, leaving {4}.
  const MultipleCase cases[] = {
      {"2 then 4", {}, keys({kb::down, kb::enter, kb::down, kb::down, kb::enter, kb::f10}), {4, 2}},
      {"Return twice leaves it out", {}, keys({kb::down, kb::enter, kb::enter, kb::f10}), {}},
      {"Esc after selections", {}, keys({kb::enter, kb::down, kb::enter, kb::esc}), {}},
      {"nothing chosen", {}, keys({kb::f10}), {}},
      {"hot keys toggle", {}, keys({"t", "f", "t", kb::f10}), {4}},
      {"initial selection kept", {3, 1}, keys({kb::f10}), {3, 1}},
      {"initial item taken out", {3, 1}, keys({kb::down, kb::down, kb::enter, kb::f10}), {1}},
      {"first occurrence taken out", {2, 5, 2}, keys({kb::down, kb::enter, kb::f10}), {5, 2}},
      {"cursor starts on the first row", {5}, keys({kb::enter, kb::f10}), {1, 5}},
  };
  for (const MultipleCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime rt;
    EXPECT_EQ(multiple(rt, kSeven, c.script, c.initial), c.expected);
    EXPECT_EQ(rt.current_window(), 0);
  }
}

TEST(MultipleMenu, TheCurrentRowIsReversedAndTheMarkedRowsKeepTheirMark) {
  // Items one to seven behind a mark column: width 14 ("Rebuttal" + 4, or
  // "  seven" + ...), the window at row 4, column 10, its inside from
  // column 11.
  auto attr_of_item = [](const MemoryRuntime& rt, int item) { return rt.attr_at(4 + item, 11); };
  // Skips the 3 bytes of the left frame character, so the text begins at the mark column.
  auto text_of_item = [](const MemoryRuntime& rt, int item) {
    return rt.row_text(4 + item).substr(rt.row_text(4 + item).find("\u2502") + 3);
  };
  MemoryRuntime rt;
  // Marks two and four, six marked before; the keys end on row four.
  EXPECT_THROW(
      multiple(rt, kSeven, keys({kb::down, kb::enter, kb::down, kb::down, kb::enter}), {6}),
      RunAborted);
  for (int item = 1; item <= 7; ++item) {
    const bool marked = item == 2 || item == 4 || item == 6;
    // The mark leaves the attribute alone: rows 2 and 6 are marked but keep 4, while the current
    // row 4 has 64, which is 4 reversed.
    EXPECT_EQ(attr_of_item(rt, item), item == 4 ? 64 : 4) << item;
    EXPECT_EQ(text_of_item(rt, item).starts_with(marked ? "\u221A " + kSeven[item - 1]
                                                        : "  " + kSeven[item - 1]),
              true)
        << item << ": " << text_of_item(rt, item);
  }
  EXPECT_EQ(rt.screen().screen_cursor().row, 4 + 4);

  // The highlight moves with the cursor; a row marked twice loses its mark.
  MemoryRuntime again;
  // Row 2 is marked and unmarked, then the cursor moves on to row 3, so row 2 must have lost both
  // its mark and its highlight.
  EXPECT_THROW(multiple(again, kSeven, keys({kb::down, kb::enter, kb::enter, kb::down})),
               RunAborted);
  EXPECT_EQ(attr_of_item(again, 2), 4);
  EXPECT_EQ(attr_of_item(again, 3), 64);
  EXPECT_TRUE(text_of_item(again, 2).starts_with("  two")) << text_of_item(again, 2);
}

}  // namespace
}  // namespace kovi
