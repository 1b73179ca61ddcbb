#include "platform/runtime.h"

#include <algorithm>

#include "base/utf8.h"
#include "platform/keys.h"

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
    const Key key = read_key(*this);
    if (key.kind == KeyKind::cr || (key.kind == KeyKind::chr && key.ch == U'\n')) break;
    if (key.kind == KeyKind::bdel || key.kind == KeyKind::ctrlbdel) {
      if (line.empty()) continue;
      line.erase(utf8::offset_of(line, utf8::length(line) - 1));
    } else if (key.kind == KeyKind::chr && key.ch >= 32) {
      utf8::append(line, key.ch);
    } else {
      continue;  // an extended key or a control character has no place in a line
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

void Runtime::add_key_interceptor(KeyInterceptor* interceptor) {
  interceptors_.push_back(interceptor);
}

void Runtime::remove_key_interceptor(KeyInterceptor* interceptor) {
  std::erase(interceptors_, interceptor);
}

bool Runtime::intercept(const Key& key) {
  if (intercepting_) return false;
  intercepting_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{intercepting_};
  // A copy: an interceptor may add or remove interceptors.
  const std::vector<KeyInterceptor*> interceptors(interceptors_.rbegin(), interceptors_.rend());
  for (KeyInterceptor* interceptor : interceptors) {
    if (interceptor->intercept(*this, key)) return true;
  }
  return false;
}

std::vector<KeyHelp> Runtime::interceptor_key_help() const {
  std::vector<KeyHelp> help;
  if (intercepting_) return help;
  for (auto it = interceptors_.rbegin(); it != interceptors_.rend(); ++it) {
    const std::vector<KeyHelp> own = (*it)->key_help();
    help.insert(help.end(), own.begin(), own.end());
  }
  return help;
}

void Runtime::show_key_line(std::string_view text, int attr) {
  if (text == key_line_ && attr == key_line_attr_) return;
  key_line_ = std::string(text);
  key_line_attr_ = attr;
  draw_key_line(key_line_, attr);
}

}  // namespace kovi
