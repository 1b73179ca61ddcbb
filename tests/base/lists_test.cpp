/*
 * Checks the string list helpers: appending, choosing by number, turning numbers into texts and
 * joining. Positions count from one, and a choice that cannot be met gives an empty optional,
 * while appending or converting empty lists simply gives an empty list.
 */
#include "base/lists.h"

#include <gtest/gtest.h>

namespace kovi {
namespace {

TEST(AppendLists, KeepsOrderAndRepeats) {
  // The parentheses around Strings{...} are needed because the preprocessor does not treat braces
  // as grouping and would split the macro's arguments at the commas inside.
  EXPECT_EQ(append_lists({"E1", "E2"}, {"E2", "E3"}), (Strings{"E1", "E2", "E2", "E3"}));
  EXPECT_EQ(append_lists({}, {"E1"}), (Strings{"E1"}));
  EXPECT_EQ(append_lists({"E1"}, {}), (Strings{"E1"}));
  EXPECT_TRUE(append_lists({}, {}).empty());
}

TEST(NthString, CountsFromOneAndFailsOutsideTheList) {
  const Strings list = {"yes", "no"};
  EXPECT_EQ(nth_string(1, list), "yes");
  EXPECT_EQ(nth_string(2, list), "no");
  EXPECT_FALSE(nth_string(0, list));
  EXPECT_FALSE(nth_string(-1, list));
  EXPECT_FALSE(nth_string(3, list));
  EXPECT_FALSE(nth_string(1, {}));
}

TEST(PickStrings, TakesEachNumberInOrder) {
  const Strings list = {"first", "second"};
  EXPECT_EQ(pick_strings({2, 1}, list), (Strings{"second", "first"}));
  EXPECT_EQ(pick_strings({1, 1}, list), (Strings{"first", "first"}));
}

TEST(PickStrings, FailsOnNoNumbersOrAnyNumberOutOfRange) {
  const Strings list = {"first", "second"};
  // Choosing nothing counts as failure, unlike numbers_to_strings, where an empty list is a normal
  // result.
  EXPECT_FALSE(pick_strings({}, list));
  EXPECT_FALSE(pick_strings({3}, list));
  // One bad number fails the whole pick: the valid 1 before the 0 does not leave a partial list.
  EXPECT_FALSE(pick_strings({1, 0}, list));
}

TEST(NumbersToStrings, GivesDecimalTexts) {
  EXPECT_EQ(numbers_to_strings({1, 10, 3}), (Strings{"1", "10", "3"}));
  EXPECT_TRUE(numbers_to_strings({}).empty());
}

TEST(Join, PutsTheSeparatorBetweenNeighboursOnly) {
  struct Case {
    Strings list;
    std::string blank;
    std::string indent;
  };
  // Empty elements keep their separators, so "a", "", "b" joins with two blanks in a row. The
  // indented form puts a newline and three blanks between elements, leaving the first one
  // unindented.
  const Case cases[] = {
      {{}, "", ""},
      {{"one"}, "one", "one"},
      {{"one", "two"}, "one two", "one\n   two"},
      {{"a", "", "b"}, "a  b", "a\n   \n   b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(join_with_blank(c.list), c.blank);
    EXPECT_EQ(join_with_indent(c.list), c.indent);
  }
}

}  // namespace
}  // namespace kovi
