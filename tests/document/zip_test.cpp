#include "document/zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "document/zip_reader.h"

namespace kovi {
namespace {

TEST(Crc32Test, KnownValuesAndTheBitwiseCrcForEveryLengthAndAlignment) {
  EXPECT_EQ(crc32(""), 0u);
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  std::mt19937 random(7);
  std::string bytes(300, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  // Lengths around the eight-byte steps, from every start within a step.
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t length = 0; length + start <= 40; ++length) {
      const std::string_view part = std::string_view(bytes).substr(start, length);
      EXPECT_EQ(crc32(part), zip_reader::bitwise_crc32(part)) << start << " " << length;
    }
  }
  EXPECT_EQ(crc32(bytes), zip_reader::bitwise_crc32(bytes));
}

TEST(ZipTest, ReadsBackEntriesInOrderWithTheirNamesContentAndCrc) {
  std::string binary;
  for (int b = 0; b < 256; ++b) binary.push_back(static_cast<char>(b));
  const std::string big(100000, 'x');
  const std::vector<ZipEntry> entries = {{"[Content_Types].xml", "<Types/>"},
                                         {"empty", ""},
                                         {"dir/binary.bin", binary},
                                         {"dir/big.txt", big},
                                         {"n\xc3\xa4me", "utf-8 name"}};
  const std::optional<std::string> zip = zip_stored(entries);
  ASSERT_TRUE(zip);
  std::string fault;
  const auto read = zip_reader::read(*zip, &fault);
  ASSERT_TRUE(read) << fault;
  ASSERT_EQ(read->size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ((*read)[i].name, entries[i].name);
    EXPECT_EQ((*read)[i].content, entries[i].content);
  }
  // The first entry starts the archive, as a package's content types do.
  EXPECT_EQ(zip->substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_EQ(zip->substr(30, 19), "[Content_Types].xml");
}

TEST(ZipTest, TheSameEntriesGiveTheSameBytesAndNoEntriesAnEmptyArchive) {
  const std::vector<ZipEntry> entries = {{"a", "one"}, {"b", "two"}};
  EXPECT_EQ(zip_stored(entries), zip_stored(entries));
  const std::optional<std::string> empty = zip_stored({});
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  std::string fault;
  const auto read = zip_reader::read(*empty, &fault);
  ASSERT_TRUE(read) << fault;
  EXPECT_TRUE(read->empty());
}

TEST(ZipTest, RefusesWhatAPlainArchiveCannotHold) {
  const std::string long_name(0xFFFF, 'n');
  EXPECT_FALSE(zip_stored({{long_name, "x"}}));
  EXPECT_TRUE(zip_stored({{std::string_view(long_name).substr(1), "x"}}));

  const std::vector<ZipEntry> too_many(0xFFFF, ZipEntry{"e", ""});
  EXPECT_FALSE(zip_stored(too_many));
  const std::vector<ZipEntry> most(0xFFFE, ZipEntry{"e", ""});
  EXPECT_TRUE(zip_stored(most));
}

// An entry made by a source is measured, then written: the archive is the
// one of the same content given whole, handed on in pieces; a source or a
// sink that stops ends it, and an archive too large is refused before a
// byte of it is handed on.
TEST(ZipTest, EntriesMadeInPiecesGiveTheSameArchiveNeverHeldWhole) {
  const std::string big(300000, 'y');
  int calls = 0;
  const ZipSource source = [&](const ZipSink& put) {
    ++calls;
    for (std::size_t at = 0; at < big.size(); at += 7000) {
      if (!put(std::string_view(big).substr(at, 7000))) return false;
    }
    return true;
  };
  const std::optional<std::string> whole = zip_stored({{"a", "first"}, {"big", big}, {"z", ""}});
  ASSERT_TRUE(whole);
  std::string pieces;
  std::size_t largest = 0;
  EXPECT_EQ(zip_stored_pieces({{"a", "first"}, {"big", {}, source}, {"z", ""}},
                              [&](std::string_view piece) {
                                pieces.append(piece);
                                largest = std::max(largest, piece.size());
                                return true;
                              }),
            ZipEnd::written);
  EXPECT_EQ(pieces, *whole);
  EXPECT_EQ(calls, 2);
  EXPECT_LT(largest, big.size());
  EXPECT_EQ(crc32_extend(crc32("12345"), "6789"), crc32("123456789"));

  // The sink refuses: stopped, nothing more is handed on.
  int handed = 0;
  EXPECT_EQ(zip_stored_pieces({{"big", {}, source}},
                              [&](std::string_view) { return ++handed < 3; }),
            ZipEnd::stopped);
  EXPECT_EQ(handed, 3);
  // The source stops: nothing is written at all.
  handed = 0;
  EXPECT_EQ(zip_stored_pieces({{"a", "x"}, {"bad", {}, [](const ZipSink&) { return false; }}},
                              [&](std::string_view) { return ++handed > 0; }),
            ZipEnd::stopped);
  EXPECT_EQ(handed, 0);
}

}  // namespace
}  // namespace kovi
