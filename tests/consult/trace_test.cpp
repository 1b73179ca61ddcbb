#include "consult/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/wrap.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"
#include "ui/windows.h"

namespace kovi {
namespace {

// The consultation window: rows 13 to 23 with its frame, so rows 14 to 22
// and columns 1 to 78 inside.
constexpr int kTop = windows::kConsultation.row + 1;

// The 78 cells inside the frame of a row of the consultation window.
std::string inside(const MemoryRuntime& rt, int row) {
  const std::string text = rt.row_text(kTop + row);
  return text.substr(3, text.size() - 6);  // the frame's "│" is 3 bytes
}

std::string padded(std::string text) {
  text.resize(78, ' ');
  return text;
}

class TraceTest : public ::testing::Test {
 protected:
  TraceTest() { open_window(rt, windows::kConsultation, "Case"); }
  MemoryRuntime rt;
  ConsultationTrace trace;
};

TEST_F(TraceTest, LongLinesWrapAtBlanksOnTheScreenAndAreWrittenAsTheyAre) {
  const std::string line =
      ">> There is no evidence by physicians qualified as both Board Certified Radiologist and "
      "Certified B Reader.\n";
  trace.write(rt, line);
  EXPECT_EQ(inside(rt, 0),
            padded(">> There is no evidence by physicians qualified as both Board Certified"));
  EXPECT_EQ(inside(rt, 1), padded("   Radiologist and Certified B Reader."));
  EXPECT_EQ(inside(rt, 2), padded(""));
  EXPECT_EQ(rt.transcript(), line);
  EXPECT_EQ(trace.text(), line);
  // The cursor where the next text goes: the start of the row after.
  EXPECT_EQ(rt.get_cursor().row, 2);
  EXPECT_EQ(rt.get_cursor().col, 0);
}

TEST_F(TraceTest, PiecesOfALineAndTheLastNineRows) {
  for (int i = 1; i <= 12; ++i) trace.write(rt, ">> line " + std::to_string(i) + "\n");
  trace.write(rt, ">> ");
  trace.write(rt, "1");
  trace.write(rt, " out of ");
  trace.write(rt, "2");
  EXPECT_EQ(inside(rt, 0), padded(">> line 5"));
  EXPECT_EQ(inside(rt, 7), padded(">> line 12"));
  EXPECT_EQ(inside(rt, 8), padded(">> 1 out of 2"));
  EXPECT_EQ(rt.get_cursor().row, 8);
  EXPECT_EQ(rt.get_cursor().col, 13);
  trace.write(rt, " are positive.\n");
  EXPECT_EQ(inside(rt, 6), padded(">> line 12"));
  EXPECT_EQ(inside(rt, 7), padded(">> 1 out of 2 are positive."));
  EXPECT_EQ(inside(rt, 8), padded(""));
}

TEST_F(TraceTest, AnEchoAlreadyWrittenIsKeptAndAnotherWindowIsLeftAlone) {
  trace.write(rt, "Is [\"x\"] a fact ?\n");
  rt.push_keys("no\r");
  const std::string line = rt.read_line();
  trace.written(rt, line + "\n");
  EXPECT_EQ(inside(rt, 1), padded("no"));
  EXPECT_EQ(trace.text(), "Is [\"x\"] a fact ?\nno\n");

  // Written while another window is current: it goes there, and is kept.
  rt.open_window(3, 9, 16, " ", 0, 10, 4, 60);
  trace.write(rt, "help line\n");
  EXPECT_NE(rt.row_text(1).find("help line"), std::string::npos);
  rt.remove_window();
  EXPECT_EQ(trace.text(), "Is [\"x\"] a fact ?\nno\nhelp line\n");
}

TEST_F(TraceTest, AWordLongerThanTheWindowIsCutAndTabsAreWidened) {
  trace.write(rt, std::string(100, 'x') + "\n\tafter a tab\n");
  EXPECT_EQ(inside(rt, 0), std::string(78, 'x'));
  EXPECT_EQ(inside(rt, 1), padded("   " + std::string(22, 'x')));
  EXPECT_EQ(inside(rt, 2), padded("        after a tab"));
}

// A line of thousands of rows, written in pieces as the weighing writes its
// exhibit list: the window shows its last rows, wrapped as the whole line
// wraps, and then the rows after it.
TEST_F(TraceTest, ALineOfThousandsOfRowsShowsItsLastRows) {
  std::string list = "[";
  for (int i = 0; i < 20000; ++i)
    list += (i > 0 ? ",\"DX-" : "\"DX-") + std::to_string(3 * i) + "\"";
  list += "]";
  const std::string line = ">> Considering following exhibits : " + list;
  const std::vector<std::string> rows = wrap_words(line, 78, ConsultationTrace::kIndent);
  ASSERT_GT(rows.size(), 1000u);

  trace.write(rt, ">> Considering following exhibits : ");
  trace.write(rt, list);
  for (int r = 0; r < 9; ++r)
    EXPECT_EQ(inside(rt, r), padded(rows[rows.size() - 9 + static_cast<std::size_t>(r)]));
  EXPECT_EQ(rt.get_cursor().row, 8);
  EXPECT_EQ(rt.get_cursor().col, std::min(static_cast<int>(rows.back().size()), 77));

  trace.write(rt, "\n");
  trace.write(rt, ">> 20000 out of 20000 are positive.\n");
  for (int r = 0; r < 7; ++r)
    EXPECT_EQ(inside(rt, r), padded(rows[rows.size() - 7 + static_cast<std::size_t>(r)]));
  EXPECT_EQ(inside(rt, 7), padded(">> 20000 out of 20000 are positive."));
  EXPECT_EQ(inside(rt, 8), padded(""));
  EXPECT_EQ(trace.text(), line + "\n>> 20000 out of 20000 are positive.\n");
  EXPECT_EQ(rt.transcript(), trace.text());
}

// A long piece the trace may take as it is, with room after it or without,
// shown and kept out of sight, after a kept text longer than it or shorter:
// the trace is every piece in order and the window as if each were copied.
TEST_F(TraceTest, APieceTakenAsItIsIsKeptInOrderWithWhatCameBefore) {
  std::string list;
  for (int i = 0; i < 3000; ++i) list += "\"DX-" + std::to_string(3 * i) + "\",";
  const std::string line = ">> Considering following exhibits : [" + list + "]\n";
  for (const bool room : {true, false}) {
    for (const std::string& before : {std::string(">> X-ray evidence.\n"), line + line}) {
      SCOPED_TRACE(before.size());
      MemoryRuntime shown, copied;
      open_window(shown, windows::kConsultation, "Case");
      open_window(copied, windows::kConsultation, "Case");
      ConsultationTrace taken, by_copy, out_of_sight;
      for (ConsultationTrace* t : {&taken, &by_copy}) t->write(t == &taken ? shown : copied, before);
      out_of_sight.keep(before);
      std::string piece = line;
      if (room) piece.reserve(4 * line.size() + before.size());
      std::string kept_piece = piece;
      taken.write_taken(shown, std::move(piece));
      by_copy.write(copied, line);
      out_of_sight.keep_taken(std::move(kept_piece));
      for (ConsultationTrace* t : {&taken, &by_copy}) {
        t->write(t == &taken ? shown : copied, ">> 3000 out of 3000 are positive.\n");
      }
      out_of_sight.keep(">> 3000 out of 3000 are positive.\n");
      const std::string all = before + line + ">> 3000 out of 3000 are positive.\n";
      EXPECT_EQ(taken.text(), all);
      EXPECT_EQ(out_of_sight.text(), all);
      EXPECT_EQ(shown.transcript(), copied.transcript());
      for (int r = 0; r < 9; ++r) EXPECT_EQ(inside(shown, r), inside(copied, r)) << r;
    }
  }
}

}  // namespace
}  // namespace kovi
