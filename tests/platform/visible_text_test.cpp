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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string shown = visible_report(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(utf8::length(shown), utf8::length(c.text)) << "one column each";
  }
}

}  // namespace
}  // namespace kovi
