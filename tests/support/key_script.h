// Key scripts as the bytes a terminal sends, cut into keys: an escape
// sequence, a UTF-8 character or a byte each; and a script with other keys
// put before each of its keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovi::key_script {

inline std::vector<std::string> split_keys(std::string_view bytes) {
  std::vector<std::string> keys;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t j = i + 1;
    if (bytes[i] == '\x1b' && j < bytes.size() && bytes[j] == 'O') {
      j = i + 3;
    } else if (bytes[i] == '\x1b' && j < bytes.size() && bytes[j] == '[') {
      j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
      ++j;
    } else if (static_cast<unsigned char>(bytes[i]) >= 0xc0) {
      while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) & 0xc0) == 0x80) ++j;
    }
    j = std::min(j, bytes.size());
    keys.emplace_back(bytes.substr(i, j - i));
    i = j;
  }
  return keys;
}

// The script with the keys before put in front of each of its keys.
inline std::string before_each_key(std::string_view script, std::string_view before) {
  std::string out;
  for (const std::string& key : split_keys(script)) {
    out += before;
    out += key;
  }
  return out;
}

}  // namespace kovi::key_script
