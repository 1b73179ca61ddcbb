/*
 * Reads bytes from a descriptor, decodes them into a queue of key codes and hands these out
 * singly. read_char and key_waiting both refill the queue through take_input, the first blocking,
 * the second not. Once input has ended, nothing more is read.
 */
#include "platform/batch_runtime.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kovi {

BatchRuntime::BatchRuntime(int in_fd, int out_fd, Files& files, SignalWatch* watch)
    : ModelRuntime(files),
      signals_(watch != nullptr ? *watch : own_signals_),
      in_fd_(in_fd),
      out_(out_fd, &signals_) {}

bool BatchRuntime::start(std::string* error) {
  return signals_.install(false, error);
}

void BatchRuntime::write_screen(std::string_view text) {
  ModelRuntime::write_screen(text);
  out_.write(text);
}

void BatchRuntime::check_signals() {
  if (signals_.take().stop) throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
}

void BatchRuntime::take_input(int timeout_ms) {
  if (input_ended_) return;
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
  // The signal descriptor is polled too, so that a stop also ends a wait without limit.
  const int ready = poll(fds, signals_.fd() >= 0 ? 2 : 1, timeout_ms);
  if (ready <= 0) return;  // nothing yet, or interrupted
  // Only the signal descriptor is ready: a read here could block.
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
  char bytes[4096];
  const ssize_t n = ::read(in_fd_, bytes, sizeof bytes);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  std::vector<int> codes;
  // A read error other than those two counts as the end of input.
  if (n <= 0) {
    input_ended_ = true;
    decoder_.no_more_bytes(codes);
  } else {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), codes);
  }
  codes_.insert(codes_.end(), codes.begin(), codes.end());
}

int BatchRuntime::read_char() {
  for (;;) {
    // Checked on every pass, so a stop goes ahead of keys still queued.
    check_signals();
    if (!codes_.empty()) break;
    if (input_ended_) throw RunAborted{RunAborted::Reason::input_ended, std::nullopt};
    take_input(-1);
  }
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

bool BatchRuntime::key_waiting() {
  if (codes_.empty() && !input_ended_) take_input(0);
  // Held bytes become a key at the latest when the input ends.
  return !codes_.empty() || decoder_.holding();
}

}  // namespace kovi
