#include "platform/visible_text.h"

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

std::string visible_report(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Runs of plain bytes (nearly all of a report) are copied whole; every
  // other character is decoded where it lies and given its stand-in.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = pos;
    while (end < text.size() && plain_byte(text[end])) ++end;
    out.append(text, pos, end - pos);
    if (end == text.size()) break;
    const std::size_t length = utf8::char_length(text, end);
    utf8::append(out, visible_char(utf8::char_at(text, end, length)));
    pos = end + length;
  }
  return out;
}

}  // namespace kovi
