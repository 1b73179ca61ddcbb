#include "base/reflow.h"

#include <cstddef>

#include "base/lists.h"
#include "base/utf8.h"

namespace kovi {

namespace {

// A line holds columns 0 to 77: a word goes on a line only while the column
// after it stays below this.
constexpr std::size_t kLineLimit = 78;
// A tab counts this many columns wherever it stands.
constexpr std::size_t kTabWidth = 8;

bool is_white(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

std::string reflow_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 64 + 1);
  std::size_t column = 0;
  std::size_t pos = 0;
  const std::size_t size = text.size();
  while (pos < size) {
    const char c = text[pos];
    if (c == ' ' && column == 0) {  // blanks at the start of a line are dropped
      ++pos;
      continue;
    }
    // A line break of the text ends the line wherever it stands. (Breaking a
    // full line before it as well would leave an empty line inside the
    // paragraph each time a reflowed text is reflowed again.)
    if (c == '\n') {
      out += c;
      column = 0;
      ++pos;
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (column >= kLineLimit) {  // the line is full: break before the blank
        out += '\n';
        column = 0;
        continue;
      }
      out += c;
      column += c == ' ' ? 1 : kTabWidth;
      ++pos;
      continue;
    }
    // A word: the run up to the next blank, tab or newline, measured in
    // characters.
    std::size_t end = pos;
    std::size_t width = 0;
    while (end < size) {
      const auto b = static_cast<unsigned char>(text[end]);
      if (b < 0x80) {
        if (is_white(static_cast<char>(b))) break;
        ++end;
      } else {
        end += utf8::char_length(text, end);
      }
      ++width;
    }
    // A word that does not fit goes to the start of the next line. A word of
    // a whole line or more stands alone there, and its line runs long.
    if (column > 0 && column + width >= kLineLimit) {
      out += '\n';
      column = 0;
    }
    out.append(text.data() + pos, end - pos);
    column += width;
    pos = end;
  }
  return out;
}

std::string paragraph_text(const Strings& parts) {
  return reflow_text(join_with_blank(parts));
}

}  // namespace kovi
