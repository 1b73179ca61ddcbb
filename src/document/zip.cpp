#include "document/zip.h"

#include <array>
#include <limits>

namespace kovi {

namespace {

// Record signatures and fields of the zip format (all little-endian).
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentral = 0x06054b50;
constexpr std::uint16_t kVersion = 20;  // 2.0, made on and for MS-DOS-style attributes
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDosTime = 0;                        // 00:00:00
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
// 0xFFFFFFFF and 0xFFFF mark the 64-bit extension; a plain archive stays below.
constexpr std::uint64_t kMax32 = 0xFFFFFFFEu;
constexpr std::size_t kMax16 = 0xFFFEu;

// Eight tables of 256 entries: the CRC of a byte followed by 0 to 7 zero
// bytes, so that eight bytes are taken in one step.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcTables make_crc_tables() {
  CrcTables tables{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (std::uint32_t n = 0; n < 256; ++n) {
    for (std::size_t t = 1; t < 8; ++t) {
      const std::uint32_t prev = tables[t - 1][n];
      tables[t][n] = tables[0][prev & 0xFF] ^ (prev >> 8);
    }
  }
  return tables;
}

constexpr CrcTables kCrc = make_crc_tables();

void put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The fields that the local header and the central directory share.
void put_common(std::string& out, std::uint32_t crc, std::uint32_t size, std::uint16_t name_size) {
  put16(out, kVersion);  // version needed to extract
  put16(out, 0);         // flags
  put16(out, kStored);
  put16(out, kDosTime);
  put16(out, kDosDate);
  put32(out, crc);
  put32(out, size);  // compressed size: stored entries are as long as their content
  put32(out, size);
  put16(out, name_size);
}

}  // namespace

std::uint32_t crc32_extend(std::uint32_t crc, std::string_view data) {
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  std::size_t n = data.size();
  for (; n >= 8; n -= 8, p += 8) {
    const std::uint32_t low = c ^ (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 |
                                   std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24);
    c = kCrc[7][low & 0xFF] ^ kCrc[6][(low >> 8) & 0xFF] ^ kCrc[5][(low >> 16) & 0xFF] ^
        kCrc[4][low >> 24] ^ kCrc[3][p[4]] ^ kCrc[2][p[5]] ^ kCrc[1][p[6]] ^ kCrc[0][p[7]];
  }
  for (; n > 0; --n, ++p) c = kCrc[0][(c ^ *p) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t crc32(std::string_view data) {
  return crc32_extend(0, data);
}

namespace {

// The size and CRC of each entry, its source run once to measure it.
struct Measured {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};

// An entry too large for the archive stops its source at once and is
// measured as larger than an entry may be.
std::optional<Measured> measure(const ZipEntry& entry) {
  if (!entry.source) return Measured{entry.content.size(), crc32(entry.content)};
  Measured measured;
  const bool made = entry.source([&](std::string_view piece) {
    measured.size += piece.size();
    if (measured.size > kMax32) return false;
    measured.crc = crc32_extend(measured.crc, piece);
    return true;
  });
  if (!made && measured.size <= kMax32) return std::nullopt;
  return measured;
}

// Headers go out through a small buffer, content straight on.
class Output {
 public:
  explicit Output(const ZipSink& put) : put_(put) {}
  std::string& header() { return buffer_; }
  bool flush() {
    if (!buffer_.empty()) {
      ok_ = ok_ && put_(buffer_);
      offset_ += buffer_.size();
      buffer_.clear();
    }
    return ok_;
  }
  bool content(const ZipEntry& entry) {
    if (!flush()) return false;
    if (!entry.source) {
      ok_ = ok_ && (entry.content.empty() || put_(entry.content));
      offset_ += entry.content.size();
      return ok_;
    }
    const bool made = entry.source([&](std::string_view piece) {
      ok_ = ok_ && put_(piece);
      offset_ += piece.size();
      return ok_;
    });
    ok_ = ok_ && made;
    return ok_;
  }
  std::uint64_t offset() const { return offset_ + buffer_.size(); }

 private:
  const ZipSink& put_;
  std::string buffer_;
  std::uint64_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace

ZipEnd zip_stored_pieces(const std::vector<ZipEntry>& entries, const ZipSink& put) {
  if (entries.size() > kMax16) return ZipEnd::too_large;
  std::vector<Measured> measured;
  std::uint64_t total = 0;
  std::uint64_t central_size = 0;
  for (const ZipEntry& entry : entries) {
    const std::optional<Measured> m = measure(entry);
    if (!m) return ZipEnd::stopped;
    if (entry.name.size() > kMax16 || m->size > kMax32) return ZipEnd::too_large;
    total += kLocalHeaderSize + entry.name.size() + m->size;
    central_size += kCentralHeaderSize + entry.name.size();
    measured.push_back(*m);
  }
  if (total > kMax32 || central_size > kMax32) return ZipEnd::too_large;

  Output out(put);
  std::vector<std::uint32_t> offsets;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& entry = entries[i];
    offsets.push_back(static_cast<std::uint32_t>(out.offset()));
    std::string& h = out.header();
    put32(h, kLocalHeader);
    put_common(h, measured[i].crc, static_cast<std::uint32_t>(measured[i].size),
               static_cast<std::uint16_t>(entry.name.size()));
    put16(h, 0);  // extra field length
    h += entry.name;
    if (!out.content(entry)) return ZipEnd::stopped;
  }
  const auto central_offset = static_cast<std::uint32_t>(out.offset());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& entry = entries[i];
    std::string& h = out.header();
    put32(h, kCentralHeader);
    put16(h, kVersion);  // version made by
    put_common(h, measured[i].crc, static_cast<std::uint32_t>(measured[i].size),
               static_cast<std::uint16_t>(entry.name.size()));
    put16(h, 0);  // extra field length
    put16(h, 0);  // comment length
    put16(h, 0);  // disk number
    put16(h, 0);  // internal attributes
    put32(h, 0);  // external attributes
    put32(h, offsets[i]);
    h += entry.name;
  }
  const auto central_bytes = static_cast<std::uint32_t>(out.offset() - central_offset);
  const auto count = static_cast<std::uint16_t>(entries.size());
  std::string& h = out.header();
  put32(h, kEndOfCentral);
  put16(h, 0);  // this disk
  put16(h, 0);  // the disk of the central directory
  put16(h, count);
  put16(h, count);
  put32(h, central_bytes);
  put32(h, central_offset);
  put16(h, 0);  // comment length
  return out.flush() ? ZipEnd::written : ZipEnd::stopped;
}

std::optional<std::string> zip_stored(const std::vector<ZipEntry>& entries) {
  std::string out;
  const ZipEnd end = zip_stored_pieces(entries, [&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (end != ZipEnd::written) return std::nullopt;
  return out;
}

}  // namespace kovi
