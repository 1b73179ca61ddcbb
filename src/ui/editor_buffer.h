// The text model of the full-screen editor: the text as lines of characters,
// the cursor, the edits the editor's keys make and their undo back to the
// text as it was opened. Every edit touches only the lines it changes, and
// its undo record keeps only what it took away, so a key costs the same on
// a long text as on a short one. Each line knows where its tabs are, so the
// screen column of a place in a line comes from its tabs, not from a walk
// over the characters before it: on a long line too, a key costs what the
// screen shows (and the tabs after the cursor, which an edit moves).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kovi {

// A tab reaches the next screen column that is a multiple of this.
inline constexpr std::size_t kEditorTabWidth = 8;

struct TextPosition {
  std::size_t line = 0;
  std::size_t col = 0;  // character index in the line

  bool operator==(const TextPosition&) const = default;
};

// One line: its characters and, for each of its tabs, its place and the
// screen column where it ends, so that the screen column of any character
// is found from the last tab before it. An edit puts right the tabs from
// its place on. The characters take a byte each while they are all ASCII
// (most lines of a decision), four bytes each once one is not. An empty line
// holds nothing but its handle, so that a text of many empty lines stays
// small.
class EditorLine {
 public:
  EditorLine() = default;
  explicit EditorLine(std::u32string_view chars);
  // A line of UTF-8 text (invalid bytes as utf8::decode gives them).
  static EditorLine from_utf8(std::string_view text);

  std::size_t size() const { return data_ ? data_->size() : 0; }
  char32_t operator[](std::size_t col) const { return data_->at(col); }
  // count characters from col on (as many as there are).
  std::u32string substr(std::size_t col, std::size_t count = std::u32string::npos) const;
  std::u32string chars() const { return substr(0); }
  // Adds the characters in UTF-8 to out.
  void append_utf8(std::string& out) const;
  // The characters as bytes while they are all ASCII; nullopt once one is
  // not.
  std::optional<std::string_view> ascii() const;

  // Screen column (from 0) of character col, tabs widened.
  std::size_t column(std::size_t col) const;
  // The first character that reaches past screen column `column` (size()
  // when none does): the characters before it end at or before it.
  std::size_t col_reaching_past(std::size_t column) const;
  // Replaces count characters from col on with text.
  void replace(std::size_t col, std::size_t count, std::u32string_view text);

 private:
  struct Tab {
    std::size_t at;   // its place in the line
    std::size_t end;  // the screen column after it
  };
  struct Data {
    bool wide = false;
    std::string ascii;          // the characters while all are ASCII
    std::u32string wide_chars;  // once one is not
    std::vector<Tab> tabs;      // in order

    std::size_t size() const { return wide ? wide_chars.size() : ascii.size(); }
    char32_t at(std::size_t col) const {
      return wide ? wide_chars[col] : static_cast<unsigned char>(ascii[col]);
    }
    // The characters replaced; the line becomes wide if one of text's is
    // not ASCII.
    void replace(std::size_t col, std::size_t count, std::u32string_view text);
  };
  // Tabs of the characters, placed.
  void find_tabs();
  // The tabs from index `from` on get their end columns from those before.
  void place_tabs(std::size_t from);
  // Index of the first tab at or after character col.
  std::size_t first_tab_from(std::size_t col) const;

  std::unique_ptr<Data> data_;  // null for an empty line
};

class EditorBuffer {
 public:
  // The lines are the text split at its line breaks ("" is one empty line).
  explicit EditorBuffer(std::string_view text);

  // The lines joined with line breaks, UTF-8 as it came in.
  std::string text() const;
  std::size_t line_count() const { return lines_.size(); }
  const EditorLine& line(std::size_t index) const { return lines_[index]; }
  TextPosition cursor() const { return cursor_; }
  // The cursor as a character offset, a line break counting one.
  std::size_t cursor_offset() const;
  // Screen column (from 0) of character col of a line, tabs expanded.
  static std::size_t display_column(const std::u32string& line, std::size_t col);
  std::size_t cursor_column() const { return lines_[cursor_.line].column(cursor_.col); }

  // Cursor moves. Left and Right pass line ends; Up, Down and move_lines keep
  // the screen column of the first of a run of vertical moves.
  void set_offset(std::size_t offset);  // character offset, a line break counting one
  void move_left();
  void move_right();
  void move_up() { move_lines(-1); }
  void move_down() { move_lines(1); }
  void move_lines(long delta);
  void move_home();
  void move_end();
  void move_text_start();
  void move_text_end();
  void word_left();
  void word_right();

  // Edits at the cursor; each one can be undone.
  void insert_char(char32_t c);
  void overwrite_char(char32_t c);  // at a line end it is appended
  void split_line();
  void delete_before();  // joins with the line above at a line start
  void delete_under();   // joins with the line below at a line end
  void delete_line();
  // Refills the paragraph under the cursor (the run of non-blank lines around
  // it) with reflow: its lines are joined with one blank and the result's
  // lines take their place. The cursor stays before the same non-blank
  // character. False, changing nothing, on a blank line or when the refilled
  // lines are the ones there.
  bool refill_paragraph(const std::function<std::string(std::string_view)>& reflow);
  // Takes back the last step, cursor included; false when none is left. A
  // step is a run of typing or a run of deletions, broken by a cursor move,
  // by a switch between typing and deleting and by an undo; a line split,
  // a refill and a deleted line are steps of their own.
  bool undo();
  bool can_undo() const { return !undo_.empty(); }

 private:
  // Within one line: at col, the characters removed were replaced by
  // `inserted` characters.
  struct InLineEdit {
    std::size_t line;
    std::size_t col;
    std::u32string removed;
    std::size_t inserted;
  };
  // The lines removed, from first on, were replaced by `inserted` lines.
  struct LinesEdit {
    std::size_t first;
    std::vector<EditorLine> removed;
    std::size_t inserted;
  };
  struct Change {
    TextPosition cursor_before;
    std::variant<InLineEdit, LinesEdit> edit;
    std::size_t step;  // the changes of one step undo together
  };
  enum class Run { typing, deleting, alone };

  // Starts the step of the next change: a new one unless the change goes on
  // a run of the same kind.
  void start_step(Run run);
  // A cursor move ends the run of typing or deleting.
  void end_run() { run_.reset(); }

  void replace_in_line(std::size_t line, std::size_t col, std::size_t count,
                       std::u32string_view text, TextPosition cursor_before);
  void replace_lines(std::size_t first, std::size_t count, std::vector<EditorLine> lines,
                     TextPosition cursor_before);
  bool blank_line(std::size_t index) const;

  std::vector<EditorLine> lines_;
  TextPosition cursor_;
  std::optional<std::size_t> goal_column_;
  std::vector<Change> undo_;
  std::size_t step_ = 0;
  std::optional<Run> run_;
};

}  // namespace kovi
