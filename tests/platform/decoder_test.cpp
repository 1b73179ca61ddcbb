/*
 * Checks how KeyDecoder turns terminal bytes into key codes, mostly from one table of byte strings
 * and the codes they must give. The table runs twice: each row whole through decode_batch, then
 * one byte at a time through feed(). The remaining tests cover what a single pass cannot show:
 * bytes held between calls, the different answers of the two modes when no_more_bytes() comes
 * inside a sequence, and the limit on what is held.
 */
#include "platform/decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_bytes.h"

namespace kovi {
namespace {

using Codes = std::vector<int>;

struct KeyCase {
  const char* name;
  std::string bytes;
  // A character is one code; an extended key is two, 0 and then its scan code.
  Codes codes;
};

// Every row of the key table.
const std::vector<KeyCase>& key_table() {
  // In the CSI rows the number after the semicolon is the modifier, 2 for Shift and 5 for Ctrl: F1
  // gives 59 plain, 84 with Shift and 94 with Ctrl. An unknown or cut sequence still gives one
  // key, 0 and 0, and a malformed character gives a single 0xFFFD, even for the three bytes of the
  // overlong form. The byte that breaks off a sequence or a character is not lost: it gives its
  // own code next, as the 13 after "\x1b[1" does.
  static const std::vector<KeyCase> cases = {
      {"Enter CR", "\r", {13}},
      {"Enter LF", "\n", {13}},
      {"Esc", "\x1b", {27}},
      {"Tab", "\t", {9}},
      {"Shift-Tab", "\x1b[Z", {0, 15}},
      {"Backspace", "\x7f", {8}},
      {"Ctrl-Backspace", "\x08", {127}},
      {"Ctrl-C", "\x03", {3}},
      {"Up", "\x1b[A", {0, 72}},
      {"Down", "\x1b[B", {0, 80}},
      {"Right", "\x1b[C", {0, 77}},
      {"Left", "\x1b[D", {0, 75}},
      {"Up SS3", "\x1bOA", {0, 72}},
      {"Down SS3", "\x1bOB", {0, 80}},
      {"Right SS3", "\x1bOC", {0, 77}},
      {"Left SS3", "\x1bOD", {0, 75}},
      {"Home CSI H", "\x1b[H", {0, 71}},
      {"Home SS3 H", "\x1bOH", {0, 71}},
      {"Home 1~", "\x1b[1~", {0, 71}},
      {"Home 7~", "\x1b[7~", {0, 71}},
      {"End CSI F", "\x1b[F", {0, 79}},
      {"End SS3 F", "\x1bOF", {0, 79}},
      {"End 4~", "\x1b[4~", {0, 79}},
      {"End 8~", "\x1b[8~", {0, 79}},
      {"Ins", "\x1b[2~", {0, 82}},
      {"Del", "\x1b[3~", {0, 83}},
      {"PgUp", "\x1b[5~", {0, 73}},
      {"PgDn", "\x1b[6~", {0, 81}},
      {"Ctrl-Left", "\x1b[1;5D", {0, 115}},
      {"Ctrl-Right", "\x1b[1;5C", {0, 116}},
      {"Ctrl-Home", "\x1b[1;5H", {0, 119}},
      {"Ctrl-End", "\x1b[1;5F", {0, 117}},
      {"Ctrl-PgUp", "\x1b[5;5~", {0, 132}},
      {"Ctrl-PgDn", "\x1b[6;5~", {0, 118}},
      {"F1 SS3", "\x1bOP", {0, 59}},
      {"F2 SS3", "\x1bOQ", {0, 60}},
      {"F3 SS3", "\x1bOR", {0, 61}},
      {"F4 SS3", "\x1bOS", {0, 62}},
      {"F1 11~", "\x1b[11~", {0, 59}},
      {"F2 12~", "\x1b[12~", {0, 60}},
      {"F3 13~", "\x1b[13~", {0, 61}},
      {"F4 14~", "\x1b[14~", {0, 62}},
      {"F5", "\x1b[15~", {0, 63}},
      {"F6", "\x1b[17~", {0, 64}},
      {"F7", "\x1b[18~", {0, 65}},
      {"F8", "\x1b[19~", {0, 66}},
      {"F9", "\x1b[20~", {0, 67}},
      {"F10", "\x1b[21~", {0, 68}},
      {"F1 Linux console", "\x1b[[A", {0, 59}},
      {"F5 Linux console", "\x1b[[E", {0, 63}},
      {"other Linux console key", "\x1b[[F", {0, 0}},
      {"Shift-F1 CSI P", "\x1b[1;2P", {0, 84}},
      {"Shift-F1 11~", "\x1b[11;2~", {0, 84}},
      {"Shift-F4 CSI S", "\x1b[1;2S", {0, 87}},
      {"Shift-F5", "\x1b[15;2~", {0, 88}},
      {"Shift-F10", "\x1b[21;2~", {0, 93}},
      {"Ctrl-F1 CSI P", "\x1b[1;5P", {0, 94}},
      {"Ctrl-F2 12~", "\x1b[12;5~", {0, 95}},
      {"Ctrl-F6", "\x1b[17;5~", {0, 99}},
      {"Ctrl-F10", "\x1b[21;5~", {0, 103}},
      {"other CSI sequence", "\x1b[1;2A", {0, 0}},
      {"other CSI number", "\x1b[16~", {0, 0}},
      {"other CSI private", "\x1b[?25h", {0, 0}},
      {"other SS3", "\x1bOx", {0, 0}},
      {"CSI P without modifier", "\x1b[P", {0, 0}},
      {"mouse-like sequence", "\x1b[<0;12;5M", {0, 0}},
      {"plain letter", "a", {'a'}},
      {"Ctrl-A", "\x01", {1}},
      {"NUL byte", std::string(1, '\0'), {0, 0}},
      {"two-byte UTF-8", "\xc3\xa9", {0xE9}},
      {"three-byte UTF-8", "\xe2\x82\xac", {0x20AC}},
      {"four-byte UTF-8", "\xf0\x9f\x98\x80", {0x1F600}},
      {"invalid byte", "\xff", {0xFFFD}},
      {"lone continuation", "\x80", {0xFFFD}},
      {"overlong form", "\xe0\x80\x80", {0xFFFD}},
      {"surrogate", "\xed\xa0\x80", {0xFFFD}},
      {"cut UTF-8 then letter", "\xc3z", {0xFFFD, 'z'}},
      {"Esc then letter", "\x1bx", {27, 'x'}},
      {"Esc Esc", "\x1b\x1b", {27, 27}},
      {"Esc then arrow", "\x1b\x1b[A", {27, 0, 72}},
      {"sequence broken by a control byte", "\x1b[1\r", {0, 0, 13}},
      {"cut sequence at end of input", "\x1b[1;", {0, 0}},
  };
  return cases;
}

TEST(KeyDecoder, EveryRowOfTheKeyTableInBatchMode) {
  for (const KeyCase& c : key_table()) {
    EXPECT_EQ(decode_batch(c.bytes), c.codes) << c.name;
  }
}

TEST(KeyDecoder, EveryKeyAlsoDecodesByteByByteAndFollowedByAnother) {
  for (const KeyCase& c : key_table()) {
    KeyDecoder decoder(KeyDecoder::Mode::batch);
    Codes out;
    // The added letter shows that a key leaves nothing behind that would change the next one. It
    // also settles a row that ends in doubt: the lone Esc is held until "q" arrives, then both
    // come out as 27 and 'q'.
    for (char ch : c.bytes + "q") decoder.feed(std::string_view(&ch, 1), out);
    decoder.no_more_bytes(out);
    Codes expected = c.codes;
    // A sequence cut by the end of input is cut here by the letter instead.
    if (std::string(c.name) == "cut sequence at end of input")
      expected = {0, 0};
    else
      expected.push_back('q');
    EXPECT_EQ(out, expected) << c.name;
  }
}

TEST(KeyDecoder, TheTestKeyBytesDecodeToTheirKeys) {
  namespace kb = key_bytes;
  EXPECT_EQ(decode_batch(kb::f10), (Codes{0, 68}));
  EXPECT_EQ(decode_batch(kb::f1), (Codes{0, 59}));
  EXPECT_EQ(decode_batch(kb::ctrl_home), (Codes{0, 119}));
  // The two look swapped but agree with the table: byte 0x7f is Backspace and gives 8, byte 0x08
  // is Ctrl-Backspace and gives 127.
  EXPECT_EQ(decode_batch(kb::backspace), (Codes{8}));
  EXPECT_EQ(decode_batch(kb::ctrl_backspace), (Codes{127}));
  EXPECT_EQ(decode_batch(kb::ctrl_z), (Codes{26}));
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWaitsForItsEnd) {
  KeyDecoder decoder(KeyDecoder::Mode::interactive);
  Codes out;
  decoder.feed("ab\x1b[2", out);
  EXPECT_EQ(out, (Codes{'a', 'b'}));
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.held(), "\x1b[2");
  // "1~" completes the held "\x1b[2" to F10, and the same call leaves the first two bytes of a
  // three-byte character held; no 0xFFFD may come out for them yet.
  decoder.feed("1~\xe2\x82", out);
  EXPECT_EQ(out, (Codes{'a', 'b', 0, 68}));
  decoder.feed("\xac", out);
  EXPECT_EQ(out, (Codes{'a', 'b', 0, 68, 0x20AC}));
  EXPECT_FALSE(decoder.holding());
}

TEST(KeyDecoder, LoneEscIsEscOnlyWhenNoMoreBytesCome) {
  KeyDecoder decoder(KeyDecoder::Mode::interactive);
  Codes out;
  decoder.feed("\x1b", out);
  EXPECT_TRUE(out.empty());
  // The caller decides when to stop waiting; until this call the Esc could still begin a sequence,
  // so nothing was given out.
  decoder.no_more_bytes(out);
  EXPECT_EQ(out, (Codes{27}));
  decoder.feed("[A", out);  // typed later: plain characters
  EXPECT_EQ(out, (Codes{27, '[', 'A'}));
  decoder.no_more_bytes(out);  // nothing held: nothing happens
  EXPECT_EQ(out.size(), 3u);
}

TEST(KeyDecoder, TimeoutInsideASequenceDependsOnTheMode) {
  // Interactive: Esc typed by hand, then the characters after it.
  KeyDecoder interactive(KeyDecoder::Mode::interactive);
  Codes out;
  interactive.feed("\x1bO", out);
  // The held bytes are given back one by one as typed keys, so the letter after the Esc is not
  // lost.
  interactive.no_more_bytes(out);
  EXPECT_EQ(out, (Codes{27, 'O'}));
  // Batch: ESC O always begins a sequence; cut by the end it is unknown.
  KeyDecoder batch(KeyDecoder::Mode::batch);
  out.clear();
  batch.feed("\x1bO", out);
  batch.no_more_bytes(out);
  EXPECT_EQ(out, (Codes{0, 0}));
}

TEST(KeyDecoder, UnknownSequenceIsConsumedWholeEvenWhenLong) {
  const std::string long_sequence = "\x1b[" + std::string(200, '9') + "~x";
  EXPECT_EQ(decode_batch(long_sequence), (Codes{0, 0, 'x'}));
  KeyDecoder decoder(KeyDecoder::Mode::batch);
  Codes out;
  // The cut falls among the digits, with the end of the sequence still to come. What is held must
  // stay within 16 bytes, so endless input without a final byte cannot make it grow.
  decoder.feed(long_sequence.substr(0, 150), out);
  EXPECT_LE(decoder.held().size(), 16u);
}

}  // namespace
}  // namespace kovi
