/*
 * Runs each trimming function over a table of text and expected result, printing a failing text in
 * brackets so that blanks at its ends show. Only the space counts as a blank: a tab or line break
 * stays and stops the trim.
 */
#include "base/trim.h"

#include <gtest/gtest.h>

namespace kovi {
namespace {

TEST(TrimTrailingBlanks, DropsOnlyTheBlanksAtTheEnd) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"  ab cd   ", "  ab cd"},        {"   ", ""},         {"", ""},
      {"John Doe", "John Doe"},         {"tab\t ", "tab\t"}, {"line\n  ", "line\n"},
      {"Jos\xc3\xa9  ", "Jos\xc3\xa9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_trailing_blanks(c.text), c.trimmed) << "[" << c.text << "]";
  }
}

TEST(TrimBlanks, DropsTheBlanksOnBothSidesOnly) {
  struct Case {
    std::string_view text;
    std::string_view trimmed;
  };
  const Case cases[] = {
      {"  12  ", "12"}, {"   ", ""}, {"", ""}, {"JOHN  R. DOE   ", "JOHN  R. DOE"}, {"\t7 ", "\t7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_blanks(c.text), c.trimmed) << "[" << c.text << "]";
  }
}

}  // namespace
}  // namespace kovi
