#include "platform/visible_text.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/utf8.h"

namespace kovi {

namespace {

constexpr char32_t kReplacement = U'\uFFFD';

}  // namespace

bool hidden_control(char32_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  if (c >= 0x80 && c < 0xA0) return true;
  if (c >= utf8::kInvalidBase) return true;
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string escaped(char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  if (c >= utf8::kInvalidBase || c < 0x80) {
    const auto b = static_cast<unsigned>(c >= utf8::kInvalidBase ? c - utf8::kInvalidBase : c);
    out = "\\x";
    out += kHex[(b >> 4) & 15];
    out += kHex[b & 15];
    return out;
  }
  out = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 15];
  return out;
}

std::string visible_message(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : utf8::decode(text)) {
    if (c != U'\n' && c != U'\t' && hidden_control(c)) {
      out += escaped(c);
    } else {
      utf8::append(out, c);
    }
  }
  return out;
}

char32_t visible_char(char32_t c) {
  if (c < 0x20) return 0x2400 + c;  // control pictures: NUL to US
  if (c == 0x7F) return 0x2421;     // DEL
  // C1 controls, invalid bytes and the marks that turn the direction of text.
  if (hidden_control(c)) return kReplacement;
  return c;
}

namespace {

// A byte that stands for itself in a report: a printable ASCII character or
// a line break.
bool plain_byte(char b) {
  return b == '\n' || (b >= 0x20 && b < 0x7F);
}

}  // namespace

namespace {

// How many of the text's first bytes are plain: eight at a time where a word
// holds its bytes in address order from the low end (a word with a byte
// below a blank, a line break say, is looked at byte by byte).
std::size_t plain_bytes(std::string_view text) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      // A byte below 0x20, of 0x7F or above it marks the word (a byte above
      // 0x7F may carry into the next one: only whether some byte is marked
      // counts).
      if (((((word - kOnes * 0x20) & ~word) | word | (word + kOnes)) & kHighs) == 0) continue;
      // Exactly, byte by byte in the word: below a blank but not a line
      // break, DEL, or above ASCII (no carry between bytes).
      constexpr std::uint64_t kLow7 = ~kHighs;
      const auto zero_bytes = [](std::uint64_t x) {
        return ~(((x & kLow7) + kLow7) | x | kLow7);
      };
      const std::uint64_t below_blank = ~((word & kLow7) + kOnes * (0x80 - 0x20)) & ~word & kHighs;
      const std::uint64_t odd = (below_blank & ~zero_bytes(word ^ (kOnes * '\n'))) |
                                zero_bytes(word ^ (kOnes * 0x7F)) | (word & kHighs);
      if (odd != 0) return i + static_cast<std::size_t>(std::countr_zero(odd)) / 8;
    }
  }
  while (i < text.size() && plain_byte(text[i])) ++i;
  return i;
}

// How many of the text's first bytes a report shows as they are: plain
// bytes and the characters that are their own stand-in, as encoding the
// stand-in gives back their bytes.
std::size_t unchanged_bytes(std::string_view text) {
  std::size_t pos = 0;
  while (true) {
    pos += plain_bytes(text.substr(pos));
    if (pos == text.size()) return pos;
    const std::size_t length = utf8::char_length(text, pos);
    std::string shown;
    utf8::append(shown, visible_char(utf8::char_at(text, pos, length)));
    if (shown != text.substr(pos, length)) return pos;
    pos += length;
  }
}

// The report from pos on, each character given its stand-in, appended to
// out.
void append_visible(std::string& out, std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const std::size_t same = unchanged_bytes(text.substr(pos));
    out.append(text, pos, same);
    pos += same;
    if (pos == text.size()) break;
    const std::size_t length = utf8::char_length(text, pos);
    utf8::append(out, visible_char(utf8::char_at(text, pos, length)));
    pos += length;
  }
}

}  // namespace

std::string visible_report(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_visible(out, text, 0);
  return out;
}

std::string visible_report(std::string&& text) {
  // A report with nothing to change (nearly every one) is given back as it
  // is, not copied.
  const std::size_t same = unchanged_bytes(text);
  if (same == text.size()) return std::move(text);
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, same);
  append_visible(out, text, same);
  return out;
}

}  // namespace kovi
