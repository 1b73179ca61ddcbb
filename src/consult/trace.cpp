#include "consult/trace.h"

#include <algorithm>
#include <vector>

#include "base/utf8.h"
#include "base/wrap.h"
#include "platform/runtime.h"
#include "ui/windows.h"

namespace kovi {

namespace {

// The inside of the consultation window.
constexpr int kRows = windows::kConsultation.height - 2;
constexpr int kCols = windows::kConsultation.width - 2;

// A line as the window shows it: a tab widened to the next multiple of 8.
std::string shown(std::string_view line) {
  if (line.find('\t') == std::string_view::npos) return std::string(line);
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t n = utf8::char_length(line, i);
    if (line[i] == '\t') {
      do {
        out += ' ';
      } while (++column % 8 != 0);
    } else {
      out.append(line.substr(i, n));
      ++column;
    }
    i += n;
  }
  return out;
}

bool has_tab(std::string_view line) {
  return line.find('\t') != std::string_view::npos;
}

// A line the window cannot show on one row (as the window shows it: its
// tabs widened).
bool too_long(std::string_view line) {
  if (line.size() < static_cast<std::size_t>(kCols)) return false;  // bytes >= characters
  constexpr auto kWidth = static_cast<std::size_t>(kCols);
  if (has_tab(line)) return utf8::length(shown(line)) >= kWidth;
  // Only the first kCols characters need counting.
  return utf8::offset_of(line, kWidth - 1) < line.size();
}

// The last rows of the line as the window shows it (at most the window's
// height: no more of a line can show).
std::vector<std::string> last_rows_of(std::string_view line) {
  constexpr auto kWidth = static_cast<std::size_t>(kCols);
  constexpr auto kHeight = static_cast<std::size_t>(kRows);
  if (has_tab(line))
    return wrap_last_rows(shown(line), kWidth, ConsultationTrace::kIndent, kHeight);
  return wrap_last_rows(line, kWidth, ConsultationTrace::kIndent, kHeight);
}

}  // namespace

void ConsultationTrace::write(Runtime& rt, std::string_view text) {
  rt.write(text);
  written(rt, text);
}

void ConsultationTrace::write_taken(Runtime& rt, std::string&& text) {
  rt.write(text);
  append_taken(std::move(text));
  show_written(rt);
}

void ConsultationTrace::keep(std::string_view text) {
  append(text);
  take_rows();
}

void ConsultationTrace::keep_taken(std::string&& text) {
  append_taken(std::move(text));
  take_rows();
}

void ConsultationTrace::append_taken(std::string&& text) {
  const std::size_t size = text_.size() + text.size();
  if (text.size() <= text_.size() || size <= text_.capacity() || size > text.capacity()) {
    append(std::string_view(text));
    return;
  }
  text.insert(0, text_);
  text_ = std::move(text);
}

void ConsultationTrace::append(std::string_view text) {
  // A long piece (a list of many exhibits) is kept with room after it for
  // the lines that follow, so that they do not copy the whole text again.
  const std::size_t size = text_.size() + text.size();
  if (size > text_.capacity()) text_.reserve(std::max(2 * text_.capacity(), size + size / 4));
  text_.append(text);
}

void ConsultationTrace::written(Runtime& rt, std::string_view text) {
  append(text);
  show_written(rt);
}

void ConsultationTrace::show_written(Runtime& rt) {
  // Lines that fit the window show as the window wrote them; a line too long
  // for it (completed now, or the unfinished one) was cut in the middle of
  // a word, and the window is drawn again from the trace. The rows it leaves
  // then scroll up with the window as the lines after them are written.
  if (take_rows() || too_long(std::string_view(text_).substr(line_start_))) redraw(rt);
}

bool ConsultationTrace::take_rows() {
  // Every line that the text completes becomes rows of its own.
  bool wrapped = false;
  for (std::size_t end = text_.find('\n', line_start_); end != std::string::npos;
       end = text_.find('\n', line_start_)) {
    const std::string_view line = std::string_view(text_).substr(line_start_, end - line_start_);
    for (std::string& row : last_rows_of(line)) {
      rows_.push_back(std::move(row));
      if (rows_.size() > static_cast<std::size_t>(kRows)) rows_.pop_front();
    }
    wrapped = wrapped || too_long(line);
    line_start_ = end + 1;
  }
  return wrapped;
}

void ConsultationTrace::redraw(Runtime& rt) {
  if (rt.current_window() != windows::kConsultation.number) return;
  std::vector<std::string> rows(rows_.begin(), rows_.end());
  for (std::string& row : last_rows_of(std::string_view(text_).substr(line_start_))) {
    rows.push_back(std::move(row));
  }
  // The last rows, from the top of the window, as writing them would leave
  // them.
  const std::size_t first = rows.size() > static_cast<std::size_t>(kRows)
                                ? rows.size() - static_cast<std::size_t>(kRows)
                                : 0;
  for (int r = 0; r < kRows; ++r) {
    const std::size_t i = first + static_cast<std::size_t>(r);
    rt.write_field(r, 0, kCols, i < rows.size() ? rows[i] : std::string());
  }
  const std::size_t last = rows.size() - 1;
  rt.set_cursor(static_cast<int>(last - first),
                std::min(static_cast<int>(utf8::length(rows[last])), kCols - 1));
}

}  // namespace kovi
