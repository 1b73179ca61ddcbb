// The trace of the consultation: everything written to the consultation
// window (the trace lines, the echoes of the answers, the refusal), kept
// whole for the trace window (F3) and the reasons of the decision. The text
// goes to the run time exactly as written, so batch mode prints it
// unchanged; on the screen the consultation window then shows its last
// lines wrapped at blanks instead of in the middle of a word, wrapped rows
// indented by three.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kovi {

class Runtime;

class ConsultationTrace {
 public:
  // Writes the text to the current window and keeps it.
  void write(Runtime& rt, std::string_view text);
  // The same for a text that the trace may take as it is (a long piece is
  // then kept without a copy).
  void write_taken(Runtime& rt, std::string&& text);
  // Keeps text that the run time has already written there (the echo of a
  // line read).
  void written(Runtime& rt, std::string_view text);

  // Keeps text without writing it: the consultation answered out of sight
  // (from the answers kept) until the judge is asked something.
  void keep(std::string_view text);
  void keep_taken(std::string&& text);
  // Draws the consultation window from the trace, when it is the current
  // window: what was kept out of sight comes into view.
  void show(Runtime& rt) {
    if (!text_.empty()) redraw(rt);
  }

  // Everything written, as written.
  const std::string& text() const { return text_; }

  // Rows after the first of a wrapped line begin with this many blanks.
  static constexpr std::size_t kIndent = 3;

 private:
  // Draws the consultation window again from the trace, when it is the
  // current window.
  void redraw(Runtime& rt);
  // Makes rows of every line the text kept completes; true when one of them
  // is too long for a row of the window.
  bool take_rows();
  // Adds text to text_.
  void append(std::string_view text);
  // Adds a text of its own to text_: one longer than what is kept so far,
  // with room for it, becomes text_ with the kept text moved in front.
  void append_taken(std::string&& text);
  // Shows in the window what the text now kept completes (see written).
  void show_written(Runtime& rt);

  std::string text_;
  // The last rows of the lines that are complete, as the window shows them.
  std::deque<std::string> rows_;
  // Where the line not yet ended by "\n" begins in text_.
  std::size_t line_start_ = 0;
};

}  // namespace kovi
