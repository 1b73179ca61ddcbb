#include "ui/editor.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <vector>

#include "base/reflow.h"
#include "base/utf8.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/editor_buffer.h"
#include "ui/key_line.h"
#include "ui/text_view.h"
#include "ui/windows.h"

namespace kovi {

namespace {

constexpr std::string_view kAbandonQuestion = "Abandon your changes? (Y/N)";

// The help window lies inside the decision's editing window (rows 0 to 23),
// a margin of one cell from its frame.
constexpr std::string_view kHelpTitle = "Help: Esc or F1 returns to the text";

// The keys of the editor for the bottom line of the screen, and those of the
// abandon question.
constexpr std::array<KeyHelp, 4> kEditorKeys = {
    {{"F1", "Help"}, {"F10", "Done"}, {"Esc", "Skip"}, kStopKey}};
constexpr std::array<KeyHelp, 2> kAbandonKeys = {{{"Y", "Abandon"}, {"N", "Keep editing"}}};

constexpr char32_t kCtrlB = 2;
constexpr char32_t kCtrlY = 25;
constexpr char32_t kCtrlZ = 26;

std::string pad_right(std::string text, std::size_t width) {
  const std::size_t length = utf8::length(text);
  if (length < width) text.append(width - length, ' ');
  return text;
}

// The characters of a line from screen column left on, width columns of
// them, with each tab widened to the next multiple of 8. The walk starts at
// the first character that reaches past column left, so it costs what is
// shown, however long the line.
std::string visible_part(const EditorLine& line, std::size_t left, std::size_t width) {
  std::string out;
  const std::size_t right = left + width;
  std::size_t col = line.col_reaching_past(left);
  std::size_t column = line.column(col);
  // char_at(col) gives a character, put(c) writes one.
  const auto walk = [&](std::size_t size, const auto& char_at, const auto& put) {
    for (; col < size && column < right; ++col) {
      const auto c = char_at(col);
      if (c == '\t') {
        const std::size_t next = (column / kEditorTabWidth + 1) * kEditorTabWidth;
        for (; column < next; ++column) {
          if (column >= left && column < right) out.push_back(' ');
        }
      } else {
        if (column >= left) put(c);
        ++column;
      }
    }
  };
  if (const std::optional<std::string_view> bytes = line.ascii()) {
    walk(
        bytes->size(), [&](std::size_t i) { return (*bytes)[i]; },
        [&](char c) { out.push_back(c); });
  } else {
    walk(
        line.size(), [&](std::size_t i) { return line[i]; },
        [&](char32_t c) { utf8::append(out, c); });
  }
  return out;
}

std::string expand_tabs(std::string_view text) {
  const std::vector<char32_t> chars = utf8::decode(text);
  const EditorLine line(std::u32string(chars.begin(), chars.end()));
  return visible_part(line, 0, std::string::npos / 2);
}

// The top line: the left header at the left; at the right the right header,
// then the line and column of the cursor and the mode, two blanks apart.
// When the line is too narrow the left header gives way first (it is cut only
// when it no longer fits with a blank between it and the right part), then
// the right header from its start, so that the place of the cursor always
// shows.
std::string status_line(std::string_view left_header, std::string_view right_header,
                        std::size_t line, std::size_t column, bool insert, std::size_t width) {
  const std::string place = "Line " + std::to_string(line + 1) + "  Col " +
                            std::to_string(column + 1) + "  " +
                            (insert ? "Insert   " : "Overwrite");
  std::string right = std::string(right_header) + "  " + place;
  std::size_t right_length = utf8::length(right);
  if (right_length > width) {
    right = std::string(utf8::substr(right, right_length - width));
    right_length = width;
  }
  // The left header keeps at least one blank between itself and the right
  // part.
  const std::size_t room = width - right_length;
  std::string left;
  if (room > 1) left = std::string(utf8::substr(left_header, 0, room - 1));
  return pad_right(std::move(left), room) + right;
}

class Editor {
 public:
  Editor(Runtime& rt, const EditRequest& request)
      : rt_(rt), request_(request), buffer_(request.text) {
    const Size size = rt.window_size();
    rows_ = std::max(size.rows, 1);
    cols_ = static_cast<std::size_t>(std::max(size.cols, 1));
    bars_ = rows_ >= 3;
    text_top_ = bars_ ? 1 : 0;
    text_rows_ = bars_ ? rows_ - 2 : rows_;
    shown_.resize(static_cast<std::size_t>(rows_));
    buffer_.set_offset(request.start);
  }

