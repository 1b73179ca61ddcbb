#include "ui/editor_buffer.h"

#include <algorithm>

#include "base/utf8.h"

namespace kovi {

namespace {

bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t';
}

std::vector<std::u32string> split_lines(std::string_view text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : utf8::decode(text)) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace

EditorBuffer::EditorBuffer(std::string_view text) : lines_(split_lines(text)) {}

std::string EditorBuffer::text() const {
  std::string out;
  std::size_t size = 0;
  for (const std::u32string& line : lines_) size += line.size() + 1;
  out.reserve(size);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out.push_back('\n');
    for (char32_t c : lines_[i]) utf8::append(out, c);
  }
  return out;
}

std::size_t EditorBuffer::display_column(const std::u32string& line, std::size_t col) {
  std::size_t column = 0;
  const std::size_t end = std::min(col, line.size());
  for (std::size_t i = 0; i < end; ++i) {
    column = line[i] == U'\t' ? (column / kEditorTabWidth + 1) * kEditorTabWidth : column + 1;
  }
  return column;
}

bool EditorBuffer::blank_line(std::size_t index) const {
  return std::all_of(lines_[index].begin(), lines_[index].end(), is_blank);
}

std::size_t EditorBuffer::cursor_offset() const {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < cursor_.line; ++i) offset += lines_[i].size() + 1;
  return offset + cursor_.col;
}

// --- Cursor moves ---

void EditorBuffer::set_offset(std::size_t offset) {
  end_run();
  goal_column_.reset();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (offset <= lines_[i].size()) {
      cursor_ = {i, offset};
      return;
    }
    offset -= lines_[i].size() + 1;
  }
  move_text_end();
}

void EditorBuffer::move_left() {
  end_run();
  goal_column_.reset();
  if (cursor_.col > 0) {
    --cursor_.col;
  } else if (cursor_.line > 0) {
    --cursor_.line;
    cursor_.col = lines_[cursor_.line].size();
  }
}

void EditorBuffer::move_right() {
  end_run();
  goal_column_.reset();
  if (cursor_.col < lines_[cursor_.line].size()) {
    ++cursor_.col;
  } else if (cursor_.line + 1 < lines_.size()) {
    ++cursor_.line;
    cursor_.col = 0;
  }
}

void EditorBuffer::move_lines(long delta) {
  end_run();
  const std::size_t goal = goal_column_.value_or(cursor_column());
  const long last = static_cast<long>(lines_.size()) - 1;
  cursor_.line =
      static_cast<std::size_t>(std::clamp(static_cast<long>(cursor_.line) + delta, 0L, last));
  // The last character that starts at or before the goal column.
  const std::u32string& line = lines_[cursor_.line];
  std::size_t col = 0;
  std::size_t column = 0;
  while (col < line.size()) {
    const std::size_t next =
        line[col] == U'\t' ? (column / kEditorTabWidth + 1) * kEditorTabWidth : column + 1;
    if (next > goal) break;
    column = next;
    ++col;
  }
  cursor_.col = col;
  goal_column_ = goal;
}

void EditorBuffer::move_home() {
  end_run();
  goal_column_.reset();
  cursor_.col = 0;
}

void EditorBuffer::move_end() {
  end_run();
  goal_column_.reset();
  cursor_.col = lines_[cursor_.line].size();
}

void EditorBuffer::move_text_start() {
  end_run();
  goal_column_.reset();
  cursor_ = {0, 0};
}

void EditorBuffer::move_text_end() {
  end_run();
  goal_column_.reset();
  cursor_.line = lines_.size() - 1;
  cursor_.col = lines_.back().size();
}

void EditorBuffer::word_right() {
  end_run();
  goal_column_.reset();
  const std::u32string* line = &lines_[cursor_.line];
  while (cursor_.col < line->size() && !is_blank((*line)[cursor_.col])) ++cursor_.col;
  for (;;) {
    if (cursor_.col == line->size()) {
      if (cursor_.line + 1 == lines_.size()) return;
      ++cursor_.line;
      cursor_.col = 0;
      line = &lines_[cursor_.line];
      continue;
    }
    if (!is_blank((*line)[cursor_.col])) return;
    ++cursor_.col;
  }
}

