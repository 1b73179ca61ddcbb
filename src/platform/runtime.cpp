#include "platform/runtime.h"

#include "facts/record_text.h"
#include "base/utf8.h"

namespace kovi {

void Runtime::write(std::string_view text) {
  if (current_ == Channel::screen) {
    write_screen(text);
    return;
  }
  OpenFile& file = files_[static_cast<std::size_t>(current_)];
  if (file.open) file.buffer.append(text);
}

void Runtime::write_int(long long number) {
  write(std::to_string(number));
}

void Runtime::write_record(const Record& record) {
  write(format_record(record));
}

void Runtime::write_list(const Strings& list) {
  write(list_notation(list));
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

void Runtime::open_output(Channel channel, const std::string& file_name) {
  OpenFile& file = files_[static_cast<std::size_t>(channel)];
  file.file_name = file_name;
  file.buffer.clear();
  file.open = true;
}

bool Runtime::close_output(Channel channel, std::string* error) {
  OpenFile& file = files_[static_cast<std::size_t>(channel)];
  if (!file.open) return true;
  file.open = false;
  if (current_ == channel) current_ = Channel::screen;
  const bool ok = files().write_atomic(file.file_name, file.buffer, error);
  file.buffer.clear();
  return ok;
}

bool Runtime::load_records(const std::string& file_name, FactBase& facts, std::string* error) {
  // Read as the file's pieces come, into a base of their own that joins
  // `facts` once every line has been read.
  FactBaseReader reader;
  std::string reason;
  if (!files().read_pieces(
          file_name, [&](std::string_view piece) { return reader.add(piece); }, &reason)) {
    if (error) *error = file_name + ": " + reason;
    return false;
  }
  ParseError parse_error;
  std::optional<FactBase> loaded = reader.finish(&parse_error);
  if (!loaded) {
    if (error) *error = describe_parse_error(file_name, parse_error);
    return false;
  }
  facts.append(std::move(*loaded));
  return true;
}

bool Runtime::save_records(const std::string& file_name, const FactBase& facts,
                           std::string* error) {
  // Written as it is made: the fact file's text is never held whole.
  std::string reason;
  const auto content = [&](const PieceSink& put) { return write_fact_base(facts, put); };
  if (files().write_atomic_pieces(file_name, content, &reason)) return true;
  if (error) *error = file_name + ": " + reason;
  return false;
}

}  // namespace kovi
