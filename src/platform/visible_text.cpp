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

std::string visible_report(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : utf8::decode(text)) utf8::append(out, c == U'\n' ? c : visible_char(c));
  return out;
}

}  // namespace kovi