void EditorBuffer::word_left() {
  end_run();
  goal_column_.reset();
  for (;;) {
    if (cursor_.col == 0) {
      if (cursor_.line == 0) return;
      --cursor_.line;
      cursor_.col = lines_[cursor_.line].size();
      continue;
    }
    if (!is_blank(lines_[cursor_.line][cursor_.col - 1])) break;
    --cursor_.col;
  }
  const std::u32string& line = lines_[cursor_.line];
  while (cursor_.col > 0 && !is_blank(line[cursor_.col - 1])) --cursor_.col;
}

// --- Edits ---

void EditorBuffer::start_step(Run run) {
  if (run == Run::alone || run_ != run) ++step_;
  run_ = run;
  if (run == Run::alone) run_.reset();
}

void EditorBuffer::replace_in_line(std::size_t line, std::size_t col, std::size_t count,
                                   const std::u32string& text, TextPosition cursor_before) {
  std::u32string& target = lines_[line];
  undo_.push_back(
      {cursor_before, InLineEdit{line, col, target.substr(col, count), text.size()}, step_});
  target.replace(col, count, text);
}

void EditorBuffer::replace_lines(std::size_t first, std::size_t count,
                                 std::vector<std::u32string> lines, TextPosition cursor_before) {
  const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  std::vector<std::u32string> removed(std::make_move_iterator(begin), std::make_move_iterator(end));
  const std::size_t inserted = lines.size();
  // Reuse the slots of the removed lines, then insert or erase the rest.
  const std::size_t common = std::min(count, inserted);
  std::move(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(common), begin);
  if (inserted > count) {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(first + common),
                  std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(common)),
                  std::make_move_iterator(lines.end()));
  } else if (count > inserted) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first + common),
                 lines_.begin() + static_cast<std::ptrdiff_t>(first + count));
  }
  undo_.push_back({cursor_before, LinesEdit{first, std::move(removed), inserted}, step_});
}

void EditorBuffer::insert_char(char32_t c) {
  goal_column_.reset();
  start_step(Run::typing);
  const TextPosition before = cursor_;
  replace_in_line(cursor_.line, cursor_.col, 0, std::u32string(1, c), before);
  ++cursor_.col;
}

void EditorBuffer::overwrite_char(char32_t c) {
  goal_column_.reset();
  start_step(Run::typing);
  const TextPosition before = cursor_;
  const std::size_t count = cursor_.col < lines_[cursor_.line].size() ? 1 : 0;
  replace_in_line(cursor_.line, cursor_.col, count, std::u32string(1, c), before);
  ++cursor_.col;
}

void EditorBuffer::split_line() {
  goal_column_.reset();
  start_step(Run::alone);
  const TextPosition before = cursor_;
  const std::u32string& line = lines_[cursor_.line];
  std::vector<std::u32string> parts = {line.substr(0, cursor_.col), line.substr(cursor_.col)};
  replace_lines(cursor_.line, 1, std::move(parts), before);
  cursor_ = {before.line + 1, 0};
}

void EditorBuffer::delete_before() {
  goal_column_.reset();
  start_step(Run::deleting);
  const TextPosition before = cursor_;
  if (cursor_.col > 0) {
    replace_in_line(cursor_.line, cursor_.col - 1, 1, U"", before);
    --cursor_.col;
  } else if (cursor_.line > 0) {
    const std::size_t above = cursor_.line - 1;
    const std::size_t join_col = lines_[above].size();
    replace_lines(above, 2, {lines_[above] + lines_[cursor_.line]}, before);
    cursor_ = {above, join_col};
  }
}

