/*
 * Drives the text screen model through its public calls and checks the cells, attributes and
 * cursor they leave. Each test builds its own models, so nothing is shared and the order of the
 * tests does not matter. Expected rows are UTF-8 strings, and since a frame character takes
 * several bytes, rows are cut by cells and not by bytes. The long-write tests use a second model
 * as the reference: both get the same window and old text, then one takes the text in a single
 * write and the other a character at a time, and the two must end up alike.
 */
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace kovi {
namespace {

// The count is of copies, not bytes, so a frame character of three bytes can be repeated too. Zero
// or less gives an empty string.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The row cut to its first n cells (cells are one character each).
std::string first(const ScreenModel& screen, int row, std::size_t n) {
  std::string text = screen.row_text(row);
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n && pos < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[pos]);
    // The lead byte gives the length of the character: "│" starts with 0xE2, which is below 0xF0,
    // so it steps 3 bytes, and "ñ" starts with 0xC3 and steps 2. This holds only while pos stands
    // on a lead byte, so the row must be valid UTF-8.
    pos += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  }
  return text.substr(0, pos);
}

TEST(ScreenModel, StartsBlankWithTheWholeScreenAsWindow) {
  ScreenModel screen;
  EXPECT_EQ(screen.row_text(0), std::string(80, ' '));
  // Row 24, column 79 is the last cell, so this also checks that the default attribute reaches the
  // far corner.
  EXPECT_EQ(screen.attr_at(24, 79), 7);
  EXPECT_EQ(screen.current_window(), 0);
  EXPECT_EQ(screen.window_size().rows, 25);
  EXPECT_EQ(screen.window_size().cols, 80);
  EXPECT_TRUE(screen.window_numbers().empty());
}

