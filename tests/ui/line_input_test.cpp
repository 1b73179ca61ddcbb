#include "ui/line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

constexpr std::string_view kPrompt = "Enter correct CME : ";

// The working state belongs to the caller: insert mode carries over from
// one line input to the next, the first key of each line input replaces the
// text, and the state is current when the input ends in the middle.
TEST(LineInputState, CarriesInsertModeAndIsCurrentWhenTheRunStops) {
  MemoryRuntime rt;
  LineInputState state;
  rt.push_keys(std::string(kb::ins) + std::string(kb::enter));
  EXPECT_EQ(line_input(rt, state, windows::kYearsInput, kPrompt, "12"), "12");
  EXPECT_TRUE(state.insert);
  EXPECT_TRUE(state.keyed);

  rt.push_keys("4" + std::string(kb::home) + "9" + std::string(kb::enter));
  EXPECT_EQ(line_input(rt, state, windows::kYearsInput, kPrompt, "12"), "94");
  EXPECT_EQ(state.text, "94");
  EXPECT_EQ(state.offset, 0);

  rt.push_keys("7");
  EXPECT_THROW(line_input(rt, state, windows::kYearsInput, kPrompt, "12"), RunAborted);
  EXPECT_EQ(state.text, "7");
  EXPECT_TRUE(state.keyed);
  EXPECT_TRUE(state.insert);
}

}  // namespace
}  // namespace kovi
