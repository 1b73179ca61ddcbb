#include "platform/runtime.h"

#include "base/utf8.h"

namespace kovi {

void Runtime::write_int(long long number) {
  write(std::to_string(number));
}

std::string Runtime::read_line() {
  // The line is echoed as a field while it is typed, and written once, whole,
  // when Enter ends it: the screen then shows what was typed and the written
  // text (what batch mode prints) is the line itself, not its corrections.
  const Cursor start = get_cursor();
  const int width = window_size().cols - start.col;
  std::string line;
  for (;;) {
    const int c = read_char();
    if (c == 0) {  // an extended key has no place in a line
      read_char();
      continue;
    }
    if (c == 13 || c == 10) break;
    if (c == 8 || c == 127) {
      if (line.empty()) continue;
      line.erase(utf8::offset_of(line, utf8::length(line) - 1));
    } else if (c < 32) {
      continue;
    } else {
      utf8::append(line, static_cast<char32_t>(c));
    }
    if (width > 0) {
      const int shown = static_cast<int>(utf8::length(line));
      write_field(start.row, start.col, width, line);
      set_cursor(start.row, start.col + (shown < width ? shown : width - 1));
    }
  }
  set_cursor(start.row, start.col);
  write_screen(line);
  write_screen("\n");
  return line;
}

}  // namespace kovi
