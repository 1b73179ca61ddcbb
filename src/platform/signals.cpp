#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovi {

namespace {

// What a signal handler needs, and nothing else: the write end of the
// self-pipe, and the signals that came while there was no pipe yet.
volatile std::sig_atomic_t signal_pipe_fd = -1;
constexpr int kMaxSignal = 65;
volatile std::sig_atomic_t came_before_pipe[kMaxSignal] = {};

extern "C" void on_signal(int number) {
  const int saved_errno = errno;
  const int fd = signal_pipe_fd;
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // a full pipe already says it
  } else if (number > 0 && number < kMaxSignal) {
    came_before_pipe[number] = 1;
  }
  errno = saved_errno;
}

bool set_flags(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

void SignalWatch::install_handler(std::size_t index) {
  if (installed_[index]) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  installed_[index] = sigaction(kSignals[index], &action, &previous_[index]) == 0;
}

void SignalWatch::install_handlers() {
  sigset_t stops;
  sigemptyset(&stops);
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kSignals[i] == SIGWINCH || kSignals[i] == SIGCONT) continue;
    install_handler(i);
    sigaddset(&stops, kSignals[i]);
  }
  sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

void SignalWatch::watch_terminal() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kSignals[i] == SIGWINCH || kSignals[i] == SIGCONT) install_handler(i);
  }
}

bool SignalWatch::open_pipe(std::string* error) {
  if (read_fd_ >= 0) return true;
  int fds[2];
  if (pipe(fds) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  if (!set_flags(fds[0]) || !set_flags(fds[1])) {
    if (error) *error = std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  signal_pipe_fd = write_fd_;
  // A signal that came before the pipe: into the pipe now, as if it had come
  // just then.
  for (int number = 1; number < kMaxSignal; ++number) {
    if (!came_before_pipe[number]) continue;
    came_before_pipe[number] = 0;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(write_fd_, &byte, 1);
  }
  return true;
}

void SignalWatch::ignore_stops() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (kSignals[i] == SIGWINCH || kSignals[i] == SIGCONT) continue;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(kSignals[i], &ignore, nullptr);
    installed_[i] = false;
  }
}

bool SignalWatch::install(bool watch_terminal_signals, std::string* error) {
  install_handlers();
  if (watch_terminal_signals) watch_terminal();
  return open_pipe(error);
}

SignalWatch::~SignalWatch() {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  if (read_fd_ < 0) return;
  signal_pipe_fd = -1;
  close(read_fd_);
  close(write_fd_);
}

void SignalWatch::drain() {
  if (read_fd_ < 0) return;
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(read_fd_, bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == SIGWINCH) {
        resized_ = true;
      } else if (bytes[i] == SIGCONT) {
        resumed_ = true;
      } else {
        stopped_ = true;
      }
    }
  }
  // A stop stays in the pipe: every wait that polls it from now on ends at
  // once, also one that begins after another reader took the signal's byte
  // (the output's wait while a frame is drawn reads the pipe too, and the
  // key wait that follows must not then wait for a key).
  if (stopped_) {
    const auto byte = static_cast<unsigned char>(SIGTERM);
    [[maybe_unused]] const ssize_t n = ::write(write_fd_, &byte, 1);
  }
}


bool SignalWatch::stop_requested() {
  drain();
  return stopped_;
}

SignalWatch::Events SignalWatch::take() {
  drain();
  Events events;
  events.stop = stopped_;
  events.resize = resized_;
  events.resumed = resumed_;
  resized_ = false;
  resumed_ = false;
  return events;
}

}  // namespace kovi
