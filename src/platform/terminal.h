// The terminal's modes while the program runs: raw input (no echo, no line
// editing, no signals from keys, so Ctrl-C comes as byte 3), the alternate
// screen, automatic wrap off and the cursor shown. restore() undoes what
// enter() did, in reverse order, and can be called at any time and more than
// once (main calls it before printing an error on standard error). While the
// modes are on, a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or a
// SIGQUIT runs one async-signal-safe restore and then the signal's default
// action. A stop from outside (SIGTSTP, SIGTTIN, SIGTTOU; in raw mode Ctrl-Z
// is a key) gives the terminal back the same way when the program's process
// group has it, stops the program as the signal's default action does, and
// raises SIGCONT once it goes on; resume() then puts the modes back. A
// SIGQUIT or stop signal the program was started to ignore stays ignored.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "platform/runtime.h"
#include "platform/signals.h"

namespace kovi {

class TerminalModes {
 public:
  // With a signal watch, what is written to the terminal does not keep a
  // stop from outside waiting (see FdSink).
  TerminalModes(int in_fd, int out_fd, SignalWatch* watch = nullptr)
      : in_fd_(in_fd), out_fd_(out_fd), watch_(watch) {}
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;
  ~TerminalModes() { restore(); }

  // False with the system's reason when the input is no terminal.
  bool enter(std::string* error);
  void restore();
  // After a stop: puts the terminal in the modes again and clears the
  // screen (the caller redraws). Nothing when the modes are not on.
  void resume();
  // The terminal's size in rows and columns, if it tells.
  std::optional<Size> size() const;

 private:
  int in_fd_;
  int out_fd_;
  SignalWatch* watch_;
  termios saved_{};
  termios raw_modes_{};
  bool raw_ = false;       // saved_ must be put back
  bool screen_ = false;    // the alternate screen is on
  bool handlers_ = false;  // the crash and stop handlers are installed
};

}  // namespace kovi
