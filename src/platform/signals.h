// The signals that end a run from outside (SIGHUP, SIGTERM and SIGINT, which
// in raw mode can only come from kill) and, for the terminal, the resize
// signal SIGWINCH and SIGCONT (the program goes on after a stop). Their
// handlers only write the signal's number to a self-pipe (or, before the
// pipe is made, mark it for the pipe); whatever waits - a key read, a write
// to an output nobody reads, a file being read - polls the pipe's fd beside
// its own and asks what came. Once a stop came the pipe stays readable, so
// that no wait after it can miss it because another wait took its byte.
//
// The program entry installs the handlers first of all (install_handlers,
// which needs no descriptor), then makes sure descriptors 0 to 2 are open,
// and only then makes the pipe (open_pipe), so that the pipe never takes the
// place of a standard stream.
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

  // The stop signals' handlers, and those signals unblocked (a run started
  // with them blocked would never see one). Opens nothing. Once per watch.
  void install_handlers();
  // SIGWINCH's and SIGCONT's handlers, for a terminal. Once per watch.
  void watch_terminal();
  // Makes the self-pipe; a signal that came before it is in it at once.
  // False with the system's reason when it cannot be made.
  bool open_pipe(std::string* error);
  // All three at once (one watch at a time in a process), SIGWINCH's and
  // SIGCONT's handlers only for a terminal; what is already done is not
  // done again. False with the system's reason when the pipe cannot be made.
  bool install(bool watch_terminal, std::string* error);

  // From now on the stop signals are ignored, also after the watch is gone:
  // for a program whose run is over, so that a stop that comes while it
  // exits does not turn a finished run into a killed one.
  void ignore_stops();

  // The read end of the pipe, to poll; -1 before open_pipe.
  int fd() const { return read_fd_; }
  // True once a stop signal came. Reads the pipe; the other signals that
  // came are kept for take().
  bool stop_requested();
  Events take();

 private:
  static constexpr int kSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGWINCH, SIGCONT};
  static constexpr std::size_t kCount = sizeof kSignals / sizeof kSignals[0];

  void install_handler(std::size_t index);
  void drain();

  int read_fd_ = -1;
  int write_fd_ = -1;
  bool installed_[kCount] = {};
  struct sigaction previous_[kCount] = {};
  bool stopped_ = false;
  bool resized_ = false;
  bool resumed_ = false;
};

}  // namespace kovi