  EditResult run() {
    std::vector<KeyHelp> keys(kEditorKeys.begin(), kEditorKeys.end());
    keys.insert(keys.end(), request_.extra_keys.begin(), request_.extra_keys.end());
    const ScopedKeyLine key_line(rt_, keys);
    try {
      for (;;) {
        draw();
        const Key key = read_key(rt_);
        if (key.is_fkey(10)) return result(EditEnd::finished);
        if (key.kind == KeyKind::esc) {
          const bool abandon =
              request_.abandon ? request_.abandon(buffer_.text()) : !changed() || confirm_abandon();
          if (abandon) {
            return {request_.text, EditEnd::abandoned, 0, buffer_.cursor_offset(), false};
          }
          continue;
        }
        if (key.kind == KeyKind::fkey &&
            std::find(request_.exit_fkeys.begin(), request_.exit_fkeys.end(), key.fkey) !=
                request_.exit_fkeys.end()) {
          EditResult exit = result(EditEnd::exit_key);
          exit.fkey = key.fkey;
          return exit;
        }
        if (key.is_fkey(1)) {
          show_help();
          continue;
        }
        apply(key);
      }
    } catch (RunAborted& aborted) {
      aborted.edited_text = buffer_.text();
      throw;
    } catch (const std::bad_alloc&) {
      // Memory ran out: the run ends as on a hang-up, with the text kept.
      throw RunAborted{RunAborted::Reason::out_of_memory, buffer_.text()};
    }
  }

 private:
  bool changed() const { return buffer_.can_undo() && buffer_.text() != request_.text; }

  EditResult result(EditEnd end) const {
    EditResult out;
    out.text = buffer_.text();
    out.end = end;
    out.cursor = buffer_.cursor_offset();
    out.changed = out.text != request_.text;
    return out;
  }

  void apply(const Key& key) {
    if (!move(key)) edit(key);
  }

  // A key that moves the cursor (and the view with a page); false for any
  // other key.
  bool move(const Key& key) {
    switch (key.kind) {
      case KeyKind::up:
        buffer_.move_up();
        return true;
      case KeyKind::down:
        buffer_.move_down();
        return true;
      case KeyKind::left:
        buffer_.move_left();
        return true;
      case KeyKind::right:
        buffer_.move_right();
        return true;
      case KeyKind::home:
        buffer_.move_home();
        return true;
      case KeyKind::end:
        buffer_.move_end();
        return true;
      case KeyKind::ctrlhome:
        buffer_.move_text_start();
        return true;
      case KeyKind::ctrlend:
        buffer_.move_text_end();
        return true;
      case KeyKind::pgup:
      case KeyKind::pgdn:
        page(key.kind == KeyKind::pgdn);
        return true;
      case KeyKind::ctrlleft:
        buffer_.word_left();
        return true;
      case KeyKind::ctrlright:
        buffer_.word_right();
        return true;
      default:
        return false;
    }
  }

  // A page moves the cursor and the view by the height of the text rows,
  // the view no further than to show the last page.
  void page(bool down) {
    const auto rows = static_cast<std::size_t>(text_rows_);
    const auto lines = static_cast<long>(text_rows_);
    if (!down) {
      buffer_.move_lines(-lines);
      top_ = top_ > rows ? top_ - rows : 0;
      return;
    }
    buffer_.move_lines(lines);
    const std::size_t count = buffer_.line_count();
    const std::size_t last_top = count > rows ? count - rows : 0;
    top_ = std::max(top_, std::min(top_ + rows, last_top));
  }

  // A key that changes the text (or the insert mode).
  void edit(const Key& key) {
    switch (key.kind) {
      case KeyKind::ins:
        insert_mode_ = !insert_mode_;
        break;
      case KeyKind::cr:
        buffer_.split_line();
        break;
      case KeyKind::tab:
        buffer_.insert_char(U'\t');
        break;
      case KeyKind::bdel:
        buffer_.delete_before();
        break;
      case KeyKind::del:
        buffer_.delete_under();
        break;
      case KeyKind::chr:
        character(key.ch);
        break;
      default:
        break;
    }
  }

