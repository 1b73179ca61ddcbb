#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kovi {

namespace {

// The write end of the self-pipe, for the handler: the one piece of state a
// signal handler needs.
volatile std::sig_atomic_t signal_pipe_fd = -1;

extern "C" void on_signal(int number) {
  const int saved_errno = errno;
  const int fd = signal_pipe_fd;
  if (fd >= 0) {
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);  // a full pipe already says it
  }
  errno = saved_errno;
}

bool set_flags(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 &&
         fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

}  // namespace

bool SignalWatch::install(bool watch_terminal, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0 || !set_flags(fds[0]) || !set_flags(fds[1])) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  signal_pipe_fd = write_fd_;
  for (std::size_t i = 0; i < kCount; ++i) {
    if ((kSignals[i] == SIGWINCH || kSignals[i] == SIGCONT) && !watch_terminal) continue;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
  return true;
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

SignalWatch::Events SignalWatch::take() {
  Events events;
  if (read_fd_ >= 0) {
    unsigned char bytes[64];
    for (;;) {
      const ssize_t n = ::read(read_fd_, bytes, sizeof bytes);
      if (n <= 0) break;
      for (ssize_t i = 0; i < n; ++i) {
        if (bytes[i] == SIGWINCH) {
          events.resize = true;
        } else if (bytes[i] == SIGCONT) {
          events.resumed = true;
        } else {
          stopped_ = true;
        }
      }
    }
  }
  events.stop = stopped_;
  return events;
}

}  // namespace kovi
