/*
 * Checks the editor's text buffer on fixed texts and its line type against a simple model. The
 * buffer tests place the cursor by character offset, edit, and compare text and cursor, also after
 * undo and paragraph refill. The last test makes the same random replacements in an EditorLine and
 * in a plain u32string and compares characters, UTF-8 and screen columns after each one. Its
 * expected columns come from EditorBuffer::display_column, which an earlier test pins to known
 * values.
 */
#include "ui/editor_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/reflow.h"

namespace kovi {
namespace {

std::string reflow(std::string_view text) {
  return reflow_text(text);
}

TEST(EditorBuffer, TextComesBackByteForByte) {
  // Bytes that are not valid UTF-8, a sequence cut short and a carriage return must all survive
  // the way into the buffer and back.
  for (std::string_view text : {"", "\n", "a\n", "a\n\nb",
                                "\xff\xfe"
                                "ab\n\xc3",
                                "é\tx\r\n"}) {
    EditorBuffer buffer(text);
    EXPECT_EQ(buffer.text(), text);
  }
  // Line breaks separate lines, so there is one line more than there are breaks, and an empty text
  // still has one.
  EXPECT_EQ(EditorBuffer("").line_count(), 1u);
  EXPECT_EQ(EditorBuffer("a\n").line_count(), 2u);
}

TEST(EditorBuffer, OffsetsAndColumnsCountCharacters) {
  EditorBuffer buffer("éa\n\tb\ncd");
  buffer.set_offset(1);
  EXPECT_EQ(buffer.cursor(), (TextPosition{0, 1}));
  buffer.set_offset(3);
  EXPECT_EQ(buffer.cursor(), (TextPosition{1, 0}));
  buffer.set_offset(4);
  EXPECT_EQ(buffer.cursor_column(), 8u);
  // An offset past the end stops at the end of the last line.
  buffer.set_offset(100);
  EXPECT_EQ(buffer.cursor(), (TextPosition{2, 2}));
  // The first tab goes from column 2 to 8, "c" takes it to 9, and the second tab goes to 16.
  EXPECT_EQ(EditorBuffer::display_column(U"ab\tc\t", 5), 16u);
  // A tab that starts right on a stop moves a full eight columns.
  EXPECT_EQ(EditorBuffer::display_column(U"abcdefgh\t", 9), 16u);
}

TEST(EditorBuffer, UndoRestoresTextAndCursorOfEveryEdit) {
  const std::string text = "\xff one two\n  three four\n\nfive";
  EditorBuffer buffer(text);
  buffer.set_offset(5);
  buffer.insert_char(U'é');
  buffer.overwrite_char(U'x');
  buffer.split_line();
  buffer.delete_before();
  buffer.delete_under();
  buffer.move_down();
  EXPECT_TRUE(buffer.refill_paragraph(reflow));
  buffer.delete_line();
  buffer.delete_line();
  buffer.move_text_end();
  buffer.split_line();
  EXPECT_TRUE(buffer.can_undo());
  // Each call takes back one step, and the loop ends when none is left.
  while (buffer.undo()) {
  }
  EXPECT_EQ(buffer.text(), text);
  EXPECT_EQ(buffer.cursor(), (TextPosition{0, 5}));
}

TEST(EditorBuffer, RefillJoinsTheLinesAndKeepsTheCursorOnItsCharacter) {
  EditorBuffer buffer("\tThe claimant   \n   worked\nhere.\n\nNext");
  buffer.set_offset(22);  // before the "r" of worked
  EXPECT_TRUE(buffer.refill_paragraph(reflow));
  EXPECT_EQ(buffer.text(), "\tThe claimant worked here.\n\nNext");
  // The refill drops five blanks and turns the break into one, so the "r" moves from offset 22 to
  // 16.
  EXPECT_EQ(buffer.cursor(), (TextPosition{0, 16}));

  // A filled paragraph is left alone, and nothing is there to undo.
  EditorBuffer filled("Already filled.\n\nNext");
  EXPECT_FALSE(filled.refill_paragraph(reflow));
  EXPECT_FALSE(filled.can_undo());
  filled.set_offset(16);  // the blank line
  EXPECT_FALSE(filled.refill_paragraph(reflow));
}

TEST(EditorBuffer, DeletingTheOnlyEmptyLineChangesNothing) {
  EditorBuffer buffer("");
  buffer.delete_line();
  buffer.delete_before();
  buffer.delete_under();
  EXPECT_FALSE(buffer.can_undo());
  EXPECT_EQ(buffer.text(), "");
}

// The screen columns a line gives from its tabs are those of a walk over its
// characters, through any edits: a table of lines and random edits on them,
// checked at every place.
TEST(EditorLine, ColumnsFromTheTabsAreThoseOfAWalkOverTheLine) {
  // The first character whose column range reaches past the goal column.
  const auto walked_reach = [](const std::u32string& chars, std::size_t goal) {
    std::size_t col = 0;
    std::size_t column = 0;
    while (col < chars.size()) {
      // A tab ends at the next multiple of eight: from column 3 at 8, from 8 at 16.
      const std::size_t next = chars[col] == U'\t' ? (column / 8 + 1) * 8 : column + 1;
      // A goal inside a tab stops on the tab: in "a\tb" goal 5 gives 1, goal 8 gives 2.
      if (next > goal) break;
      column = next;
      ++col;
    }
    return col;
  };
  const auto check = [&](const EditorLine& line, const std::u32string& chars) {
    ASSERT_EQ(line.chars(), chars);
    ASSERT_EQ(line.size(), chars.size());
    for (std::size_t col = 0; col < chars.size(); ++col) ASSERT_EQ(line[col], chars[col]);
    // The start is held to the size because u32string::substr throws beyond it, as it would for an
    // empty line.
    ASSERT_EQ(line.substr(1, 3), chars.substr(std::min<std::size_t>(1, chars.size()), 3));
    std::string utf8;
    line.append_utf8(utf8);
    ASSERT_EQ(EditorLine::from_utf8(utf8).chars(), chars);
    // Two places past the line's end are asked for too.
    for (std::size_t col = 0; col <= chars.size() + 2; ++col) {
      ASSERT_EQ(line.column(col), EditorBuffer::display_column(chars, col)) << col;
    }
    const std::size_t last = EditorBuffer::display_column(chars, chars.size());
    for (std::size_t goal = 0; goal <= last + 10; ++goal) {
      ASSERT_EQ(line.col_reaching_past(goal), walked_reach(chars, goal)) << goal;
    }
  };
  for (const std::u32string start :
       {U"", U"\t", U"abc", U"\t\tx", U"1234567\tx\t12345678\t", U"a\tb\tc\td"}) {
    EditorLine line(start);
    std::u32string chars = start;
    check(line, chars);
    // The seed depends only on the starting line, so a failing run repeats exactly.
    std::mt19937 random(static_cast<unsigned>(chars.size()) + 7);
    for (int edit = 0; edit < 300; ++edit) {
      const std::size_t col = chars.empty() ? 0 : random() % (chars.size() + 1);
      // The first remainder keeps the range inside the line, the second limits it to three
      // characters.
      const std::size_t count = col == chars.size() ? 0 : random() % (chars.size() - col + 1) % 4;
      std::u32string text;
      // Now and then a character beyond ASCII, which widens the line.
      for (std::size_t i = random() % 4; i > 0; --i) {
        // About a third of the picks are tabs, so edits often shift the stops.
        const unsigned pick = random() % 40;
        text += pick < 13 ? U'\t' : pick == 13 ? U'\u00e9' : U'y';
      }
      line.replace(col, count, text);
      chars.replace(col, count, text);
      check(line, chars);
    }
  }
}

}  // namespace
}  // namespace kovi
