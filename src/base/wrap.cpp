#include "base/wrap.h"

#include "base/utf8.h"

namespace kovi {

std::vector<std::string> wrap_words(std::string_view line, std::size_t width, std::size_t indent) {
  std::vector<std::string> rows;
  if (width == 0) width = 1;
  if (indent >= width) indent = 0;
  const std::string margin(indent, ' ');

  std::size_t pos = 0;  // byte offset of the row's first character
  bool first = true;
  while (true) {
    const std::size_t room = first ? width : width - indent;
    // Walk up to room characters.
    std::size_t end = pos;
    std::size_t count = 0;
    // The last blank that fits and follows a word of the row.
    std::size_t last_blank = std::string_view::npos;
    bool word = false;
    while (end < line.size() && count < room) {
      if (line[end] == ' ') {
        if (word) last_blank = end;
      } else {
        word = true;
      }
      end += utf8::char_length(line, end);
      ++count;
    }
    if (end >= line.size()) {
      rows.push_back((first ? std::string() : margin) + std::string(line.substr(pos)));
      break;
    }
    // The row is full. Break at the character after it when that is a blank,
    // else at the last blank of the row, else cut the word.
    std::size_t cut = end;
    if (line[end] != ' ' && last_blank != std::string_view::npos) {
      cut = last_blank;
    }
    std::string_view row = line.substr(pos, cut - pos);
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    rows.push_back((first ? std::string() : margin) + std::string(row));
    pos = cut;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    first = false;
    if (pos >= line.size()) break;
  }
  return rows;
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t width, std::size_t indent) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    for (std::string& row : wrap_words(text.substr(start, end - start), width, indent)) {
      rows.push_back(std::move(row));
    }
    start = end + 1;
  }
  return rows;
}

}  // namespace kovi
