/*
 * Keeps a text as a vector of lines that holds at least one line, empty or not, with a cursor
 * given as line and character index, and moves, edits and undoes on it. Each line stores its
 * characters and a list of its tabs with their screen columns, so that going between index and
 * column takes a binary search. An edit first calls start_step for its step number, then
 * replace_in_line or replace_lines, which change the lines and push the reverse change onto undo_.
 * Undo takes back the changes that share the last recorded number. The sideways and jumping moves,
 * and the edits, drop the goal column that move_lines keeps.
 */
#include "ui/editor_buffer.h"

#include <algorithm>

#include "base/utf8.h"

namespace kovi {

namespace {

bool is_blank(char32_t c) {
  return c == U' ' || c == U'\t';
}

// The column after a character that starts at `column`.
std::size_t column_after(char32_t c, std::size_t column) {
  // A tab takes one to eight columns: with stops at multiples of 8, one that starts at column 3
  // ends at 8, and one that starts at 8 ends at 16.
  return c == U'\t' ? (column / kEditorTabWidth + 1) * kEditorTabWidth : column + 1;
}

// The characters of a UTF-8 text, invalid bytes as utf8::decode gives them,
// added to out.
void append_decoded(std::u32string& out, std::string_view text) {
  // Decodes in place, character by character, so that no second buffer is needed for the line.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = utf8::char_length(text, pos);
    out.push_back(utf8::char_at(text, pos, n));
    pos += n;
  }
}

// The lines of a text, each decoded on its own into a string of the size it
// needs.
std::vector<EditorLine> split_lines(std::string_view text) {
  std::vector<EditorLine> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  for (;;) {
    // With no further line break, find gives npos and min turns it into the end of the text. The
    // last line is therefore always added, even when empty: "a\nb\n" gives "a", "b" and "", and an
    // empty text gives one empty line. EditorBuffer::text() relies on this to give the final break
    // back.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(EditorLine::from_utf8(text.substr(start, end - start)));
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

bool is_ascii(char32_t c) {
  return c < 0x80;
}

}  // namespace

// --- Lines ---

EditorLine::EditorLine(std::u32string_view chars) {
  // An empty line has no Data at all; the methods that may meet one test data_ first, while
  // find_tabs, place_tabs and first_tab_from need it to be there.
  if (chars.empty()) return;
  data_ = std::make_unique<Data>();
  data_->replace(0, 0, chars);
  find_tabs();
}

// Picks the storage once for the whole line: one byte a character when all are ASCII, otherwise a
// char32_t for each.
EditorLine EditorLine::from_utf8(std::string_view text) {
  EditorLine line;
  if (text.empty()) return line;
  line.data_ = std::make_unique<Data>();
  Data& data = *line.data_;
  const auto ascii_byte = [](char c) { return is_ascii(static_cast<unsigned char>(c)); };
  if (std::all_of(text.begin(), text.end(), ascii_byte)) {
    data.ascii = std::string(text);
  } else {
    data.wide = true;
    data.wide_chars.reserve(text.size());  // as many characters at most as bytes
    append_decoded(data.wide_chars, text);
    // The reserve counted bytes, so a line of 100 characters of three bytes each has room for 300;
    // more than twice the need is given back.
    if (data.wide_chars.capacity() > 2 * data.wide_chars.size()) data.wide_chars.shrink_to_fit();
  }
  line.find_tabs();
  return line;
}

void EditorLine::Data::replace(std::size_t col, std::size_t count, std::u32string_view text) {
  // The line stays in bytes only if the new text is ASCII too. Positions mean the same in both
  // forms, since an ASCII character is one byte.
  if (!wide && std::all_of(text.begin(), text.end(), is_ascii)) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(),
                   [](char32_t c) { return static_cast<char>(c); });
    ascii.replace(col, count, bytes);
    return;
  }
  // The first character beyond ASCII turns the whole line wide before the edit is made. Nothing
  // here turns it back, even if that character is deleted later.
  if (!wide) {
    wide = true;
    wide_chars.assign(ascii.begin(), ascii.end());
    std::string().swap(ascii);
  }
  wide_chars.replace(col, count, text);
}

void EditorLine::find_tabs() {
  for (std::size_t i = 0, n = data_->size(); i < n; ++i) {
    if (data_->at(i) == U'\t') data_->tabs.push_back({i, 0});
  }
  // The ends pushed above are placeholders until this call works them out from left to right.
  place_tabs(0);
}