TEST(ScreenModel, FramedWindowHasFrameCentredTitleAndInnerPositions) {
  ScreenModel screen;
  // The arguments are the window's number, the attribute inside, the frame's attribute, the title,
  // then the top row, left column, height and width, with the frame counted in the last two.
  screen.open_window(5, 27, 7, "Title", 0, 0, 13, 80);
  // 78 cells inside the corners: 36 lines, the 5 letters, 37 lines.
  EXPECT_EQ(screen.row_text(0), "┌" + repeat("─", 36) + "Title" + repeat("─", 37) + "┐");
  EXPECT_EQ(screen.row_text(1), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(screen.row_text(12), "└" + repeat("─", 78) + "┘");
  EXPECT_EQ(screen.row_text(13), std::string(80, ' '));
  EXPECT_EQ(screen.attr_at(0, 0), 7);
  EXPECT_EQ(screen.attr_at(0, 40), 7);  // the title is in the frame's colour
  EXPECT_EQ(screen.attr_at(1, 1), 27);
  EXPECT_EQ(screen.attr_at(11, 78), 27);
  EXPECT_EQ(screen.attr_at(11, 79), 7);
  EXPECT_EQ(screen.window_size().rows, 11);
  EXPECT_EQ(screen.window_size().cols, 78);
  EXPECT_EQ(screen.current_window(), 5);

  // Positions are relative to the inside of the window. The frame takes row 0 and column 0 of the
  // screen, so (2, 3) is screen cell (3, 4), and after one character the cursor is at column 4
  // inside, 5 on the screen.
  screen.set_cursor(2, 3);
  screen.write("x");
  EXPECT_EQ(screen.cell(3, 4).ch, U'x');
  EXPECT_EQ(screen.cursor().row, 2);
  EXPECT_EQ(screen.cursor().col, 4);
  EXPECT_EQ(screen.screen_cursor().row, 3);
  EXPECT_EQ(screen.screen_cursor().col, 5);
}

TEST(ScreenModel, LongTitleIsCutToTheFrameAndUnframedWindowUsesItsWholeArea) {
  ScreenModel screen;
  // Six columns less the two corners leave four cells for the title, so "ABCD" is all that shows.
  screen.open_window(81, 112, 112, "ABCDEFGH", 5, 10, 3, 6);
  EXPECT_EQ(first(screen, 5, 16), std::string(10, ' ') + "┌ABCD┐");
  // A frame attribute of 0 opens the window without a frame, so the title is not drawn and no
  // cells are lost to a border. Columns 70 to 79 are all that is left of the 20 asked for.
  screen.open_window(3, 30, 0, "ignored", 20, 70, 2, 20);  // cut at the right edge
  EXPECT_EQ(screen.window_size().rows, 2);
  EXPECT_EQ(screen.window_size().cols, 10);
  screen.write("0123456789");
  EXPECT_EQ(screen.row_text(20).substr(70), "0123456789");
  EXPECT_EQ(screen.attr_at(20, 70), 30);
  // The numbers come in the order the windows were opened, the current one last, and not sorted.
  EXPECT_EQ((std::vector<int>{81, 3}), screen.window_numbers());
}

TEST(ScreenModel, RemovingAWindowRestoresTheCellsUnderItAndThePreviousWindow) {
  ScreenModel screen;
  screen.open_window(1, 7, 7, "Consultation", 14, 0, 11, 80);
  screen.write(">> line one\n>> line two\n");
  std::vector<std::string> before;
  for (int r = 0; r < 25; ++r) before.push_back(screen.row_text(r));
  const Cursor cursor_before = screen.cursor();

  // Covers rows 10 to 17 and columns 20 to 49, so it lies partly over the first window (from row
  // 14) and partly over the bare screen. Both parts must come back.
  screen.open_window(81, 112, 112, "", 10, 20, 8, 30);
  screen.write("menu text over the consultation");
  screen.set_field_attr(0, 0, 10, 7);
  screen.remove_window();

  for (int r = 0; r < 25; ++r) EXPECT_EQ(screen.row_text(r), before[r]) << "row " << r;
  EXPECT_EQ(screen.attr_at(15, 1), 7);
  EXPECT_EQ(screen.current_window(), 1);
  EXPECT_EQ(screen.cursor().row, cursor_before.row);
  EXPECT_EQ(screen.cursor().col, cursor_before.col);
  screen.remove_window();
  EXPECT_EQ(screen.current_window(), 0);
  EXPECT_EQ(screen.row_text(14), std::string(80, ' '));
  screen.remove_window();  // none open: nothing happens
  EXPECT_EQ(screen.current_window(), 0);
}

TEST(ScreenModel, WriteWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  ScreenModel screen;
  screen.open_window(2, 7, 0, "", 0, 0, 3, 10);
  // Ten characters fill row 0 and the other three go on in row 1, which leaves the cursor at (1,
  // 3).
  screen.write("abcdefghijKLM");
  EXPECT_EQ(first(screen, 0, 10), "abcdefghij");
  EXPECT_EQ(first(screen, 1, 10), "KLM       ");
  EXPECT_EQ(screen.cursor().row, 1);
  EXPECT_EQ(screen.cursor().col, 3);

  // The first break moves to row 2, the last one. The second has no row to move to, so the window
  // scrolls by one: "KLM" goes up to row 0 and "row3" to row 1.
  screen.write("\nrow3\nrow4");
  EXPECT_EQ(first(screen, 0, 10), "KLM       ");
  EXPECT_EQ(first(screen, 1, 10), "row3      ");
  EXPECT_EQ(first(screen, 2, 10), "row4      ");
  EXPECT_EQ(first(screen, 3, 10), std::string(10, ' '));  // nothing leaks below
  EXPECT_EQ(screen.cursor().row, 2);

  // Filling the last cell of the bottom line moves to a fresh line.
  screen.set_cursor(2, 0);
  // The wrap happens as soon as the last cell is filled, not when the next character comes, so ten
  // characters are enough to scroll.
  screen.write("0123456789");
  EXPECT_EQ(first(screen, 1, 10), "0123456789");
  EXPECT_EQ(first(screen, 2, 10), std::string(10, ' '));
  EXPECT_EQ(screen.cursor().row, 2);
  EXPECT_EQ(screen.cursor().col, 0);
}

// A long text written at once leaves the screen as writing it a character
// at a time does (a write of one character scrolls the window at most once,
// so it never skips rows): cells, attributes and the cursor, inside the
// window and out of it.
struct LongWriteCase {
  const char* name;
  // The size inside the frame. The window is opened two rows and two columns larger.
  int rows;
  int cols;
  std::string before;  // written first, at once
  int cursor_row;      // then the cursor is put here (-1: left where it is)
  int cursor_col;
  std::string text;
};

void expect_same_screen(const ScreenModel& a, const ScreenModel& b, const std::string& name) {
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      // A failed ASSERT leaves this function only, so a mismatch reports its first differing cell
      // instead of up to 2000 of them, and the caller goes on with its next case.
      ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << name << ": row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(a.cursor().row, b.cursor().row) << name;
  EXPECT_EQ(a.cursor().col, b.cursor().col) << name;
}

std::string lines(int n, int length) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    while (static_cast<int>(line.size()) < length) line += static_cast<char>('a' + i % 26);
    out += line.substr(0, static_cast<std::size_t>(length)) + "\n";
  }
  return out;
}

