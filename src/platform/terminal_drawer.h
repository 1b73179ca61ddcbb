// Draws a ScreenModel on an ANSI terminal at its top left. The drawer keeps
// the cells last sent beside the cells wanted and sends only the cells that
// changed, a colour code only when the colour changes, and the cursor at the
// screen's cursor; each frame is built in one buffer and handed to an output
// sink in one write. PC attributes map to the 16 ANSI colours in PC order
// (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 to 15 the bright ones); the blink bit is not shown. Automatic wrap is
// expected to be off (the bottom-right cell is written too).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_model.h"
#include "platform/signals.h"

namespace kovi {

// Where the bytes for the terminal go.
class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // All of bytes, in order; false when they cannot be written.
  virtual bool write(std::string_view bytes) = 0;
};

// A file descriptor, written with a loop that retries until every byte is
// out (interrupted or would-block writes are retried). With a signal watch
// the sink waits in poll() for the descriptor to take bytes, beside the
// watch's pipe, and writes at most PIPE_BUF bytes at a time, so that a
// reader that takes nothing (a pipe nobody reads, a terminal that is not
// read) never keeps a stop from outside waiting: once a stop came, it waits
// at most kGiveUpMs for the output and then gives up, for good.
class FdSink : public OutputSink {
 public:
  static constexpr int kGiveUpMs = 100;

  explicit FdSink(int fd, SignalWatch* watch = nullptr) : fd_(fd), watch_(watch) {}
  bool write(std::string_view bytes) override;

 private:
  // True when the descriptor can take bytes (or has an error for the write
  // to report); false when the sink gives up.
  bool wait_writable();

  int fd_;
  SignalWatch* watch_;
  bool given_up_ = false;
};

// Collects the bytes (for measuring).
class StringSink : public OutputSink {
 public:
  bool write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

class TerminalDrawer {
 public:
  // The bytes that bring the terminal from what was sent to the screen as it
  // is now, cursor included; "" when nothing changed. What they draw counts
  // as sent.
  std::string frame(const ScreenModel& screen);
  // frame(), written to the sink when not empty.
  bool draw(const ScreenModel& screen, OutputSink& out);
  // The terminal's contents are not known (at the start, after a resize or
  // another program's output): the next frame clears and sends every cell.
  void invalidate();

 private:
  void move_to(std::string& out, int row, int col);
  void set_attr(std::string& out, std::uint8_t attr);

  std::vector<Cell> sent_;
  bool valid_ = false;
  int attr_ = -1;  // colours last set; -1 unknown
  int row_ = -1;   // where the terminal's cursor is; -1 unknown
  int col_ = -1;
};

}  // namespace kovi
