// UTF-8 helpers. Texts are stored as bytes; screen columns, field widths,
// line-input indexes and editor columns count characters. An invalid byte
// counts as one character of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kovi::utf8 {

// Marks an invalid byte b in a decoded text: kInvalidBase + b.
inline constexpr char32_t kInvalidBase = 0x110000;

// Length in bytes of the character that starts at text[pos] (1 for an invalid
// byte). pos must be below text.size().
std::size_t char_length(std::string_view text, std::size_t pos);
// Number of characters.
std::size_t length(std::string_view text);
// Byte offset of character number index (text.size() when index >= length).
std::size_t offset_of(std::string_view text, std::size_t index);
// The characters from index on, up to count of them.
std::string_view substr(std::string_view text, std::size_t index,
                        std::size_t count = std::string_view::npos);
// The character of `length` bytes (as char_length gives it) at pos; an
// invalid byte becomes kInvalidBase + byte.
char32_t char_at(std::string_view text, std::size_t pos, std::size_t length);
// Decoded characters; invalid bytes become kInvalidBase + byte.
std::vector<char32_t> decode(std::string_view text);
// Encodes one character (kInvalidBase + byte gives the byte back).
void append(std::string& out, char32_t c);
std::string encode(const std::vector<char32_t>& chars);

}  // namespace kovi::utf8