TEST(ScreenModel, LongWriteLeavesTheScreenAsWritingItPieceByPiece) {
  std::string trace = ">> Considering following exhibits : [";
  // Close to 30,000 characters without a line break, which is some 380 rows at 78 columns, so the
  // write scrolls a 9-row window many times over by wrapping alone.
  for (int i = 0; i < 3000; ++i) trace += "\"DX-" + std::to_string(3 * i) + "\",";
  trace += "]\n>> 3000 out of 3000 are positive.\n";
  std::string mixed;
  for (int i = 0; i < 200; ++i) {
    // Mixes characters of two and three bytes, a tab, a control character, a byte that is never
    // valid in UTF-8, and a lead byte without its continuation.
    mixed += "caf\xc3\xa9\t\xe2\x94\x80x\x01\xff\xc3";
    // Runs of 0 to 22 letters shift the pattern, so its tabs and long characters meet the right
    // edge at different columns.
    mixed += std::string(static_cast<std::size_t>(i % 23), 'y');
    if (i % 5 == 0) mixed += "\n";
    if (i % 9 == 0) mixed += "\t\t\t";
  }
  const std::vector<LongWriteCase> cases = {
      {"trace line in the consultation window", 9, 78, lines(4, 30), -1, -1, trace},
      {"many short lines", 9, 78, "", -1, -1, lines(100, 20)},
      {"lines exactly the width", 5, 10, "", -1, -1, lines(30, 10)},
      {"tabs at the edge of a width not a multiple of 8", 4, 10, "", -1, -1,
       repeat("abcdefg\t\tx\t", 40)},
      {"characters of several bytes, controls and invalid bytes", 6, 13, "", -1, -1, mixed},
      {"one row", 1, 10, "old", -1, -1, lines(7, 13)},
      {"one column", 4, 1, "", -1, -1, repeat("ab\n\t", 10)},
      {"ends with a line break", 3, 10, "", -1, -1, repeat("0123456789\n", 9)},
      {"the whole screen", kScreenRows, kScreenCols, lines(30, 50), 3, 7, trace},
  };
  for (const LongWriteCase& c : cases) {
    ScreenModel whole, pieces;
    for (ScreenModel* s : {&whole, &pieces}) {
      // 3400 characters are more than the 2000 cells of the screen, so there is text all around
      // the window and a write that strays outside it shows up.
      s->write(repeat("under the window ", 200));
      s->open_window(5, 0x1B, 0x4E, "title", 2, 3, c.rows + 2, c.cols + 2);
      s->write(c.before);
      if (c.cursor_row >= 0) s->set_cursor(c.cursor_row, c.cursor_col);
    }
    whole.write(c.text);
    for (std::size_t pos = 0; pos < c.text.size();) {
      // Stepping by whole characters keeps a character of several bytes in one write; split, its
      // bytes would not be read as that character.
      const std::size_t n = utf8::char_length(c.text, pos);
      pieces.write(std::string_view(c.text).substr(pos, n));
      pos += n;
    }
    expect_same_screen(whole, pieces, c.name);
  }
}

// Texts of runs of plain characters of every length between line breaks,
// tabs, characters of several bytes and invalid bytes, from every column:
// written at once they leave the screen as written a character at a time.
TEST(ScreenModel, LongWritesOfMixedRunsLeaveTheScreenAsWritingThemPieceByPiece) {
  // The fixed seed makes the same 60 texts on each run, so the number in a failure message points
  // to the same text again.
  std::minstd_rand coin(11);
  const std::vector<std::string> pieces = {"a", "\n", "\t", "caf\xc3\xa9", "\xff", "\x01", "\"DX-9\","};
  for (int n = 0; n < 60; ++n) {
    std::string text;
    const std::size_t length = 200 + coin() % 2000;
    while (text.size() < length) {
      const std::string& piece = pieces[coin() % pieces.size()];
      for (std::size_t run = 1 + coin() % 40; run > 0; --run) text += piece;
    }
    const int rows = 1 + static_cast<int>(coin() % 9);
    const int cols = 1 + static_cast<int>(coin() % 30);
    const int col = static_cast<int>(coin() % static_cast<unsigned>(cols));
    ScreenModel whole, one_by_one;
    for (ScreenModel* s : {&whole, &one_by_one}) {
      s->open_window(5, 0x1B, 0x4E, "title", 2, 3, rows + 2, cols + 2);
      s->write(lines(3, 5));
      // Starting on the bottom row, the first wrap or line break already has to scroll the old
      // lines.
      s->set_cursor(rows - 1, col);
    }
    whole.write(text);
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t step = utf8::char_length(text, pos);
      one_by_one.write(std::string_view(text).substr(pos, step));
      pos += step;
    }
    expect_same_screen(whole, one_by_one, "text " + std::to_string(n));
  }
}

