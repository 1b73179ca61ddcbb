#include "platform/terminal_runtime.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>
#include <vector>

namespace kovi {

namespace {

constexpr std::string_view kEnlarge = "Please make the terminal at least 80 columns by 25 rows.";

// The request for a larger terminal on a cleared screen, its words put in
// lines that fit the terminal's width (a word longer than the width is cut),
// as many lines as it has rows.
std::string enlarge_request(Size size) {
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  const auto width = static_cast<std::size_t>(std::max(size.cols, 1));
  while (start < kEnlarge.size()) {
    std::size_t end = kEnlarge.find(' ', start);
    if (end == std::string_view::npos) end = kEnlarge.size();
    const std::string_view word = kEnlarge.substr(start, std::min(end - start, width));
    std::string& line = lines.back();
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
    } else {
      lines.emplace_back(word);
    }
    start = end + 1;
  }
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(size.rows); ++i) {
    out += "\x1b[" + std::to_string(i + 1) + "H" + lines[i];
  }
  return out;
}

}  // namespace

TerminalRuntime::TerminalRuntime(int in_fd, int out_fd, Files& files, SignalWatch* watch)
    : ModelRuntime(files),
      signals_(watch != nullptr ? *watch : own_signals_),
      in_fd_(in_fd),
      out_(out_fd, &signals_),
      modes_(in_fd, out_fd, &signals_) {}

TerminalRuntime::~TerminalRuntime() {
  restore();
}

bool TerminalRuntime::start(std::string* error) {
  if (!signals_.install(true, error)) return false;
  if (!modes_.enter(error)) return false;
  started_ = true;
  drawer_.invalidate();
  return true;
}

void TerminalRuntime::restore() {
  modes_.restore();
  started_ = false;
}

void TerminalRuntime::hang_up() {
  ended_ = true;
  restore();
  throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
}

bool TerminalRuntime::handle_signals() {
  const SignalWatch::Events events = signals_.take();
  if (events.stop) hang_up();
  if (events.resumed) modes_.resume();
  if (!events.resize && !events.resumed) return false;
  drawer_.invalidate();
  asked_to_enlarge_ = false;
  fits_ = size_fits();
  return true;
}

bool TerminalRuntime::size_fits() const {
  const std::optional<Size> size = modes_.size();
  return !size || (size->rows >= kScreenRows && size->cols >= kScreenCols);
}

void TerminalRuntime::show() {
  const std::optional<Size> size = modes_.size();
  fits_ = !size || (size->rows >= kScreenRows && size->cols >= kScreenCols);
  if (!fits_) {
    if (!asked_to_enlarge_) {
      out_.write(enlarge_request(*size));
      asked_to_enlarge_ = true;
      drawer_.invalidate();
    }
    return;
  }
  asked_to_enlarge_ = false;
  // A stop comes between frames, not in the middle of one, so that no part
  // of a frame lands on the shell's screen.
  sigset_t stops;
  sigset_t before;
  sigemptyset(&stops);
  for (const int number : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&stops, number);
  sigprocmask(SIG_BLOCK, &stops, &before);
  drawer_.draw(screen_, out_);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool TerminalRuntime::take_input(int timeout_ms) {
  if (input_gone_) return false;
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {signals_.fd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout_ms);
  if (ready < 0) return errno == EINTR;
  if (ready == 0) {  // nothing more came in time
    std::vector<int> codes;
    decoder_.no_more_bytes(codes);
    codes_.insert(codes_.end(), codes.begin(), codes.end());
    return true;
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    char bytes[256];
    const ssize_t n = ::read(in_fd_, bytes, sizeof bytes);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) {  // the terminal is gone
      input_gone_ = true;
      return false;
    }
    std::vector<int> codes;
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), codes);
    if (asked_to_enlarge_) {
      // Typed while the screen could not be seen: dropped, an unfinished
      // key held by the decoder with them.
      decoder_.no_more_bytes(codes);
      return true;
    }
    codes_.insert(codes_.end(), codes.begin(), codes.end());
  }
  return true;
}

int TerminalRuntime::read_char() {
  if (ended_ || !started_) hang_up();
  for (;;) {
    handle_signals();
    // Keys typed ahead are taken without drawing in between.
    if (!codes_.empty() && fits_) break;
    show();
    if (!codes_.empty() && fits_) break;
    // Drawing waits on the signals' pipe too and may have taken a signal out
    // of it: the wait below would then never see it.
    if (handle_signals()) continue;
    if (!take_input(fits_ && decoder_.holding() ? kEscTimeoutMs : -1)) hang_up();
  }
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

bool TerminalRuntime::key_waiting() {
  if (ended_ || !started_) return false;
  // A terminal that is gone counts as a key, so that the key read notices.
  if (codes_.empty() && !decoder_.holding() && !take_input(0)) return true;
  return !codes_.empty() || decoder_.holding();
}

}  // namespace kovi
