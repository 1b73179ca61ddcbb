/*
 * Steps through texts character by character and converts between bytes and code points.
 * char_length decides how long each character is and which bytes are invalid; counting, slicing
 * and decoding step by it, so their indexes agree. An invalid byte is carried as a code above the
 * Unicode range, so decoding and then encoding gives the same bytes back.
 */
#include "base/utf8.h"

namespace kovi::utf8 {

std::size_t char_length(std::string_view text, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::size_t n;
  char32_t min;
  if (b0 < 0x80) return 1;
  // C0 and C1 could only start overlong forms, so they fall to the last branch with stray
  // continuation bytes and F5 upward.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 1;
  }
  if (pos + n > text.size()) return 1;
  // The mask keeps the lead byte's own bits: E2 82 AC has n = 3, mask 0x0F, and c grows from 0x2
  // to 0x82 to 0x20AC.
  char32_t c = b0 & (0x7F >> n);
  for (std::size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + i]);
    if ((b & 0xC0) != 0x80) return 1;
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms end here: E0 80 AF gives 0x2F, below the 0x800 that three bytes must reach.
  // Surrogates are refused too.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
  return n;
}

std::size_t length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += char_length(text, pos)) ++count;
  return count;
}

std::size_t offset_of(std::string_view text, std::size_t index) {
  std::size_t pos = 0;
  for (; pos < text.size() && index > 0; --index) pos += char_length(text, pos);
  return pos;
}

std::string_view substr(std::string_view text, std::size_t index, std::size_t count) {
  const std::size_t begin = offset_of(text, index);
  std::string_view rest = text.substr(begin);
  if (count == std::string_view::npos) return rest;
  return rest.substr(0, offset_of(rest, count));
}

char32_t char_at(std::string_view text, std::size_t pos, std::size_t length) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  // Length 1 means either ASCII or an invalid byte; the high bit tells which.
  if (length == 1) return b0 < 0x80 ? char32_t(b0) : kInvalidBase + b0;
  char32_t c = b0 & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    c = (c << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  return c;
}

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = char_length(text, pos);
    out.push_back(char_at(text, pos, n));
    pos += n;
  }
  return out;
}

void append(std::string& out, char32_t c) {
  // This test comes first, since the last branch would turn a marked byte into four bytes.
  if (c >= kInvalidBase) {
    out.push_back(static_cast<char>(c - kInvalidBase));
  } else if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode(const std::vector<char32_t>& chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) append(out, c);
  return out;
}

}  // namespace kovi::utf8