// Around the number of lines at which the rows shown before the write have
// all scrolled out, from every cursor row, over rows left below the cursor.
TEST(ScreenModel, WriteThatJustScrollsTheOldRowsOutKeepsWhatStillShows) {
  constexpr int kRows = 4;
  for (int cursor_row = 0; cursor_row < kRows; ++cursor_row) {
    for (int n = 0; n <= 3 * kRows; ++n) {
      for (const int length : {3, 8}) {  // short lines, and lines that fill the row
        ScreenModel whole, pieces;
        for (ScreenModel* s : {&whole, &pieces}) {
          s->open_window(2, 0x17, 0, "", 0, 0, kRows, 8);
          // 28 characters fill three rows and half of the fourth, each with its own letter, so a
          // row kept or dropped by mistake can be told apart. The window has not scrolled yet.
          s->write("AAAAAAAABBBBBBBBCCCCCCCCDDDD");
          // Column 2 leaves old text on both sides of the cursor. With no lines before it, "tail"
          // written in row 1 must give "BBtailBB".
          s->set_cursor(cursor_row, 2);
        }
        const std::string text = lines(n, length) + "tail";
        whole.write(text);
        // The text is plain ASCII, so one byte is one character here.
        for (const char ch : text) pieces.write(std::string(1, ch));
        expect_same_screen(whole, pieces,
                           "cursor row " + std::to_string(cursor_row) + ", " + std::to_string(n) +
                               " lines of " + std::to_string(length));
      }
    }
  }
}

TEST(ScreenModel, LongWriteShowsItsLastRows) {
  ScreenModel screen;
  screen.open_window(2, 0x17, 0, "", 0, 0, 3, 10);
  screen.write("old rows\nstay?\n");
  screen.write(lines(50, 9) + "end");
  EXPECT_EQ(first(screen, 0, 10), "line 48 w ");
  EXPECT_EQ(first(screen, 1, 10), "line 49 x ");
  EXPECT_EQ(first(screen, 2, 10), "end       ");
  // The blank cell after the text checks that rows scrolled in take the window's attribute.
  EXPECT_EQ(screen.attr_at(2, 9), 0x17);
  EXPECT_EQ(screen.cursor().row, 2);
  EXPECT_EQ(screen.cursor().col, 3);
}

TEST(ScreenModel, TabAdvancesToTheNextMultipleOfEight) {
  ScreenModel screen;
  // "c" lands in column 8 and leaves the cursor at 9. The next tab goes to 16, and the one after
  // it, already on a multiple of eight, still moves on to 24.
  screen.write("ab\tc\t\td");
  EXPECT_EQ(first(screen, 0, 25), "ab      c               d");
  EXPECT_EQ(screen.cursor().col, 25);
}

TEST(ScreenModel, FieldIsPaddedAndCutKeepsAttributesAndLeavesTheCursor) {
  ScreenModel screen;
  screen.open_window(81, 112, 7, "", 2, 2, 5, 12);  // 10 columns inside
  screen.set_cursor(1, 1);
  // Window columns 2 to 5 are screen columns 5 to 8, as the inside starts at screen column 3. The
  // field writes below replace the characters there but must keep this attribute.
  screen.set_field_attr(0, 2, 4, 7);
  // The width counts characters, not bytes: "añb" takes three columns and three blanks fill the
  // field up to six.
  screen.write_field(0, 0, 6, "añb");
  EXPECT_EQ(first(screen, 3, 14), "  │añb       │");
  screen.write_field(0, 0, 20, "0123456789ABCDEF");  // cut at the window edge
  EXPECT_EQ(first(screen, 3, 14), "  │0123456789│");
  screen.write_field(0, 0, 3, "xyzw");
  EXPECT_EQ(first(screen, 3, 14), "  │xyz3456789│");
  EXPECT_EQ(screen.attr_at(3, 3), 112);
  EXPECT_EQ(screen.attr_at(3, 5), 7);
  EXPECT_EQ(screen.attr_at(3, 8), 7);
  EXPECT_EQ(screen.attr_at(3, 9), 112);
  EXPECT_EQ(screen.cursor().row, 1);
  EXPECT_EQ(screen.cursor().col, 1);
}