std::u32string EditorLine::substr(std::size_t col, std::size_t count) const {
  if (!data_) return {};
  if (data_->wide) return data_->wide_chars.substr(col, count);
  const std::string_view part = std::string_view(data_->ascii).substr(col, count);
  return std::u32string(part.begin(), part.end());
}

std::optional<std::string_view> EditorLine::ascii() const {
  if (!data_) return std::string_view();
  if (data_->wide) return std::nullopt;
  return std::string_view(data_->ascii);
}

void EditorLine::append_utf8(std::string& out) const {
  if (!data_) return;
  if (!data_->wide) {
    out += data_->ascii;
    return;
  }
  for (const char32_t c : data_->wide_chars) utf8::append(out, c);
}

// Works out the end column of each tab from index `from` on, taking the one before it as right
// already. In "ab\tc\td" the tabs are at 2 and 4: the first ends at 8, the second starts at 8 + (4
// - 2 - 1) = 9 and ends at 16.
void EditorLine::place_tabs(std::size_t from) {
  std::vector<Tab>& tabs = data_->tabs;
  for (std::size_t k = from; k < tabs.size(); ++k) {
    // The characters between two tabs take a column each.
    const std::size_t start =
        k == 0 ? tabs[k].at : tabs[k - 1].end + (tabs[k].at - tabs[k - 1].at - 1);
    tabs[k].end = column_after(U'\t', start);
  }
}

// Tabs are sorted by position, which the binary search needs. The result is an index into tabs,
// equal to their number when none is at or after col.
std::size_t EditorLine::first_tab_from(std::size_t col) const {
  const std::vector<Tab>& tabs = data_->tabs;
  return static_cast<std::size_t>(
      std::partition_point(tabs.begin(), tabs.end(), [&](const Tab& t) { return t.at < col; }) -
      tabs.begin());
}

// Counts on from the end of the last tab before col, since each character after it takes one
// column. In "ab\tc" the index 3 gives 8 + (3 - 2 - 1) = 8. An index past the end counts as the
// end.
std::size_t EditorLine::column(std::size_t col) const {
  if (!data_) return 0;
  col = std::min(col, data_->size());
  const std::size_t k = first_tab_from(col);
  if (k == 0) return col;
  const Tab& before = data_->tabs[k - 1];
  return before.end + (col - before.at - 1);
}

// Finds the first character whose end lies past the goal column, or the line's size if there is
// none. In "ab\tc" goal 1 gives 1, goal 5 falls inside the tab and gives 2, goal 8 gives 3 and
// goal 9 gives 4, the end.
std::size_t EditorLine::col_reaching_past(std::size_t goal) const {
  if (!data_) return 0;
  const std::vector<Tab>& tabs = data_->tabs;
  // The first tab that ends after the goal column, and the run of other
  // characters before it.
  const auto k = static_cast<std::size_t>(
      std::partition_point(tabs.begin(), tabs.end(), [&](const Tab& t) { return t.end <= goal; }) -
      tabs.begin());
  const std::size_t run_start = k == 0 ? 0 : tabs[k - 1].at + 1;
  const std::size_t run_column = k == 0 ? 0 : tabs[k - 1].end;
  const std::size_t run_end = k < tabs.size() ? tabs[k].at : data_->size();
  if (run_column + (run_end - run_start) > goal) return run_start + (goal - run_column);
  return run_end;
}

void EditorLine::replace(std::size_t col, std::size_t count, std::u32string_view text) {
  if (!data_) {
    if (text.empty()) return;
    data_ = std::make_unique<Data>();
  }
  data_->replace(col, count, text);
  // The tabs removed go, those after them move, those inserted come in; the
  // tabs from the edit on get their columns again.
  std::vector<Tab>& tabs = data_->tabs;
  // The tab list still holds the positions from before the edit, so both bounds are looked up in
  // old positions: first to last are the tabs inside the replaced part.
  const std::size_t first = first_tab_from(col);
  const std::size_t last = first_tab_from(col + count);
  tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(first),
             tabs.begin() + static_cast<std::ptrdiff_t>(last));
  // The tabs left here were at or after col + count, so taking count off first cannot go below
  // zero.
  for (std::size_t k = first; k < tabs.size(); ++k) tabs[k].at = tabs[k].at - count + text.size();
  std::vector<Tab> inserted;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\t') inserted.push_back({col + i, 0});
  }
  tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(first), inserted.begin(), inserted.end());
  // Tabs before the edit keep their columns; any later one may shift, because a tab's width
  // depends on where it starts.
  place_tabs(first);
  // Keeps the rule that an empty line has no Data.
  if (data_->size() == 0) data_.reset();
}

