#include "base/wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"

namespace kovi {
namespace {

using Rows = std::vector<std::string>;

struct WrapCase {
  const char* name;
  std::string line;
  std::size_t width;
  std::size_t indent;
  Rows rows;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
  *os << c.name;
}

class WrapWords : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapWords, BreaksAtBlanksAndCutsOnlyWordsLongerThanARow) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrap_words(c.line, c.width, c.indent), c.rows);
  for (const std::string& row : wrap_words(c.line, c.width, c.indent)) {
    EXPECT_LE(row.size(), c.width) << row;  // ASCII cases: bytes are characters
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapWords,
    ::testing::Values(
        WrapCase{"fits", "one two", 10, 0, {"one two"}}, WrapCase{"empty", "", 10, 0, {""}},
        WrapCase{"exactly the width", "abcde fghij", 11, 0, {"abcde fghij"}},
        WrapCase{"breaks before the word that does not fit",
                 "the quick brown fox",
                 10,
                 0,
                 {"the quick", "brown fox"}},
        WrapCase{"a blank right after a full row", "abcde fghij", 5, 0, {"abcde", "fghij"}},
        WrapCase{"several blanks at the break are dropped", "one   two", 5, 0, {"one", "two"}},
        WrapCase{
            "continuation rows indented", "aaa bbb ccc ddd", 8, 3, {"aaa bbb", "   ccc", "   ddd"}},
        WrapCase{"a word longer than a row is cut",
                 "abcdefghijkl mn",
                 5,
                 0,
                 {"abcde", "fghij", "kl mn"}},
        WrapCase{"leading blanks stay on the first row", "   word", 10, 0, {"   word"}},
        WrapCase{"leading blanks before a long word are not a break",
                 "  abcdefgh",
                 5,
                 0,
                 {"  abc", "defgh"}},
        WrapCase{"an indent as wide as the row is ignored", "aa bb cc", 3, 3, {"aa", "bb", "cc"}},
        WrapCase{"trailing blanks end it", "aaa   ", 4, 0, {"aaa"}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// The last rows are the tail of all the rows, for every count.
void expect_last_rows_are_the_tail(std::string_view line, std::size_t width, std::size_t indent) {
  const Rows all = wrap_words(line, width, indent);
  for (std::size_t count = 0; count <= all.size() + 2; ++count) {
    const std::size_t kept = std::min(count, all.size());
    const Rows tail(all.end() - static_cast<std::ptrdiff_t>(kept), all.end());
    EXPECT_EQ(wrap_last_rows(line, width, indent, count), tail)
        << "count " << count << ", width " << width << ", indent " << indent;
  }
}

TEST_P(WrapWords, LastRowsAreTheTailOfTheRows) {
  const WrapCase& c = GetParam();
  expect_last_rows_are_the_tail(c.line, c.width, c.indent);
}

TEST(WrapLastRows, LongLineOfManyRowsGivesTheSameLastRows) {
  // Words of every length up to longer than a row, runs of blanks, two-byte
  // characters, an invalid byte: many rows, each cut in a different way.
  std::string line = ">> Considering following exhibits : [";
  for (int i = 0; i < 400; ++i) {
    line += "\"DX-" + std::to_string(i) + "\",";
    if (i % 7 == 0) line += "   ";
    if (i % 11 == 0) line += "caf\xc3\xa9 ";
    if (i % 13 == 0) line += std::string(static_cast<std::size_t>(i % 90), 'w') + " ";
    if (i % 17 == 0) line += "\xff ";
  }
  line += "]";
  for (const std::size_t width : {1U, 2U, 5U, 10U, 78U, 79U}) {
    for (const std::size_t indent : {0U, 3U}) expect_last_rows_are_the_tail(line, width, indent);
  }
  EXPECT_EQ(wrap_last_rows(line, 78, 3, 9).size(), 9U);
}

// The rows of the line by the rule itself, character by character: a row
// takes up to its room of characters, and breaks after them at a blank, else
// at its last blank that follows a word, else in the word.
Rows rows_by_the_rule(std::string_view line, std::size_t width, std::size_t indent) {
  if (width == 0) width = 1;
  if (indent >= width) indent = 0;
  Rows rows;
  std::size_t pos = 0;
  for (bool first = true;; first = false) {
    const std::size_t room = first ? width : width - indent;
    std::size_t end = pos;
    std::size_t last_blank = std::string_view::npos;
    bool word = false;
    for (std::size_t count = 0; end < line.size() && count < room; ++count) {
      if (line[end] == ' ' && word) last_blank = end;
      if (line[end] != ' ') word = true;
      end += utf8::char_length(line, end);
    }
    const std::string lead(first ? 0 : indent, ' ');
    if (end >= line.size()) {
      rows.push_back(lead + std::string(line.substr(pos)));
      return rows;
    }
    std::size_t cut = line[end] != ' ' && last_blank != std::string_view::npos ? last_blank : end;
    std::size_t shown = cut;
    while (shown > pos && line[shown - 1] == ' ') --shown;
    rows.push_back(lead + std::string(line.substr(pos, shown - pos)));
    while (cut < line.size() && line[cut] == ' ') ++cut;
    if (cut >= line.size()) return rows;
    pos = cut;
  }
}

// Lines of blanks, letters, two-byte characters and invalid bytes, in runs
// of every length, wrap as the rule says at every width.
TEST(WrapWords, RowsAreTheRulesOnMixedLines) {
  std::minstd_rand coin(7);
  const std::vector<std::string> pieces = {" ", "a", "w", "\xc3\xa9", "\xff", "\"DX-1\","};
  for (int n = 0; n < 150; ++n) {
    std::string line;
    const std::size_t length = coin() % 300;
    while (line.size() < length) {
      const std::string& piece = pieces[coin() % pieces.size()];
      for (std::size_t run = 1 + coin() % 12; run > 0; --run) line += piece;
    }
    for (const std::size_t width : {1U, 2U, 3U, 7U, 8U, 9U, 16U, 17U, 79U}) {
      for (const std::size_t indent : {0U, 3U}) {
        const Rows rows = rows_by_the_rule(line, width, indent);
        EXPECT_EQ(wrap_words(line, width, indent), rows) << line << " / " << width;
        const std::size_t kept = std::min<std::size_t>(rows.size(), 3);
        EXPECT_EQ(wrap_last_rows(line, width, indent, 3),
                  Rows(rows.end() - static_cast<std::ptrdiff_t>(kept), rows.end()));
      }
    }
  }
}

// Runs of ASCII without a blank many rows long (a list of labels), ending
// just before, at and after a row's end, then a blank, a run of blanks or a
// character of two bytes: rows cut inside such a run are its room's bytes.
TEST(WrapWords, LongRunsWithoutABlankAreCutAsTheRuleSays) {
  for (const std::size_t width : {1U, 2U, 4U, 5U, 78U}) {
    for (const std::size_t indent : {0U, 1U, 3U}) {
      for (const std::string& after : {std::string(" "), std::string("   "),
                                       std::string("\xc3\xa9"), std::string()}) {
        for (std::size_t length = 0; length <= 3 * width + 4; ++length) {
          std::string line(length, 'x');
          for (std::size_t i = 0; i < length; i += 3) line[i] = '"';
          line += after + "tail words" + after + std::string(width + 2, 'y');
          const Rows rows = rows_by_the_rule(line, width, indent);
          EXPECT_EQ(wrap_words(line, width, indent), rows) << line << " / " << width;
          EXPECT_EQ(wrap_last_rows(line, width, indent, 2),
                    Rows(rows.end() - std::min<std::ptrdiff_t>(2, std::ssize(rows)), rows.end()));
        }
      }
    }
  }
}

// The rows appended to a report are wrap_text's rows, each without its
// trailing blanks and with a line break after it: empty lines, lines of
// blanks, a row of exactly the width, rows that end in blanks.
TEST(AppendWrappedText, GivesWrapTextsRowsEachEndedByALineBreak) {
  const std::vector<std::string> texts = {
      "",
      "\n",
      "x",
      "aaa bbb\n\nccc\n",
      "    \n  \n",
      "0123456789\n0123456789 0123456789\n",
      "aaa   \nbbb    ccc   ddd    \n",
      std::string(95, 'z') + "\n" + std::string(23, ' ') + "w",
      "caf\xc3\xa9 caf\xc3\xa9 \xff\t end \n",
  };
  for (const std::string& text : texts) {
    for (const std::size_t width : {0U, 1U, 4U, 10U, 78U}) {
      for (const std::size_t indent : {0U, 3U}) {
        std::string expected = "kept\n";
        for (std::string row : wrap_text(text, width, indent)) {
          while (!row.empty() && row.back() == ' ') row.pop_back();
          expected += row + "\n";
        }
        std::string out = "kept\n";
        append_wrapped_text(out, text, width, indent);
        EXPECT_EQ(out, expected) << text << " / " << width << " / " << indent;
      }
    }
  }
}

TEST(WrapWords, CountsCharactersNotBytes) {
  // "é" is two bytes, one character.
  EXPECT_EQ(wrap_words("caf\xc3\xa9 caf\xc3\xa9", 9), (Rows{"caf\xc3\xa9 caf\xc3\xa9"}));
  EXPECT_EQ(wrap_words("caf\xc3\xa9 caf\xc3\xa9", 8), (Rows{"caf\xc3\xa9", "caf\xc3\xa9"}));
}

TEST(WrapText, EachLineOnItsOwnRowsAndNoRowAfterTheLastLineBreak) {
  EXPECT_EQ(wrap_text("aaa bbb\n\nccc\n", 4, 1), (Rows{"aaa", " bbb", "", "ccc"}));
  EXPECT_EQ(wrap_text("", 10), Rows{});
  EXPECT_EQ(wrap_text("x", 10), Rows{"x"});
}

}  // namespace
}  // namespace kovi
