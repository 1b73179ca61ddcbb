#include "facts/fact_base_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "facts/record_reader.h"
#include "facts/record_writer.h"

namespace kovi {
namespace {

using namespace std::string_literals;

constexpr std::string_view kExpectKind =
    "expected a record kind (insmode, lineinpstate, lineinpflag, fact, logtext, nofact, "
    "ruleexists)";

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

// The text read at places, as a regular file is: in parts of `part` bytes,
// each read in pieces of `piece` bytes by the thread that reads its lines.
// `read` counts the bytes read.
Whole read_placed(const std::string& text, unsigned threads, std::size_t part, std::size_t piece,
                  std::atomic<std::size_t>* read = nullptr) {
  FactBaseReader reader(threads, part, piece);
  const FactBaseReader::ReadAt read_at = [&](std::uint64_t offset, char* to, std::size_t count,
                                             std::string*) {
    EXPECT_LE(offset + count, text.size());
    text.copy(to, count, static_cast<std::size_t>(offset));
    if (read) *read += count;
    return true;
  };
  std::string reason;
  EXPECT_TRUE(reader.read_at(text.size(), read_at, {}, &reason));
  Whole whole;
  whole.facts = reader.finish(&whole.error);
  return whole;
}

// The same records, or the same error at the same place.
void expect_same(const Whole& got, const Whole& whole, const std::string& where) {
  ASSERT_EQ(got.facts.has_value(), whole.facts.has_value()) << where;
  if (got.facts) {
    EXPECT_EQ(format_fact_base(*got.facts), format_fact_base(*whole.facts)) << where;
  } else {
    EXPECT_EQ(describe_parse_error("t", got.error), describe_parse_error("t", whole.error))
        << where;
  }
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
          Whole got;
          got.facts = reader.finish(&got.error);
          expect_same(got, whole, where);
          // Read at places, a part of a byte makes a part of every byte:
          // the table below cuts short texts so.
          if (part > 1 || text.size() < 4096) {
            expect_same(read_placed(text, threads, part, piece), whole, "at places: " + where);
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

// Read at places in parts so small that the cuts fall at every byte, a text
// reads as it does whole: each text holds what a cut may split (a CR LF, an
// escape, a byte-order mark, a Ctrl-Z, NUL bytes, a line longer than a
// part, blanks before a record, a last line without its end, an error).
TEST(FactBaseReader, TextsReadAtPlacesCutEverywhereReadAsTheWhole) {
  const std::vector<std::string> texts = {
      "fact([\"a\"])\r\nfact([\"b\\\"c\"])\r\n\r\nnofact([\"d\"])\n",
      "logtext(\"cme\",\"x\\n\\t\\\\y\")\nlineinpstate(\"s\", -12)\ninsmode()\n",
      "\xEF\xBB\xBF" "fact([\"bom\"])\nfact([])\n",
      "fact([\"a\"])\nfact([\"b\"])\x1a\nnot a record\n",
      "fact([\"a\x1a\"])\n\x1a",
      "fact([\"a\"])\n" + std::string(40, '\0') + "\nfact([\"b\"])\n",
      "fact([\"a\"])\nfact([\"" + std::string(300, 'v') + "\"])\nfact([\"b\"])\n",
      "fact([\"a\"])\nfact([\"" + std::string(300, 'v') + "\" x])\nfact([\"b\"])\n",
      "fact([\"a\"])\n" + std::string(200, ' ') + "fact([\"b\"] x)\n",
      "fact([\"a\"])\nfact([\"b\\q\"])\nfact([\"c\"])\n",
      "fact([\"a\"])\nfact([\"\xC3\xA9\" \xC3\xA9])\n",
      "fact([\"a\"])\nfact([\"b\"])\nfact([\"no line end\"])",
      "fact([\"a\"])\nfact([\"b\"])\nfact([\"unterminated)",
      "\n\n\n",
      "\n",
      "x",
  };
  for (const std::string& text : texts) {
    const Whole whole = read_whole(text);
    for (const unsigned threads : {0u, 2u}) {
      for (std::size_t part = 1; part <= text.size() + 1; ++part) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}}) {
          const std::string where = testing::PrintToString(text.substr(0, 40)) + "... threads " +
                                    std::to_string(threads) + ", parts of " +
                                    std::to_string(part) + ", pieces of " + std::to_string(piece);
          expect_same(read_placed(text, threads, part, piece), whole, where);
        }
      }
    }
  }
}

