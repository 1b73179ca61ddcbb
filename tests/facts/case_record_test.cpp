/*
 * Checks that a blank field is exactly 30 blanks and a blank date exactly 8, so an empty string is
 * neither.
 */
#include "facts/case_record.h"

#include <gtest/gtest.h>

#include <string>

namespace kovi {
namespace {

TEST(BlankValues, AreExactlyTheirWidthOfBlanks) {
  EXPECT_TRUE(is_blank_field(std::string(30, ' ')));
  EXPECT_FALSE(is_blank_field(std::string(29, ' ')));
  EXPECT_FALSE(is_blank_field(std::string(31, ' ')));
  EXPECT_FALSE(is_blank_field(""));
  EXPECT_FALSE(is_blank_field(std::string(29, ' ') + "\t"));
  EXPECT_FALSE(is_blank_field(std::string(29, ' ') + "X"));
  EXPECT_TRUE(is_blank_date("        "));
  EXPECT_FALSE(is_blank_date("       "));
  EXPECT_FALSE(is_blank_date(""));
  EXPECT_FALSE(is_blank_date(std::string(30, ' ')));
  // The width is right at 8, but digits padded with blanks are not a blank date.
  EXPECT_FALSE(is_blank_date("061579  "));
}

}  // namespace
}  // namespace kovi