// --- The text ---

EditorBuffer::EditorBuffer(std::string_view text) : lines_(split_lines(text)) {}

std::string EditorBuffer::text() const {
  std::string out;
  std::size_t size = 0;
  // Counts characters, not bytes, so lines beyond ASCII can need more than is reserved; the string
  // then grows by itself.
  for (const EditorLine& line : lines_) size += line.size() + 1;
  out.reserve(size);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out.push_back('\n');
    lines_[i].append_utf8(out);
  }
  return out;
}

std::size_t EditorBuffer::display_column(const std::u32string& line, std::size_t col) {
  std::size_t column = 0;
  const std::size_t end = std::min(col, line.size());
  for (std::size_t i = 0; i < end; ++i) column = column_after(line[i], column);
  return column;
}

bool EditorBuffer::blank_line(std::size_t index) const {
  const EditorLine& line = lines_[index];
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!is_blank(line[i])) return false;
  }
  return true;
}

// The inverse of set_offset: every line break before the cursor counts as one character.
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
    // An offset equal to the size is the place before the line break. In "ab\ncd" offset 2 is the
    // end of the first line and 3 the start of the second. Past this test the offset is at least
    // size + 1, so the subtraction below cannot wrap.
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
  // The goal is a screen column and outlives a run of vertical moves: from column 20 through a
  // line of 5 characters the cursor stands at 5, then returns to 20 on the next long line.
  const std::size_t goal = goal_column_.value_or(cursor_column());
  const long last = static_cast<long>(lines_.size()) - 1;
  cursor_.line =
      static_cast<std::size_t>(std::clamp(static_cast<long>(cursor_.line) + delta, 0L, last));
  // The last character that starts at or before the goal column.
  cursor_.col = lines_[cursor_.line].col_reaching_past(goal);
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

// Skips the rest of the word, then blanks, line ends and empty lines, up to the next word or the
// end of the text. In "ab  cd" it goes from 0 to 4.
void EditorBuffer::word_right() {
  end_run();
  goal_column_.reset();
  const EditorLine* line = &lines_[cursor_.line];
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

// Goes back over blanks and line starts first, then to the start of the word found. In "ab  cd" it
// goes from 5 to 4, and from 4 to 0.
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
  const EditorLine& line = lines_[cursor_.line];
  while (cursor_.col > 0 && !is_blank(line[cursor_.col - 1])) --cursor_.col;
}

// --- Edits ---

void EditorBuffer::start_step(Run run) {
  // Edits of the same kind in a row share a number and are undone together. Typing "ab", then a
  // line split, then "c" gives three steps. This must come before the change is recorded, because
  // the record copies step_.
  if (run == Run::alone || run_ != run) ++step_;
  run_ = run;
  // A later edit of any kind then starts a step of its own.
  if (run == Run::alone) run_.reset();
}

void EditorBuffer::replace_in_line(std::size_t line, std::size_t col, std::size_t count,
                                   std::u32string_view text, TextPosition cursor_before) {
  EditorLine& target = lines_[line];
  // The removed characters are copied before the line changes. With the position and the length of
  // the new text they are enough to reverse the edit, without keeping the whole line.
  undo_.push_back(
      {cursor_before, InLineEdit{line, col, target.substr(col, count), text.size()}, step_});
  target.replace(col, count, text);
}

