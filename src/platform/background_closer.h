// Descriptors closed on a thread of their own, in the order given. Closing
// the last descriptor of a file whose name is gone is where the system
// frees the file's blocks, which for a large file (on a disk that discards
// freed blocks) takes many milliseconds: the closer takes that off the
// caller's path. Nothing waits for it but finish(): the files it closes are
// ones nobody reads again. Its thread starts with the first descriptor,
// with every signal blocked (the caller's thread takes them), and ends in
// finish(), which the destructor calls.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kovi {

class BackgroundCloser {
 public:
  BackgroundCloser() = default;
  ~BackgroundCloser() { finish(); }
  BackgroundCloser(const BackgroundCloser&) = delete;
  BackgroundCloser& operator=(const BackgroundCloser&) = delete;

  // Closes fd later; at once, in the caller's thread, when no thread can
  // be started or memory runs out.
  void close_later(int fd) noexcept;
  // Closes every descriptor given and ends the thread; close_later may
  // start another.
  void finish() noexcept;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<int> pending_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kovi
