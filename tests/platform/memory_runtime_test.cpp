/*
 * Exercises a runtime and a file store that are held in memory. Keys are queued first and then
 * read back as characters or as a line, while writes land both in a window and in a transcript.
 * Files are put or written under a name and read back whole or in pieces. Each test builds its own
 * object, and the steps inside it depend on what earlier steps left there.
 */
#include "platform/memory_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_bytes.h"

namespace kovi {
namespace {

TEST(MemoryRuntime, KeysAreDecodedAndRunningOutAbortsTheRun) {
  MemoryRuntime rt;
  rt.push_keys("a");
  rt.push_keys(key_bytes::down);
  rt.push_keys(key_bytes::esc);
  EXPECT_TRUE(rt.key_waiting());
  EXPECT_EQ(rt.read_char(), 'a');
  // The down key arrives as two characters, a 0 and then the code 80, so a caller that reads 0
  // must read once more.
  EXPECT_EQ(rt.read_char(), 0);
  EXPECT_EQ(rt.read_char(), 80);
  EXPECT_TRUE(rt.keys_left());  // the Esc, held until no more bytes come
  EXPECT_EQ(rt.read_char(), 27);
  EXPECT_FALSE(rt.key_waiting());
  try {
    rt.read_char();
    FAIL() << "no exception";
  } catch (const RunAborted& aborted) {
    EXPECT_EQ(aborted.reason, RunAborted::Reason::input_ended);
  }
}

TEST(MemoryRuntime, TranscriptHoldsWritesButNotFieldsAndReadLineEchoes) {
  MemoryRuntime rt;
  rt.open_window(1, 7, 7, "Title", 14, 0, 11, 80);
  rt.write(">> trace\n");
  rt.write_field(0, 0, 5, "field");
  // The literal is split because a hex escape takes every hex digit after it: joined, \x7f would
  // swallow the e of "es".
  rt.push_keys(
      "yx\x7f"
      "es\r");
  EXPECT_EQ(rt.read_line(), "yes");
  // The line as it was ended, not the keys that corrected it.
  EXPECT_EQ(rt.transcript(), ">> trace\nyes\n");
  // The frame's bar is three bytes in UTF-8, so 12 bytes hold it and nine characters. The field
  // covers the first five cells, ">> tr", and leaves "ace".
  EXPECT_EQ(rt.row_text(15).substr(0, 12), "│fieldace ");
  EXPECT_EQ(rt.row_text(16).substr(0, 8), "│yes  ");
  EXPECT_EQ(rt.current_window(), 1);
  // One newline came from the write and one from the ended line; the field did not move the
  // cursor.
  EXPECT_EQ(rt.get_cursor().row, 2);
}

TEST(MemoryFiles, WriteNewNumbersAndFailingWritesKeepTheOldFile) {
  MemoryFiles files;
  std::string error;
  EXPECT_EQ(files.write_new("86-123F", ".SAV", "one", &error), "86-123F.SAV");
  EXPECT_EQ(files.write_new("86-123F", ".SAV", "two", &error), "86-123F1.SAV");
  EXPECT_EQ(files.write_new("86-123F", ".SAV", "three", &error), "86-123F2.SAV");
  EXPECT_EQ(files.get("86-123F.SAV"), "one");
  EXPECT_EQ(files.get("86-123F2.SAV"), "three");

  files.put("SUGGESTN.KVI", "old");
  files.fail_writes_to("SUGGESTN.KVI");
  EXPECT_FALSE(files.write_atomic("SUGGESTN.KVI", "new", &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(files.get("SUGGESTN.KVI"), "old");
  EXPECT_FALSE(files.read("missing", &error));
  EXPECT_FALSE(files.read_installed("BLHELP.KVI"));
  files.put_installed("BLHELP.KVI", "help");
  EXPECT_EQ(files.read_installed("BLHELP.KVI"), "help");
}

// Files held in memory come in pieces as from a disk and are written piece
// by piece, or not at all.
TEST(MemoryFiles, PiecesComeInOrderAndAFailingNameKeepsTheOldFile) {
  MemoryFiles files;
  const std::string content(3 * MemoryFiles::kPieceSize + 5, 'x');
  files.put("blcase.kvi", content);
  std::vector<std::size_t> sizes;
  std::string error;
  EXPECT_TRUE(files.read_pieces(
      "blcase.kvi",
      [&](std::string_view piece) {
        sizes.push_back(piece.size());
        return true;
      },
      &error));
  const std::size_t piece = MemoryFiles::kPieceSize;
  EXPECT_EQ(sizes, (std::vector<std::size_t>{piece, piece, piece, 5}));
  EXPECT_FALSE(files.read_pieces(
      "missing", [](std::string_view) { return true; }, &error));
  EXPECT_EQ(error, "No such file or directory");

  const auto two_pieces = [](const PieceSink& put) { return put("one ") && put("two"); };
  EXPECT_TRUE(files.write_atomic_pieces("86-123F.KVI", two_pieces, &error));
  EXPECT_EQ(files.get("86-123F.KVI"), "one two");
  // The piece is accepted but the maker then returns false, so the reason differs from that of a
  // failed write.
  EXPECT_FALSE(files.write_atomic_pieces(
      "86-123F.KVI", [](const PieceSink& put) { return put("cut") && false; }, &error));
  EXPECT_EQ(error, "the content could not be made");
  EXPECT_EQ(files.get("86-123F.KVI"), "one two");
  files.fail_writes_to("86-123F.KVI");
  // The same content was written above, so only the failing name can cause this refusal.
  EXPECT_FALSE(files.write_atomic_pieces("86-123F.KVI", two_pieces, &error));
  EXPECT_EQ(error, "No space left on device");
  EXPECT_EQ(files.get("86-123F.KVI"), "one two");
}

}  // namespace
}  // namespace kovi