TEST(ScreenModel, ClearWindowBlanksTheInsideAndHomesTheCursor) {
  ScreenModel screen;
  screen.open_window(1, 23, 7, "T", 0, 0, 4, 10);
  screen.write("hello\nworld");
  screen.clear_window();
  EXPECT_EQ(first(screen, 1, 10), "│        │");
  EXPECT_EQ(first(screen, 0, 10), "┌───T────┐");
  EXPECT_EQ(screen.cursor().row, 0);
  EXPECT_EQ(screen.cursor().col, 0);
}

TEST(ScreenModel, ControlCharactersAndInvalidBytesAreVisibleStandIns) {
  ScreenModel screen;
  screen.write(std::string("a\x01") + "b\x1b[2J\x7f" + "\xff" + "\xc2\x85" + "\r!");
  EXPECT_EQ(first(screen, 0, 12), "a␁b␛[2J␡��␍!");
  screen.write_field(1, 0, 4, "\t\x07x");
  EXPECT_EQ(first(screen, 1, 4), "␉␇x ");
  for (int c = 0; c < 80; ++c) {
    const char32_t ch = screen.cell(0, c).ch;
    EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << "column " << c;
  }
  EXPECT_EQ(visible_char(U'é'), U'é');
}

TEST(ScreenModel, BackgroundRowLiesUnderEveryWindow) {
  ScreenModel screen;
  screen.open_window(1, 49, 73, "Low", 20, 0, 5, 40);    // rows 20-24, columns 0-39
  screen.open_window(2, 23, 78, "High", 22, 20, 3, 40);  // rows 22-24, columns 20-59
  const std::string covered = first(screen, 24, 60);
  const std::string digits = repeat("0123456789", 8);
  screen.set_background_row(24, digits + "ABC", 112);
  // Only the cells no window covers change: columns 60 to 79.
  EXPECT_EQ(first(screen, 24, 60), covered);
  // In row 24 the first 60 cells are frame characters of three bytes each, so the byte offset of
  // column 60 is covered.size(), or 180. In the ASCII digits it is simply 60.
  EXPECT_EQ(screen.row_text(24).substr(covered.size()), digits.substr(60));
  EXPECT_EQ(screen.attr_at(24, 60), 112);
  EXPECT_EQ(screen.attr_at(24, 30), 78);
  // The cells each window covers come back as the background when it goes,
  // cut at the screen's width.
  screen.remove_window();
  // Column 45 was under the second window only, so the background set while it was open must have
  // reached the cells saved beneath it.
  EXPECT_EQ(screen.attr_at(24, 45), 112);
  EXPECT_EQ(screen.attr_at(24, 30), 73);  // still under the first window's frame
  screen.remove_window();
  EXPECT_EQ(screen.row_text(24), digits);
  EXPECT_EQ(screen.attr_at(24, 0), 112);
  // A shorter text leaves the rest of the row blank; rows off the screen are
  // ignored.
  screen.set_background_row(24, "Esc Close", 7);
  EXPECT_EQ(screen.row_text(24), "Esc Close" + std::string(71, ' '));
  screen.set_background_row(25, "x", 7);
  screen.set_background_row(-1, "x", 7);
}

TEST(ScreenModel, CursorIsKeptInsideTheWindow) {
  ScreenModel screen;
  screen.open_window(81, 7, 7, "", 10, 10, 3, 12);
  // Inside the frame there is one row of ten columns, so (5, 40) is brought back to (0, 9), and
  // the negative position below to (0, 0).
  screen.set_cursor(5, 40);
  EXPECT_EQ(screen.cursor().row, 0);
  EXPECT_EQ(screen.cursor().col, 9);
  screen.set_cursor(-1, -1);
  EXPECT_EQ(screen.cursor().col, 0);
}

}  // namespace
}  // namespace kovi