void EditorBuffer::replace_lines(std::size_t first, std::size_t count,
                                 std::vector<EditorLine> lines, TextPosition cursor_before) {
  const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto end = begin + static_cast<std::ptrdiff_t>(count);
  // Moves the old lines out for the undo record; their slots stay in lines_ as moved-from values
  // until they are filled or erased below. A split fills one slot and inserts one line, a join
  // fills one and erases one.
  std::vector<EditorLine> removed(std::make_move_iterator(begin), std::make_move_iterator(end));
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

namespace {

std::vector<EditorLine> make_lines(std::initializer_list<std::u32string> texts) {
  std::vector<EditorLine> lines;
  lines.reserve(texts.size());
  for (const std::u32string& text : texts) lines.emplace_back(text);
  return lines;
}

}  // namespace

void EditorBuffer::insert_char(char32_t c) {
  goal_column_.reset();
  start_step(Run::typing);
  const TextPosition before = cursor_;
  replace_in_line(cursor_.line, cursor_.col, 0, std::u32string_view(&c, 1), before);
  ++cursor_.col;
}

void EditorBuffer::overwrite_char(char32_t c) {
  goal_column_.reset();
  start_step(Run::typing);
  const TextPosition before = cursor_;
  // At the end of a line there is nothing to overwrite, so the character is added and the line
  // break stays.
  const std::size_t count = cursor_.col < lines_[cursor_.line].size() ? 1 : 0;
  replace_in_line(cursor_.line, cursor_.col, count, std::u32string_view(&c, 1), before);
  ++cursor_.col;
}

void EditorBuffer::split_line() {
  goal_column_.reset();
  start_step(Run::alone);
  const TextPosition before = cursor_;
  const EditorLine& line = lines_[cursor_.line];
  replace_lines(cursor_.line, 1,
                make_lines({line.substr(0, cursor_.col), line.substr(cursor_.col)}), before);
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
    // Read before the join, while the line above still has its own length; the cursor goes where
    // the two parts meet.
    const std::size_t join_col = lines_[above].size();
    replace_lines(above, 2, make_lines({lines_[above].chars() + lines_[cursor_.line].chars()}),
                  before);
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
    replace_lines(cursor_.line, 2,
                  make_lines({lines_[cursor_.line].chars() + lines_[cursor_.line + 1].chars()}),
                  before);
  }
}

void EditorBuffer::delete_line() {
  goal_column_.reset();
  start_step(Run::alone);
  const TextPosition before = cursor_;
  if (lines_.size() > 1) {
    replace_lines(cursor_.line, 1, {}, before);
    // The cursor goes to the start of the line that moved up. After the last of three lines goes,
    // min(2, 1) puts it on the new last line.
    cursor_ = {std::min(before.line, lines_.size() - 1), 0};
  } else if (lines_.front().size() > 0) {
    // The only line is emptied instead of erased, because the moves and line_count() - 1 style
    // arithmetic here need at least one line.
    replace_lines(0, 1, make_lines({std::u32string()}), before);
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
    const EditorLine& line = lines_[i];
    std::size_t begin = 0;
    if (i > first) {
      while (begin < line.size() && is_blank(line[begin])) ++begin;
    }
    std::size_t end = line.size();
    while (end > begin && is_blank(line[end - 1])) --end;
    if (i > first && begin < end) joined.push_back(' ');
    for (std::size_t j = begin; j < end; ++j) utf8::append(joined, line[j]);
    // Counts the non-blank characters before the cursor: whole lines above it, its own line up to
    // the cursor, nothing below. Blanks are left out because the refill may drop or move them.
    const std::size_t upto = i < cursor_.line ? line.size() : i == cursor_.line ? cursor_.col : 0;
    for (std::size_t j = 0; j < upto; ++j) nonblank_before += is_blank(line[j]) ? 0U : 1U;
  }

  std::vector<EditorLine> filled = split_lines(reflow(joined));
  const auto same = [](const EditorLine& a, const EditorLine& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  };
  const auto old_begin = lines_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto old_end = lines_.begin() + static_cast<std::ptrdiff_t>(last + 1);
  // A paragraph that is already filled leaves the text, the cursor and the undo list as they are.
  if (std::equal(old_begin, old_end, filled.begin(), filled.end(), same)) return false;

  // The cursor goes before the same non-blank character as before.
  TextPosition after{first + filled.size() - 1, filled.back().size()};
  // Walks the new lines past as many non-blank characters as stood before the cursor. With "ab cd"
  // and "ef" joined and the cursor before "e", four are passed and it lands at 6 in "ab cd ef". If
  // none follows, the end of the paragraph set above holds. This relies on reflow keeping the
  // non-blank characters and their order.
  std::size_t remaining = nonblank_before;
  for (std::size_t i = 0; i < filled.size(); ++i) {
    const EditorLine& line = filled[i];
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
  // Goes from the newest change to the oldest, since each position is right only for the text as
  // that change left it. The cursor ends where it was before the first change of the step.
  while (!undo_.empty() && undo_.back().step == step) {
    Change change = std::move(undo_.back());
    undo_.pop_back();
    if (auto* in_line = std::get_if<InLineEdit>(&change.edit)) {
      lines_[in_line->line].replace(in_line->col, in_line->inserted, in_line->removed);
    } else {
      auto& lines = std::get<LinesEdit>(change.edit);
      const auto begin = lines_.begin() + static_cast<std::ptrdiff_t>(lines.first);
      // Takes out the lines the edit put in, then puts the removed ones back at the same index.
      // The iterator is taken anew for the insert because the erase made the old one invalid.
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
