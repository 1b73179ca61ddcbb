// A zip archive of stored (uncompressed) entries, the container of a word
// processor's package: a local header before each entry, the central
// directory, and its end record, every entry with its CRC-32. The same
// entries always give the same bytes (every entry carries one fixed time
// stamp, January 1, 1980).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovi {

// Takes the bytes of an archive or of an entry piece by piece; false when
// it takes no more (a write failed).
using ZipSink = std::function<bool(std::string_view piece)>;
// Makes the content of an entry piece by piece; false when it stopped
// before the end. It is called twice, once to measure the content and once
// to write it, and must give the same bytes both times.
using ZipSource = std::function<bool(const ZipSink& put)>;

struct ZipEntry {
  std::string_view name;  // the path inside the archive, such as "word/document.xml"
  std::string_view content;
  ZipSource source = nullptr;  // when set, it makes the content instead
};

// The CRC-32 of the zip format (polynomial 0xEDB88320, reflected, inverted).
std::uint32_t crc32(std::string_view data);
// The CRC-32 of the data that gave `crc`, followed by `data`.
std::uint32_t crc32_extend(std::uint32_t crc, std::string_view data);

// The archive of the entries in their order, held whole (the program
// writes zip_stored_pieces); nullopt when it would not fit
// the limits of a zip archive without its 64-bit extension (an entry, or the
// archive up to its central directory, of 4 GiB or more; 65535 entries or
// more; a name of 64 KiB or more), or when a source stopped.
std::optional<std::string> zip_stored(const std::vector<ZipEntry>& entries);

// How a streamed archive ended.
enum class ZipEnd { written, too_large, stopped };

// The same archive handed to `put` piece by piece, never held whole: the
// sources are measured first, so that nothing is written of an archive
// that would not fit.
ZipEnd zip_stored_pieces(const std::vector<ZipEntry>& entries, const ZipSink& put);

}  // namespace kovi
