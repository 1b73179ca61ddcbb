#include "facts/fact_base_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "facts/record_reader.h"
#include "facts/record_writer.h"

namespace kovi {
namespace {

using namespace std::string_literals;

// The text read whole by one reader on one thread: what every other way of
// reading it must give.
struct Whole {
  std::optional<FactBase> facts;
  ParseError error;
};

Whole read_whole(const std::string& text) {
  Whole whole;
  FactBase facts;
  RecordTextReader reader([&](const PackedRecord& record) { facts.add_end(record); });
  reader.add(text);
  if (reader.finish(&whole.error)) whole.facts = std::move(facts);
  return whole;
}

// A text of many lines, with the given line somewhere in it.
std::string many_lines(const std::string& at_line_40) {
  std::string text;
  for (int i = 0; i < 80; ++i) {
    if (i == 40) {
      text += at_line_40;
      continue;
    }
    switch (i % 4) {
      case 0:
        text += "fact([\"x_ray_evidence\",\"DX-" + std::to_string(i) + "\",\"1/1\"])\n";
        break;
      case 1:
        text += "logtext(\"cme\",\"line " + std::to_string(i) + "\\n\")\r\n";
        break;
      case 2:
        text += i % 8 == 2 ? "\n" : "  nofact ( [ \"a\" ] )\n";
        break;
      default:
        text += "lineinpstate(\"x\"," + std::to_string(i) + ")\n";
    }
  }
  return text;
}

// Cut into parts of any size at line ends, read on any number of threads
// and joined in order, a text reads as it does whole: the same records in
// the same order, or the same error with the same line.
TEST(FactBaseReader, PartsOnSeveralThreadsReadAsTheWholeText) {
  const std::vector<std::string> texts = {
      many_lines("fact([\"claimant\",\"A\"])\n"),
      many_lines("fact([\"claimant\" \"A\"])\n"),                      // a bad line 41
      many_lines("fact([\"claimant\",\"A\"])\x1a rest\n"),             // the text ends at 41
      many_lines("fact([\"" + std::string(5000, 'v') + "\"])\n"),      // a long line
      many_lines("fact([\"" + std::string(5000, 'v') + "\" x])\n"),    // a long bad line
      many_lines("fact([\"" + std::string(5000, '\0') + "\"])\x1a"s),  // a long last line
      many_lines("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s),
      "\xEF\xBB\xBF" + many_lines("insmode\n"),
      "\xEF\xBB\xBF",
      "",
      many_lines("fact([\"a\"])") + "\xEF\xBB\xBF" "fact([])\n",
      many_lines("") + "fact([\"no line end\"])",
      // Blanks before a record, more than a line holds of them.
      many_lines(std::string(70000, ' ') + "fact([\"after blanks\"])\n"),
      many_lines(std::string(70000, '\t') + "fact([\"after blanks\"] x\n"),
      many_lines("") + std::string(70000, ' '),
  };
  for (const std::string& text : texts) {
    const Whole whole = read_whole(text);
    for (const unsigned threads : {0u, 1u, 3u}) {
      for (const std::size_t part : {std::size_t{1}, std::size_t{60}, std::size_t{1000},
                                     FactBaseReader::kPartSize}) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{97}, text.size() + 1}) {
          const std::string where = testing::PrintToString(text.substr(0, 60)) + "... threads " +
                                    std::to_string(threads) + ", parts of " +
                                    std::to_string(part) + ", pieces of " + std::to_string(piece);
          FactBaseReader reader(threads, part);
          for (std::size_t at = 0; at < text.size(); at += piece) {
            if (!reader.add(std::string_view(text).substr(at, piece))) break;
          }
          ParseError error;
          const std::optional<FactBase> facts = reader.finish(&error);
          ASSERT_EQ(facts.has_value(), whole.facts.has_value()) << where;
          if (facts) {
            EXPECT_EQ(format_fact_base(*facts), format_fact_base(*whole.facts)) << where;
          } else {
            EXPECT_EQ(describe_parse_error("t", error), describe_parse_error("t", whole.error))
                << where;
          }
        }
      }
    }
  }
}

// Lookups that the kinds' summaries answer hold across the parts joined.
TEST(FactBaseReader, TheJoinedBaseFindsWhatEveryPartHeld) {
  FactBaseReader reader(3, 64);
  ASSERT_TRUE(reader.add(many_lines("fact([\"claimant\",\"A\"])\n")));
  const std::optional<FactBase> facts = reader.finish(nullptr);
  ASSERT_TRUE(facts.has_value());
  EXPECT_TRUE(facts->fact({"claimant", "A"}));
  EXPECT_TRUE(facts->fact({"x_ray_evidence", "DX-76", "1/1"}));
  EXPECT_TRUE(facts->nofact({"a"}));
  EXPECT_EQ(facts->first_logtext("cme"), "line 1\n");
  EXPECT_FALSE(facts->fact({"x_ray_evidence", "DX-77", "1/1"}));
}

// A line that cannot be a record is refused as soon as its start shows it,
// however large the parts: the reader wants no more.
TEST(FactBaseReader, ALongLineIsRefusedAsSoonAsItCannotBeARecord) {
  for (const unsigned threads : {0u, 2u}) {
    FactBaseReader reader(threads, 1024);
    bool more = reader.add(many_lines("") + "fact([\"a\"] x");
    for (int i = 0; more && i < 64; ++i) more = reader.add(std::string(1024, 'y'));
    EXPECT_FALSE(more);
    ParseError error;
    EXPECT_FALSE(reader.finish(&error).has_value());
    EXPECT_EQ(describe_parse_error("t", error), "t:80:12: expected ')'");
  }
}

}  // namespace
}  // namespace kovi