void EditorBuffer::delete_under() {
  goal_column_.reset();
  start_step(Run::deleting);
  const TextPosition before = cursor_;
  if (cursor_.col < lines_[cursor_.line].size()) {
    replace_in_line(cursor_.line, cursor_.col, 1, U"", before);
  } else if (cursor_.line + 1 < lines_.size()) {
    replace_lines(cursor_.line, 2, {lines_[cursor_.line] + lines_[cursor_.line + 1]}, before);
  }
}

void EditorBuffer::delete_line() {
  goal_column_.reset();
  start_step(Run::alone);
  const TextPosition before = cursor_;
  if (lines_.size() > 1) {
    replace_lines(cursor_.line, 1, {}, before);
    cursor_ = {std::min(before.line, lines_.size() - 1), 0};
  } else if (!lines_.front().empty()) {
    replace_lines(0, 1, {std::u32string()}, before);
    cursor_ = {0, 0};
  }
}

bool EditorBuffer::refill_paragraph(const std::function<std::string(std::string_view)>& reflow) {
  if (blank_line(cursor_.line)) return false;
  std::size_t first = cursor_.line;
  while (first > 0 && !blank_line(first - 1)) --first;
  std::size_t last = cursor_.line;
  while (last + 1 < lines_.size() && !blank_line(last + 1)) ++last;

  // The lines joined with one blank: trailing blanks of every line and the
  // leading blanks of every line but the first (its indent stays) go.
  std::string joined;
  std::size_t nonblank_before = 0;
  for (std::size_t i = first; i <= last; ++i) {
    const std::u32string& line = lines_[i];
    std::size_t begin = 0;
    if (i > first) {
      while (begin < line.size() && is_blank(line[begin])) ++begin;
    }
    std::size_t end = line.size();
    while (end > begin && is_blank(line[end - 1])) --end;
    if (i > first && begin < end) joined.push_back(' ');
    for (std::size_t j = begin; j < end; ++j) utf8::append(joined, line[j]);
    const std::size_t upto = i < cursor_.line ? line.size() : i == cursor_.line ? cursor_.col : 0;
    for (std::size_t j = 0; j < upto; ++j) nonblank_before += is_blank(line[j]) ? 0U : 1U;
  }

  std::vector<std::u32string> filled = split_lines(reflow(joined));
  const auto old_begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto old_end = lines_.begin() + static_cast<std::ptrdiff_t>(last + 1);
  if (std::equal(old_begin, old_end, filled.begin(), filled.end())) return false;

  // The cursor goes before the same non-blank character as before.
  TextPosition after{first + filled.size() - 1, filled.back().size()};
  std::size_t remaining = nonblank_before;
  for (std::size_t i = 0; i < filled.size(); ++i) {
    const std::u32string& line = filled[i];
    std::size_t j = 0;
    for (; j < line.size(); ++j) {
      if (is_blank(line[j])) continue;
      if (remaining == 0) break;
      --remaining;
    }
    if (j < line.size()) {
      after = {first + i, j};
      break;
    }
  }

  goal_column_.reset();
  start_step(Run::alone);
  const TextPosition before = cursor_;
  replace_lines(first, last - first + 1, std::move(filled), before);
  cursor_ = after;
  return true;
}

bool EditorBuffer::undo() {
  if (undo_.empty()) return false;
  const std::size_t step = undo_.back().step;
  while (!undo_.empty() && undo_.back().step == step) {
    Change change = std::move(undo_.back());
    undo_.pop_back();
    if (auto* in_line = std::get_if<InLineEdit>(&change.edit)) {
      lines_[in_line->line].replace(in_line->col, in_line->inserted, in_line->removed);
    } else {
      auto& lines = std::get<LinesEdit>(change.edit);
      const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(lines.first);
      lines_.erase(begin, begin + static_cast<std::ptrdiff_t>(lines.inserted));
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(lines.first),
                    std::make_move_iterator(lines.removed.begin()),
                    std::make_move_iterator(lines.removed.end()));
    }
    cursor_ = change.cursor_before;
  }
  goal_column_.reset();
  end_run();
  return true;
}

}  // namespace kovi
