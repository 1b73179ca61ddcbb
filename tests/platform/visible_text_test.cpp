#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace kovi {
namespace {

// A report keeps its line breaks and gives every other character that would
// act on a terminal the one-column stand-in the screen shows for it.
TEST(VisibleReport, EachControlTakesTheScreensStandInAndItsColumn) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text\nsecond line\n", "plain text\nsecond line\n"},
      {"\x1b]0;title\x07", "\u241b]0;title\u2407"},
      {"a\tb", "a\u2409b"},
      {"\x7f", "\u2421"},
      {"\xc2\x9b"
       "2J",
       "\ufffd2J"},
      {"left\xe2\x80\xaeright", "left\ufffdright"},
      {"bad \xff byte", "bad \ufffd byte"},
      {"Jos\xc3\xa9 \xc3\x91\xc3\xba\xc3\xb1"
       "ez",
       "Jos\xc3\xa9 \xc3\x91\xc3\xba\xc3\xb1"
       "ez"},
      {"", ""},
      // A sequence cut short by a plain byte or by the end of the text.
      {"a\xe2\x80x", "a\ufffd\ufffdx"},
      {"ab\xe2\x80", "ab\ufffd\ufffd"},
      {std::string("\0mid\0", 5), "\u2400mid\u2400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string shown = visible_report(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(utf8::length(shown), utf8::length(c.text)) << "one column each";
  }
}

// The report copies runs of plain bytes whole; it must give what decoding
// every character and showing each would give, wherever the runs end.
TEST(VisibleReport, GivesEachCharactersStandInWhereverThePlainRunsEnd) {
  const std::string alphabet[] = {"a", " ", "\n", "\t", "\x1b", "\x7f", "\xc3\xa9",
                                  "\xc3", "\xe2\x80\xae", "\xe2\x80", "\xff", "\xf0\x9f\x98\x80",
                                  std::string(1, '\0')};
  unsigned state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int pieces = round % 24;
    for (int i = 0; i < pieces; ++i) {
      state = state * 1103515245U + 12345U;
      text += alphabet[(state >> 16) % std::size(alphabet)];
    }
    std::string expected;
    for (const char32_t c : utf8::decode(text)) {
      utf8::append(expected, c == U'\n' ? c : visible_char(c));
    }
    ASSERT_EQ(visible_report(text), expected) << round;
    // A report of its own gives the same, kept as it is or not.
    ASSERT_EQ(visible_report(std::string(text)), expected) << round;
  }
}

// Long plain runs, a character that is its own stand-in and one that is not,
// at every place of an eight-byte word: the report given whole is the report
// of its view.
TEST(VisibleReport, AReportOfItsOwnIsTheReportOfItsView) {
  for (const std::string& odd : {std::string(), std::string("\xe2\x88\x9a"), std::string("\t"),
                                 std::string("\x1b"), std::string("\x7f"), std::string("\xc2\x85"),
                                 std::string("\xc3"), std::string("\n")}) {
    for (std::size_t at = 0; at <= 17; ++at) {
      std::string text(at, 'a');
      text += odd;
      text += std::string(40, 'b') + "\n" + std::string(9, 'c');
      SCOPED_TRACE(text);
      EXPECT_EQ(visible_report(std::string(text)), visible_report(std::string_view(text)));
    }
  }
}

}  // namespace
}  // namespace kovi
