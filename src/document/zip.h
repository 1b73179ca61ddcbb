// A zip archive of stored (uncompressed) entries, the container of a word
// processor's package: a local header before each entry, the central
// directory, and its end record, every entry with its CRC-32. The same
// entries always give the same bytes (every entry carries one fixed time
// stamp, January 1, 1980).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovi {

struct ZipEntry {
  std::string_view name;  // the path inside the archive, such as "word/document.xml"
  std::string_view content;
};

// The CRC-32 of the zip format (polynomial 0xEDB88320, reflected, inverted).
std::uint32_t crc32(std::string_view data);

// The archive of the entries in their order; nullopt when it would not fit
// the limits of a zip archive without its 64-bit extension (an entry, or the
// archive up to its central directory, of 4 GiB or more; 65535 entries or
// more; a name of 64 KiB or more).
std::optional<std::string> zip_stored(const std::vector<ZipEntry>& entries);

}  // namespace kovi
