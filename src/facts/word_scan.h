// Eight bytes at a time: the word loads, stores and byte tests that the
// record text's reader and writer scan strings with.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kovi::word_scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
// Whole words are scanned only where the first byte of a word is its lowest.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

inline std::uint64_t load_word(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

inline void store_word(char* p, std::uint64_t word) {
  std::memcpy(p, &word, sizeof word);
}

// The bytes of a word that equal b have their high bit set (the lowest set
// bit always marks the first of them; bits above it may be set for bytes
// that do not match).
inline std::uint64_t bytes_equal(std::uint64_t word, char b) {
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(b));
  return (x - kOnes) & ~x & kHighs;
}

// The index of the first byte marked by bytes_equal.
inline std::size_t first_marked(std::uint64_t found) {
  return static_cast<std::size_t>(std::countr_zero(found)) / 8;
}

}  // namespace kovi::word_scan
