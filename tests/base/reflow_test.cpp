/*
 * Checks reflow_text, which breaks text into lines whose words end before column 78, and
 * paragraph_text, which joins parts with blanks and then reflows them. Fixed cases pin down the
 * behaviour at the line end, and random paragraphs then check the general rules: no word or tab is
 * lost, lines stay within the limit, and a second reflow changes nothing. width_to_last_word
 * measures lines independently of the reflow for that last test.
 */
#include "base/reflow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/date_words.h"
#include "base/utf8.h"

namespace kovi {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(ReflowText, FillsLinesBelowColumn78) {
  // The lengths sit around the limit: after 75 characters a blank and a one-letter word end in
  // column 77 and fit, after 76 the word would reach column 78 and moves.
  const std::string x75 = repeat("x", 75);
  const std::string x76 = repeat("x", 76);
  const std::string x77 = repeat("x", 77);
  const std::string x78 = repeat("x", 78);
  const std::string x100 = repeat("x", 100);
  const std::string e75 = repeat("\xc3\xa9", 75);  // é, two bytes, one column
  const std::string e76 = repeat("\xc3\xa9", 76);
  struct Case {
    const char* what;
    std::string text;
    std::string reflowed;
  };
  // White space is placed by where it falls. After 77 characters the first blank still stays on
  // the line, the second would start the next line and is dropped there, but a tab in that
  // position is kept. A tab is always eight columns wide: "ab", a tab and 67 letters make 77 and
  // fit, 68 make 78 and break, though with real tab stops they would end in column 76. A newline
  // that follows an already full line serves as its break, so no empty line appears.
  const Case cases[] = {
      {"empty", "", ""},
      {"only blanks", "    ", ""},
      {"leading blanks are dropped", "   word", "word"},
      {"a leading tab is kept", "\tword", "\tword"},
      {"inner runs of blanks stay", "a   b", "a   b"},
      {"explicit newlines stay", "a\nb\n\nc\n", "a\nb\n\nc\n"},
      {"blanks after a newline are dropped", "a\n  b", "a\nb"},
      {"a word ending in column 77 fits", x75 + " b", x75 + " b"},
      {"a word reaching column 78 moves, its blank stays", x76 + " b", x76 + " \nb"},
      {"blanks move to the next line only past column 77", x77 + "  b", x77 + " \nb"},
      {"a tab counts eight columns", "ab\t" + repeat("y", 67), "ab\t" + repeat("y", 67)},
      {"a tab does not move to a tab stop", "ab\t" + repeat("y", 68), "ab\t\n" + repeat("y", 68)},
      {"a tab past the line end starts the next line", x77 + " \tz", x77 + " \n\tz"},
      {"a 78-character word stands alone", "ab " + x78 + " cd", "ab \n" + x78 + "\ncd"},
      {"a 100-character word stands alone", x100 + " z", x100 + "\nz"},
      {"two long words in a row", x100 + " " + x78, x100 + "\n" + x78},
      {"words are measured in characters", e75 + " b", e75 + " b"},
      {"a word of characters reaching column 78 moves", e76 + " b", e76 + " \nb"},
      {"carriage returns are word characters", "a\r\nb", "a\r\nb"},
      {"a line break after a full line adds no empty line", x77 + " \nb", x77 + " \nb"},
      {"a line break after a long word adds no empty line", x100 + "\nb", x100 + "\nb"},
      {"a line break after a tab past the line end", repeat("y", 70) + "\t\nb",
       repeat("y", 70) + "\t\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(reflow_text(c.text), c.reflowed) << c.what;
}

TEST(ParagraphText, JoinsThePartsWithOneBlankAndReflows) {
  const auto filed = date_words("030379  ");
  // Must stop the test on failure, because the next statement dereferences the value.
  ASSERT_TRUE(filed);
  // The tab counts eight columns, so "is" ends in column 73; a blank and "subject" would reach 81,
  // and the word moves to the second line.
  EXPECT_EQ(paragraph_text({"\tThe claim in this matter was filed on", *filed, "and, thus, is",
                            "subject to Parts 410 and 727 of the regulations.\n\n"}),
            "\tThe claim in this matter was filed on March 3, 1979 and, thus, is \n"
            "subject to Parts 410 and 727 of the regulations.\n\n");
  // Empty parts are joined like others, giving three blanks between a and b, and the reflow keeps
  // such inner runs.
  EXPECT_EQ(paragraph_text({"a", "", "", "b"}), "a   b");
  EXPECT_EQ(paragraph_text({}), "");
}

// Width in columns of a line up to the end of its last word.
std::size_t width_to_last_word(std::string_view line) {
  // White space at the line end is left out because it may reach column 78 or beyond: 77 letters
  // and a blank are a valid line.
  const std::size_t last = line.find_last_not_of(" \t");
  if (last == std::string_view::npos) return 0;
  line = line.substr(0, last + 1);
  std::size_t width = 0;
  // Steps by whole characters so that a two-byte letter adds one column, and gives a tab a fixed
  // eight, matching how reflow_text counts.
  for (std::size_t pos = 0; pos < line.size(); pos += utf8::char_length(line, pos)) {
    width += line[pos] == '\t' ? 8 : 1;
  }
  return width;
}

// Random paragraphs of words shorter than 78 characters: the reflow only
// drops blanks and inserts newlines, every word ends before column 78, and a
// reflowed text reflows to itself.
TEST(ReflowText, KeepsEveryWordAndEndsEveryWordBeforeColumn78) {
  // The fixed seed makes a failing round repeatable with the same standard library; the
  // distributions may give other values with another one.
  std::mt19937 random(1988);
  const std::vector<std::string> word_characters = {"a", "z", ",", ".", "\xc3\xa9"};
  const std::vector<std::string> white = {" ", "  ", "   ", "\t", "\n", " \n", "\t\t"};
  // Returns a reference into the list passed in, so that list must outlive the use of the result,
  // as both vectors above do.
  const auto pick = [&random](const std::vector<std::string>& from) -> const std::string& {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  for (int round = 0; round < 300; ++round) {
    std::string text = std::uniform_int_distribution<int>(0, 1)(random) ? "\t" : "";
    const int words = std::uniform_int_distribution<int>(0, 80)(random);
    for (int i = 0; i < words; ++i) {
      // Mostly short words, now and then one of up to 77 characters.
      const int longest = std::uniform_int_distribution<int>(0, 9)(random) == 0 ? 77 : 12;
      const int length = std::uniform_int_distribution<int>(1, longest)(random);
      for (int j = 0; j < length; ++j) text += pick(word_characters);
      // White space after each word keeps two words from merging into one longer than 77
      // characters, which could not meet the width limit checked below.
      text += pick(white);
    }
    const std::string out = reflow_text(text);
    std::string text_kept;
    std::string out_kept;
    // Blanks and newlines are skipped because the reflow may drop or insert them. Tabs are
    // compared along with the words, so losing one fails the test.
    for (char ch : text) {
      if (ch != ' ' && ch != '\n') text_kept += ch;
    }
    for (char ch : out) {
      if (ch != ' ' && ch != '\n') out_kept += ch;
    }
    ASSERT_EQ(out_kept, text_kept) << text;
    // A recorded paragraph is reflowed again when more text is added to it or
    // when the user refills it in the editor: that must not change it.
    ASSERT_EQ(reflow_text(out), out) << text;
    std::size_t start = 0;
    // The <= lets the empty piece after a final newline be checked too. For "a\n" start goes 0, 2,
    // 3 and the loop ends, since end + 1 passes the size once no newline is left.
    while (start <= out.size()) {
      std::size_t end = out.find('\n', start);
      if (end == std::string::npos) end = out.size();
      const std::string_view line(out.data() + start, end - start);
      ASSERT_LT(width_to_last_word(line), 78u) << "[" << line << "] in [" << text << "]";
      // Only a blank is refused at the start of a line; a tab may stand there, as a paragraph
      // indent or after moving from a full line.
      ASSERT_FALSE(!line.empty() && line[0] == ' ') << "[" << line << "]";
      start = end + 1;
    }
  }
}

}  // namespace
}  // namespace kovi
