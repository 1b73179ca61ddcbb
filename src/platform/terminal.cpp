#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/terminal_drawer.h"

namespace kovi {

namespace {

// Alternate screen on (the shell's screen is kept), automatic wrap off,
// cursor shown, colours reset, screen cleared.
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25h\x1b[0m\x1b[H\x1b[2J";
// Colours reset, automatic wrap on, cursor shown, back to the shell's screen.
constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// The signals that end the program at once with a core dump: a crash, or
// SIGQUIT sent from outside (in raw mode no key sends it).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};
constexpr std::size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
// The signals that stop the program, sent from outside (in raw mode Ctrl-Z
// is a key) or, for SIGTTIN and SIGTTOU, by a read or a mode change made
// from the background.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t kStopCount = sizeof kStopSignals / sizeof kStopSignals[0];

// What a crash or stop handler needs to give the terminal back: set while
// the modes are on. A signal handler can reach nothing else.
struct EmergencyRestore {
  volatile std::sig_atomic_t armed = 0;
  int in_fd = -1;
  int out_fd = -1;
  bool raw = false;
  termios saved{};
  struct sigaction previous[kFatalCount] = {};      // the handlers before ours
  struct sigaction previous_stop[kStopCount] = {};  // the same for the stop signals
};
EmergencyRestore emergency;

// Async-signal-safe: leaves the alternate screen and puts the shell's modes
// back, once per arming.
void give_back_terminal() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  std::size_t done = 0;
  const std::size_t size = sizeof kLeaveScreen - 1;
  while (done < size) {
    const ssize_t n = ::write(emergency.out_fd, kLeaveScreen + done, size - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (emergency.raw) tcsetattr(emergency.in_fd, TCSANOW, &emergency.saved);
}

extern "C" void on_fatal_signal(int number) {
  give_back_terminal();
  // The handler that was there before takes the signal, raised again or
  // coming again from the faulting instruction, and ends the program as it
  // would have.
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    if (kFatalSignals[i] != number) continue;
    if (emergency.previous[i].sa_handler == SIG_IGN) {
      std::signal(number, SIG_DFL);
    } else {
      sigaction(number, &emergency.previous[i], nullptr);
    }
  }
  std::raise(number);
}

extern "C" void on_stop_signal(int number) {
  const int saved_errno = errno;
  // Only the terminal's foreground process group may touch its modes: in
  // the background they are the shell's. The stop signals are blocked here,
  // so neither the write nor tcsetattr raises SIGTTOU again.
  if (tcgetpgrp(emergency.in_fd) == getpgrp()) {
    give_back_terminal();
  } else {
    emergency.armed = 0;
  }
  // Stopped by the default action, raised while blocked and taken when
  // unblocked; the kernel discards it in an orphaned process group, and then
  // the program simply goes on.
  struct sigaction standard {};
  struct sigaction ours {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(number, &standard, &ours);
  std::raise(number);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  // Going on again (after SIGCONT, or at once when the stop was discarded).
  sigaction(number, &ours, nullptr);
  // Tells the key wait to put the modes back, also when no stop happened.
  kill(getpid(), SIGCONT);
  errno = saved_errno;
}

}  // namespace

bool TerminalModes::enter(std::string* error) {
  if (tcgetattr(in_fd_, &saved_) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd_, TCSADRAIN, &raw) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  raw_ = true;
  raw_modes_ = raw;
  emergency.in_fd = in_fd_;
  emergency.out_fd = out_fd_;
  emergency.raw = true;
  emergency.saved = saved_;
  emergency.armed = 1;
  if (!handlers_) {
    for (std::size_t i = 0; i < kFatalCount; ++i) {
      sigaction(kFatalSignals[i], nullptr, &emergency.previous[i]);
      // A SIGQUIT the program was started to ignore stays ignored.
      if (kFatalSignals[i] == SIGQUIT && emergency.previous[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = on_fatal_signal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = static_cast<int>(SA_RESETHAND);
      sigaction(kFatalSignals[i], &action, nullptr);
    }
    for (std::size_t i = 0; i < kStopCount; ++i) {
      sigaction(kStopSignals[i], nullptr, &emergency.previous_stop[i]);
      // A stop signal the program was started to ignore stays ignored.
      if (emergency.previous_stop[i].sa_handler == SIG_IGN) continue;
      struct sigaction action {};
      action.sa_handler = on_stop_signal;
      sigemptyset(&action.sa_mask);
      for (const int blocked : kStopSignals) sigaddset(&action.sa_mask, blocked);
      action.sa_flags = SA_RESTART;
      sigaction(kStopSignals[i], &action, nullptr);
    }
    handlers_ = true;
  }
  FdSink out(out_fd_, watch_);
  screen_ = true;
  out.write(kEnterScreen);
  return true;
}

void TerminalModes::restore() {
  emergency.armed = 0;
  if (screen_) {
    FdSink out(out_fd_, watch_);
    out.write(kLeaveScreen);
    screen_ = false;
  }
  if (raw_) {
    tcsetattr(in_fd_, TCSADRAIN, &saved_);
    raw_ = false;
  }
  if (handlers_) {
    for (std::size_t i = 0; i < kFatalCount; ++i)
      sigaction(kFatalSignals[i], &emergency.previous[i], nullptr);
    for (std::size_t i = 0; i < kStopCount; ++i)
      sigaction(kStopSignals[i], &emergency.previous_stop[i], nullptr);
    handlers_ = false;
  }
}

void TerminalModes::resume() {
  if (!raw_) return;
  // Armed first: a stop that comes in between gives back whatever is on,
  // and its SIGCONT asks for another resume.
  emergency.armed = 1;
  // From the background this raises SIGTTOU, which stops the program until
  // it is in the foreground again.
  tcsetattr(in_fd_, TCSADRAIN, &raw_modes_);
  FdSink out(out_fd_, watch_);
  screen_ = true;
  out.write(kEnterScreen);
}

std::optional<Size> TerminalModes::size() const {
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    return std::nullopt;
  }
  return Size{ws.ws_row, ws.ws_col};
}

}  // namespace kovi
