/*
 * Drives line_input, the one-line text editor, with scripted keys and checks the text it returns,
 * the record it keeps and the screen it draws. A key script is pushed into a MemoryRuntime before
 * each call. A script with an ending key yields a result, while one that runs out raises
 * RunAborted with the window still drawn, which is how the display tests look at an edit in
 * progress. The fact base carries insert mode and the editing state from one call to the next, so
 * the table tests build a new one for each case and the carry-over test shares one.
 */
#include "consult/line_input_records.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

std::string keys(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

constexpr std::string_view kPrompt = "Enter correct CME : ";  // 20 characters

// The years dialogue's line input: row 18, column 20, length 25, framed.
// Its field is screen row 19, columns 41 to 45.
constexpr int kFieldRow = 19;
// Window column 20, one for the frame and the prompt's 20 characters make 41; the prompt leaves 5
// of the 25 columns for the field.
constexpr int kFieldCol = 41;

struct Outcome {
  std::optional<std::string> result;
  bool aborted = false;
  std::string field;  // the field's cells when the keys ran out
  int cursor_col = -1;
};

// The caller chooses the outcome by the script: Enter, F10 or Esc at its end fills result (nullopt
// for Esc), and a script without one sets aborted and fills field and cursor_col.
Outcome run(MemoryRuntime& rt, FactBase& facts, const std::string& script,
            std::string_view initial) {
  rt.push_keys(script);
  Outcome out;
  try {
    out.result = line_input(rt, facts, windows::kYearsInput, kPrompt, initial);
  } catch (const RunAborted&) {
    out.aborted = true;
    // The field's five cells, each one byte here.
    std::string cells;
    for (int c = 0; c < 5; ++c) {
      const char32_t ch = rt.screen().cell(kFieldRow, kFieldCol + c).ch;
      cells.push_back(static_cast<char>(ch));
    }
    out.field = cells;
    // Made relative to the field, so 0 is its first cell and 4 its last.
    out.cursor_col = rt.screen().screen_cursor().col - kFieldCol;
  }
  return out;
}

// The text and the offset of the one lineinpstate record.
std::pair<std::string, std::int64_t> state_of(const FactBase& facts) {
  EXPECT_EQ(facts.records(Kind::lineinpstate).size(), 1u);
  // EXPECT_EQ does not stop the function, so an empty list has to be caught here before front() is
  // called on it.
  if (facts.records(Kind::lineinpstate).empty()) return {};
  const Record& record = facts.records(Kind::lineinpstate).front();
  return {std::string(record.at(0)), record.number()};
}

std::pair<std::string, std::int64_t> state(std::string text, std::int64_t offset) {
  return {std::move(text), offset};
}

struct EditCase {
  const char* name;
  // Whether an insmode record is in the fact base before the call; without it typing overwrites.
  bool insmode;
  std::string initial;
  std::string script;
  std::optional<std::string> result;
  std::string state_text;
  // How many characters are scrolled off to the left. After "abcdefg" the cursor stands at 7 and
  // must be within the 5 cells, so the offset is 7 - 4 = 3.
  std::int64_t offset;
};

TEST(LineInput, KeyTable) {
  const EditCase cases[] = {
      {"first key replaces", false, "12", keys({"5", kb::enter}), "5", "5", 0},
      {"End then 5 appends", false, "12", keys({kb::end, "5", kb::enter}), "125", "125", 0},
      {"Home 9 inserts", true, "12", keys({kb::home, "9", kb::enter}), "912", "912", 0},
      {"Home 9 overwrites", false, "12", keys({kb::home, "9", kb::enter}), "92", "92", 0},
      {"Backspace at the first column", false, "12", keys({kb::backspace, kb::enter}), "12", "12",
       0},
      {"Backspace after the text", false, "123", keys({kb::end, kb::backspace, kb::enter}), "12",
       "12", 0},
      {"Ctrl-Backspace empties", false, "12", keys({kb::ctrl_backspace, kb::enter}), "", "", 0},
      {"F8 restores", false, "12", keys({"7", "8", kb::f8, kb::enter}), "12", "12", 0},
      {"F8 with an empty initial text", false, "", keys({"7", kb::f8, kb::enter}), "7", "7", 0},
      {"Del under the cursor", false, "12", keys({kb::home, kb::del, kb::enter}), "2", "2", 0},
      {"Del after the end", false, "12", keys({kb::end, kb::del, kb::enter}), "12", "12", 0},
      {"blanks fill up to the cursor", false, "12",
       keys({kb::end, kb::right, kb::right, "x", kb::enter}), "12  x", "12  x", 1},
      {"Left at the first column", false, "12", keys({kb::left, "3", kb::enter}), "32", "32", 0},
      {"F10 ends with the text", false, "12", keys({kb::end, "0", kb::f10}), "120", "120", 0},
      {"Esc fails, the state keeps the edit", false, "12", keys({"7", kb::esc}), std::nullopt, "7",
       0},
      {"Esc without editing", false, "12", keys({kb::esc}), std::nullopt, "12", 0},
      {"characters, not bytes", false, "é1", keys({kb::end, "x", kb::home, kb::del, kb::enter}),
       "1x", "1x", 0},
      {"typing scrolls the field", false, "", keys({"abcdefg", kb::enter}), "abcdefg", "abcdefg",
       3},
      {"End on a long text", false, "123456789", keys({kb::end, kb::enter}), "123456789",
       "123456789", 5},
      {"Ctrl-Left scrolls back", false, "abcdefg", keys({kb::end, kb::ctrl_left, kb::enter}),
       "abcdefg", "abcdefg", 1},
      {"Home shows the start", false, "abcdefg", keys({kb::end, kb::home, "X", kb::enter}),
       "Xbcdefg", "Xbcdefg", 0},
      {"Ctrl-Right past the field", false, "",
       keys({kb::ins, kb::ctrl_right, kb::ctrl_right, "z", kb::enter}), "          z",
       "          z", 7},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime rt;
    FactBase facts;
    if (c.insmode) facts.add_end(make_insmode());
    const Outcome out = run(rt, facts, c.script, c.initial);
    // Every script in the table ends the input itself, so running out of keys means a key was not
    // handled as expected; the remaining cases are then not run.
    ASSERT_FALSE(out.aborted);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(state_of(facts), state(c.state_text, c.offset));
    // The input's own window must no longer be current once it returns, whether by Enter, F10 or
    // Esc.
    EXPECT_EQ(rt.current_window(), 0);
  }
}

// With the keys run out the field is drawn and the cursor shown.
struct ScreenCase {
  const char* name;
  std::string initial;
  std::string script;
  std::string field;
  int cursor_col;  // in the field
};

TEST(LineInput, FieldAndCursor) {
  // None of these scripts ends the input. For "123456789" with End the cursor stands at 9 and the
  // offset is 5, so the cells show "6789" and a blank under the cursor in column 4.
  const ScreenCase cases[] = {
      {"opens on the initial text", "12", "", "12   ", 0},
      {"the first key replaces it", "12", "5", "5    ", 1},
      {"End shows the last 4 characters", "123456789", keys({kb::end}), "6789 ", 4},
      {"typing scrolls left", "", "abcdefg", "defg ", 4},
      {"Home", "123456789", keys({kb::end, kb::home}), "12345", 0},
      {"Right stops in the last column and scrolls", "12",
       keys({kb::right, kb::right, kb::right, kb::right, kb::right}), "2    ", 4},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryRuntime rt;
    FactBase facts;
    const Outcome out = run(rt, facts, c.script, c.initial);
    ASSERT_TRUE(out.aborted);
    EXPECT_EQ(out.field, c.field);
    EXPECT_EQ(out.cursor_col, c.cursor_col);
  }
}

TEST(LineInput, WindowIsPlacedOnTheScreenWithThePrompt) {
  MemoryRuntime rt;
  FactBase facts;
  // The row and column asked for, 24 and 70, leave no room for 3 rows and 27 columns on a screen
  // of 25 by 80, so the window has to move: 25 - 3 = 22 and 80 - 27 = 53.
  EXPECT_THROW(line_input(rt, facts, WindowSpec{windows::kPopUp, 2, 14, 24, 70, 3, 27}, kPrompt, "12"), RunAborted);
  // The exception leaves the window open, which lets the checks below read it.
  EXPECT_EQ(rt.current_window(), 81);
  // Height 3 and width 27 move it to row 22, column 53.
  EXPECT_EQ(rt.row_text(22).substr(0, 53), std::string(53, ' '));
  EXPECT_EQ(rt.row_text(23).substr(53 + 3, 20), kPrompt);  // after the "│" of 3 bytes
  // The frame has the attribute 14 and the inside the attribute 2, the second and third values of
  // the WindowSpec.
  EXPECT_EQ(rt.attr_at(22, 53), 14);
  EXPECT_EQ(rt.attr_at(23, 54), 2);
  EXPECT_EQ(rt.screen().screen_cursor().row, 23);
  EXPECT_EQ(rt.screen().screen_cursor().col, 54 + 20);

  MemoryRuntime bare;
  // With a frame attribute of 0 there is no frame: the text starts in the window's first cell, and
  // one row of 10 columns fits at 24, 70 without moving.
  EXPECT_THROW(line_input(bare, facts, WindowSpec{windows::kPopUp, 7, 0, 24, 70, 1, 10}, "N: ", "1"), RunAborted);
  EXPECT_EQ(bare.row_text(24).substr(70, 10), "N: 1      ");
}

TEST(LineInput, InsertModeCarriesOverAndTheFlagIsResetAtTheStart) {
  MemoryRuntime rt;
  FactBase facts;
  rt.push_keys(keys({kb::ins, kb::enter}));
  EXPECT_EQ(line_input(rt, facts, windows::kYearsInput, kPrompt, "12"), "12");
  EXPECT_TRUE(facts.has(Kind::insmode));
  EXPECT_TRUE(facts.has(Kind::lineinpflag));

  // The flag of the last line input is gone: the first character replaces
  // the text again, and later ones are inserted.
  rt.push_keys(keys({"4", kb::home, "9", kb::enter}));
  // "4" replaces "12", then Home and "9" insert before it, giving "94"; in overwrite mode the "9"
  // would have replaced the "4".
  EXPECT_EQ(line_input(rt, facts, windows::kYearsInput, kPrompt, "12"), "94");
  EXPECT_TRUE(facts.has(Kind::insmode));
  // A repeated call must not pile up flag records.
  EXPECT_EQ(facts.records(Kind::lineinpflag).size(), 1u);
  EXPECT_EQ(state_of(facts), state("94", 0));

  // Insert mode is still on from the calls before, so Ins switches it off here.
  rt.push_keys(keys({kb::ins, kb::enter}));
  EXPECT_EQ(line_input(rt, facts, windows::kYearsInput, kPrompt, "12"), "12");
  EXPECT_FALSE(facts.has(Kind::insmode));
}

// Counts the writes of the text field (column 20 of the line input).
class CountingRuntime : public MemoryRuntime {
 public:
  // Counts, then passes the write on, so the screen is still drawn as in the base class.
  void write_field(int row, int col, int length, std::string_view text) override {
    if (col == 20) ++field_writes;
    MemoryRuntime::write_field(row, col, length, text);
  }
  int field_writes = 0;
};

TEST(LineInput, TypedAheadKeysAreHandledWithoutDrawing) {
  CountingRuntime rt;
  FactBase facts;
  rt.push_keys("abc");
  EXPECT_THROW(line_input(rt, facts, windows::kYearsInput, kPrompt, "12"), RunAborted);
  EXPECT_EQ(rt.field_writes, 1);  // once, when the keys had all been handled
  // The state record is up to date with all three keys although the field was drawn just once and
  // the input never ended.
  EXPECT_EQ(state_of(facts), state("abc", 0));
}

}  // namespace
}  // namespace kovi
