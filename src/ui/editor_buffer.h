// The text model of the full-screen editor: the text as lines of characters,
// the cursor, the edits the editor's keys make and their undo back to the
// text as it was opened. Every edit touches only the lines it changes, and
// its undo record keeps only what it took away, so a key costs the same on
// a long text as on a short one.
#pragma once

#include <cstddef>
#include <functional>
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

class EditorBuffer {
 public:
  // The lines are the text split at its line breaks ("" is one empty line).
  explicit EditorBuffer(std::string_view text);

  // The lines joined with line breaks, UTF-8 as it came in.
  std::string text() const;
  std::size_t line_count() const { return lines_.size(); }
  const std::u32string& line(std::size_t index) const { return lines_[index]; }
  TextPosition cursor() const { return cursor_; }
  // The cursor as a character offset, a line break counting one.
  std::size_t cursor_offset() const;
  // Screen column (from 0) of character col of a line, tabs expanded.
  static std::size_t display_column(const std::u32string& line, std::size_t col);
  std::size_t cursor_column() const { return display_column(lines_[cursor_.line], cursor_.col); }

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
    std::vector<std::u32string> removed;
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
                       const std::u32string& text, TextPosition cursor_before);
  void replace_lines(std::size_t first, std::size_t count, std::vector<std::u32string> lines,
                     TextPosition cursor_before);
  bool blank_line(std::size_t index) const;

  std::vector<std::u32string> lines_;
  TextPosition cursor_;
  std::optional<std::size_t> goal_column_;
  std::vector<Change> undo_;
  std::size_t step_ = 0;
  std::optional<Run> run_;
};

}  // namespace kovi