// A read that fails is the text's error when it comes before any bad line,
// and the bad line's error when that comes first.
TEST(FactBaseReader, AFailedReadAtPlacesIsTheErrorOnlyBeforeABadLine) {
  const std::string good = many_lines("fact([\"claimant\",\"A\"])\n");
  const std::string bad = many_lines("fact([\"claimant\" \"A\"])\n");
  for (const unsigned threads : {0u, 3u}) {
    for (const bool at_start : {true, false}) {
      for (const std::string* text : {&good, &bad}) {
        // The bytes of the first lines, or of the last ones, cannot be read.
        const std::uint64_t from = at_start ? 0 : text->size() - 10;
        FactBaseReader reader(threads, 100, 30);
        const FactBaseReader::ReadAt read_at = [&](std::uint64_t offset, char* to,
                                                   std::size_t count, std::string* reason) {
          if (offset + count > from) {
            *reason = "Input/output error";
            return false;
          }
          text->copy(to, count, static_cast<std::size_t>(offset));
          return true;
        };
        std::string reason;
        const bool read = reader.read_at(text->size(), read_at, {}, &reason);
        ParseError error;
        const std::optional<FactBase> facts = reader.finish(&error);
        EXPECT_FALSE(facts.has_value());
        if (text == &bad && !at_start) {
          EXPECT_TRUE(read);
          EXPECT_EQ(describe_parse_error("t", error), "t:41:18: expected ',' or ']'");
        } else {
          EXPECT_FALSE(read);
          EXPECT_EQ(reason, "Input/output error");
        }
      }
    }
  }
}

// A line that cannot be a record stops the reading at places: what is read
// after it is bounded by the parts read ahead of the joining, however long
// the line.
TEST(FactBaseReader, ALongBadLineStopsTheReadingAtPlaces) {
  const std::string text = many_lines("") + std::string(std::size_t{8} << 20, '\0');
  for (const unsigned threads : {0u, 3u}) {
    std::atomic<std::size_t> read{0};
    const Whole whole = read_placed(text, threads, std::size_t{64} << 10, 4096, &read);
    EXPECT_FALSE(whole.facts.has_value());
    EXPECT_EQ(describe_parse_error("t", whole.error), "t:80:1: " + std::string(kExpectKind));
    EXPECT_LT(read.load(), std::size_t{1} << 20);
  }
}

// A poll that throws (a stop from outside) ends the reading at places; the
// helpers are gone when the exception leaves read_at.
TEST(FactBaseReader, APollThatThrowsEndsTheReadingAtPlaces) {
  const std::string text = many_lines("fact([\"claimant\",\"A\"])\n");
  FactBaseReader reader(3, 64, 16);
  // The helpers read nothing before the first poll, which the caller's
  // thread then surely makes.
  std::atomic<bool> polled{false};
  const std::thread::id caller = std::this_thread::get_id();
  const FactBaseReader::ReadAt read_at = [&](std::uint64_t offset, char* to, std::size_t count,
                                             std::string*) {
    while (!polled && std::this_thread::get_id() != caller) std::this_thread::yield();
    text.copy(to, count, static_cast<std::size_t>(offset));
    return true;
  };
  struct Stop {};
  const auto poll = [&] {
    polled = true;
    throw Stop{};
  };
  EXPECT_THROW(reader.read_at(text.size(), read_at, poll, nullptr), Stop);
}

}  // namespace
}  // namespace kovi
