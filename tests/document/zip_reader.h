// Reads back a zip archive of stored entries, checking its structure as an
// unzipping program would: the end record, each central directory entry and
// the local header it points to, and each entry's CRC-32 computed bit by bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovi::zip_reader {

// Holds copies, so an entry stays valid after the archive's bytes are gone.
struct Entry {
  std::string name;
  std::string content;
};

// Kept apart from the writer's own CRC so that the two can check each other. Empty data gives 0,
// the complement of the all-ones start.
inline std::uint32_t bitwise_crc32(std::string_view data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
    // applied only when the bit shifted out is 1.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Zip numbers are little-endian, so the bytes are taken from the last to the first: 50 4B 05 06
// gives 0x06054b50. The caller must make sure the bytes exist, and size is at most 4.
inline std::uint32_t get(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// The entries in central-directory order; nullopt, with the fault in
// `fault`, when the archive is not sound.
inline std::optional<std::vector<Entry>> read(std::string_view zip, std::string* fault) {
  // Stores the reason and returns nullopt, so a check can end the read in one statement. The fault
  // pointer must not be null; on success its string is left alone.
  auto fail = [&](std::string why) -> std::optional<std::vector<Entry>> {
    *fault = std::move(why);
    return std::nullopt;
  };
  // Without this check the unsigned subtraction below would wrap around.
  if (zip.size() < 22) return fail("shorter than an end record");
  const std::size_t end = zip.size() - 22;  // no archive comment
  if (get(zip, end, 4) != 0x06054b50) return fail("no end record at the end");
  const std::uint32_t count = get(zip, end + 10, 2);
  if (get(zip, end + 8, 2) != count) return fail("entry counts differ");
  const std::uint32_t central_size = get(zip, end + 12, 4);
  const std::uint32_t central = get(zip, end + 16, 4);
  // One side is widened first so that the sum of two 32-bit values cannot wrap and match by
  // accident.
  if (std::size_t{central} + central_size != end) return fail("central directory misplaced");
  std::vector<Entry> entries;
  std::size_t at = central;
  // Where the next local header must start. Beginning at 0 means nothing may stand before the
  // first entry.
  std::size_t next_local = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The length test comes first, so the fixed 46 bytes are there before they are read.
    if (at + 46 > end || get(zip, at, 4) != 0x02014b50) return fail("bad central header");
    const std::uint32_t method = get(zip, at + 10, 2), crc = get(zip, at + 16, 4);
    const std::uint32_t csize = get(zip, at + 20, 4), usize = get(zip, at + 24, 4);
    const std::uint32_t name_size = get(zip, at + 28, 2);
    const std::uint32_t extra = get(zip, at + 30, 2), comment = get(zip, at + 32, 2);
    const std::uint32_t local = get(zip, at + 42, 4);
    if (method != 0 || csize != usize) return fail("an entry that is not stored");
    const std::string name(zip.substr(at + 46, name_size));
    at += 46 + name_size + extra + comment;
    if (local != next_local) return fail(name + ": local header not where the entries run");
    if (local + 30 > central || get(zip, local, 4) != 0x04034b50)
      return fail(name + ": no local header");
    if (get(zip, local + 14, 4) != crc || get(zip, local + 18, 4) != csize ||
        get(zip, local + 22, 4) != usize || get(zip, local + 8, 2) != method) {
      return fail(name + ": local header differs from the central directory");
    }
    const std::uint32_t local_name = get(zip, local + 26, 2), local_extra = get(zip, local + 28, 2);
    if (zip.substr(local + 30, local_name) != name) return fail(name + ": names differ");
    // The extra field's length comes from the local header, because it may differ from the central
    // one.
    const std::size_t data = local + 30 + local_name + local_extra;
    // Must come before substr, which throws when its start lies beyond the end.
    if (data + usize > central) return fail(name + ": runs into the central directory");
    std::string content(zip.substr(data, usize));
    if (bitwise_crc32(content) != crc) return fail(name + ": CRC-32 does not match");
    next_local = data + usize;
    entries.push_back({name, std::move(content)});
  }
  // With no entries, this check and the next one pass only when the directory starts at 0, so the
  // archive is the 22-byte end record alone.
  if (at != end) return fail("central directory size does not match its entries");
  if (next_local != central) return fail("bytes between the entries and the central directory");
  return entries;
}

}  // namespace kovi::zip_reader
