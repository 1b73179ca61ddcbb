// The signals that end a run from outside (SIGHUP, SIGTERM and SIGINT, which
// in raw mode can only come from kill) and, for the terminal, the resize
// signal SIGWINCH and SIGCONT (the program goes on after a stop). Their
// handlers only write the signal's number to a self-pipe; a key read waiting
// in poll() on the pipe's fd beside its input wakes up and asks take() what
// came.
#pragma once

#include <csignal>
#include <cstddef>
#include <string>

namespace kovi {

class SignalWatch {
 public:
  struct Events {
    bool stop = false;     // SIGHUP, SIGTERM or SIGINT came (now or before)
    bool resize = false;   // SIGWINCH came since the last take()
    bool resumed = false;  // SIGCONT came since the last take()
  };

  SignalWatch() = default;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;
  // Puts the handlers that were there before back and closes the pipe.
  ~SignalWatch();

  // Installs the handlers (one watch at a time in a process), SIGWINCH's and
  // SIGCONT's only for a terminal; false with the system's reason when the
  // pipe cannot be made.
  bool install(bool watch_terminal, std::string* error);
  // The read end of the pipe, to poll for input; -1 before install.
  int fd() const { return read_fd_; }
  Events take();

 private:
  static constexpr int kSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGWINCH, SIGCONT};
  static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

  int read_fd_ = -1;
  int write_fd_ = -1;
  bool installed_[kCount] = {};
  struct sigaction previous_[kCount] = {};
  bool stopped_ = false;
};

}  // namespace kovi
