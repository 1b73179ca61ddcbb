#include "facts/record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {
namespace {

// A base with a kind large enough to be written on several threads: plain
// records, records with escapes, and now and then a record too large for
// one piece, among the other kinds.
FactBase large_base() {
  FactBase facts;
  facts.add_end(make_insmode());
  facts.add_end(make_lineinpstate("a\nb", 7));
  for (int i = 0; i < 70000; ++i) {
    const std::string label = "DX-" + std::to_string(i);
    if (i % 1000 == 17) {
      facts.add_end(make_fact({"x_ray_evidence", label, "say \"1/1\"\\\n"}));
    } else if (i % 30000 == 5) {
      facts.add_end(make_fact({"note", std::string(300000, i % 2 == 0 ? 'v' : '\n')}));
    } else {
      facts.add_end(make_fact({"x_ray_evidence", label, "1/1", "1,2     "}));
    }
  }
  facts.add_end(make_logtext("cme", "paragraph"));
  return facts;
}

// However many threads write it, the fact file's text is the one written
// record by record, in pieces of at most 256 KB.
TEST(RecordWriter, AKindWrittenOnSeveralThreadsGivesTheSameText) {
  const FactBase facts = large_base();
  std::string expected;
  ASSERT_TRUE(write_fact_base(
      facts,
      [&](std::string_view piece) {
        expected.append(piece);
        return true;
      },
      WriteThreads{0}));
  EXPECT_EQ(expected, format_fact_base(facts));
  for (const unsigned threads : {1u, 2u, 5u}) {
    std::string text;
    std::size_t largest = 0;
    ASSERT_TRUE(write_fact_base(
        facts,
        [&](std::string_view piece) {
          text.append(piece);
          largest = std::max(largest, piece.size());
          return true;
        },
        WriteThreads{threads}));
    EXPECT_TRUE(text == expected) << threads << " threads";
    EXPECT_LE(largest, std::size_t{256} * 1024);
  }
}

// A sink that refuses a piece stops the writing at once, on every thread.
TEST(RecordWriter, WritingOnSeveralThreadsStopsWhenAPieceIsRefused) {
  const FactBase facts = large_base();
  for (const std::size_t refused : {std::size_t{1}, std::size_t{5}, std::size_t{20}}) {
    std::size_t pieces = 0;
    EXPECT_FALSE(write_fact_base(facts, [&](std::string_view) { return ++pieces < refused; },
                                 WriteThreads{3}));
    EXPECT_EQ(pieces, refused);
  }
}

}  // namespace
}  // namespace kovi