  // Ctrl-B, Ctrl-Y and Ctrl-Z, or a character typed.
  void character(char32_t ch) {
    if (ch == kCtrlB) {
      buffer_.refill_paragraph([](std::string_view text) { return reflow_text(text); });
    } else if (ch == kCtrlY) {
      buffer_.delete_line();
    } else if (ch == kCtrlZ) {
      buffer_.undo();
    } else if (ch >= 32 && ch != 127) {
      if (insert_mode_) {
        buffer_.insert_char(ch);
      } else {
        buffer_.overwrite_char(ch);
      }
    }
  }

  // Asks on the message line; Y or y confirms, any other key goes back to
  // the text.
  bool confirm_abandon() {
    asking_ = true;
    draw();
    asking_ = false;
    const ScopedKeyLine key_line(rt_, kAbandonKeys);
    const Key key = read_key(rt_);
    return key.kind == KeyKind::chr && (key.ch == U'Y' || key.ch == U'y');
  }

  // Scrolls the view so that the cursor is inside it. Sideways the view
  // shows the lines from their start whenever the cursor's column fits
  // there, so that once the cursor leaves a long line (a refill, a move to a
  // shorter line) the text is not left cut at the left edge.
  void follow_cursor() {
    const std::size_t line = buffer_.cursor().line;
    const auto height = static_cast<std::size_t>(text_rows_);
    if (line < top_) top_ = line;
    if (line >= top_ + height) top_ = line - height + 1;
    const std::size_t column = buffer_.cursor_column();
    if (column < cols_) {
      left_ = 0;
    } else if (column < left_) {
      left_ = column - cols_ / 2;
    } else if (column >= left_ + cols_) {
      left_ = column - cols_ + 1;
    }
  }

  // Writes a row of the window unless it already shows that text.
  void show_row(int row, std::string text) {
    std::optional<std::string>& shown = shown_[static_cast<std::size_t>(row)];
    if (shown && *shown == text) return;
    rt_.write_field(row, 0, static_cast<int>(cols_), text);
    shown = std::move(text);
  }

  void draw() {
    follow_cursor();
    for (int i = 0; i < text_rows_; ++i) {
      const std::size_t line = top_ + static_cast<std::size_t>(i);
      show_row(text_top_ + i,
               line < buffer_.line_count() ? visible_part(buffer_.line(line), left_, cols_) : "");
    }
    const TextPosition cursor = buffer_.cursor();
    const std::size_t column = buffer_.cursor_column();
    if (bars_) {
      show_row(0, status_line(request_.left_header, request_.right_header, cursor.line, column,
                              insert_mode_, cols_));
      show_row(rows_ - 1, asking_ ? std::string(kAbandonQuestion) : request_.message);
    }
    if (asking_) {
      const auto at = static_cast<int>(std::min(kAbandonQuestion.size() + 1, cols_ - 1));
      rt_.set_cursor(rows_ - 1, at);
    } else {
      rt_.set_cursor(text_top_ + static_cast<int>(cursor.line - top_),
                     static_cast<int>(column - left_));
    }
  }

  std::vector<std::string> help_lines() {
    const std::string& name = request_.help_file;
    std::optional<std::string> text;
    std::string error;
    if (!name.empty()) {
      text = rt_.files().read(name, &error);
      if (!text) text = rt_.files().read_installed(name);
    }
    if (!text) {
      if (name.empty()) return {"There is no help file."};
      if (!error.empty() && error != "No such file or directory") {
        return {"The help file " + name + " cannot be read: " + error + "."};
      }
      return {"The help file " + name + " was not found."};
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
      std::size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      std::string_view line(text->data() + start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines.push_back(expand_tabs(line));
      start = end + 1;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
  }

  // The help file in a window over the text; arrows and the page keys scroll
  // it, Esc or F1 closes it.
  void show_help() {
    TextView view;
    view.window = windows::kEditorHelp;
    view.title = std::string(kHelpTitle);
    view.lines = help_lines();
    view.close_fkey = 1;
    show_text_view(rt_, view);
  }

  Runtime& rt_;
  const EditRequest& request_;
  EditorBuffer buffer_;
  bool insert_mode_ = true;
  bool asking_ = false;
  int rows_ = 0;
  std::size_t cols_ = 0;
  bool bars_ = false;
  int text_top_ = 0;
  int text_rows_ = 0;
  std::size_t top_ = 0;   // first line shown
  std::size_t left_ = 0;  // first screen column shown
  std::vector<std::optional<std::string>> shown_;
};

}  // namespace

EditResult edit_text(Runtime& rt, const EditRequest& request) {
  Editor editor(rt, request);
  return editor.run();
}

}  // namespace kovi
