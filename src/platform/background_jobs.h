// Jobs done on a thread of their own, in the order given, for the files:
// closing the last descriptor of a file whose name is gone (where the system
// frees the file's blocks, which for a large file on a disk that discards
// freed blocks takes many milliseconds), and starting the writing back of
// what has been written to a file. Nothing waits for them but wait() and
// finish(). The thread starts with the first job, with every signal blocked
// (the caller's thread takes them), and ends in finish(), which the
// destructor calls.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kovi {

class BackgroundJobs {
 public:
  BackgroundJobs() = default;
  ~BackgroundJobs() { finish(); }
  BackgroundJobs(const BackgroundJobs&) = delete;
  BackgroundJobs& operator=(const BackgroundJobs&) = delete;

  // Does job later; at once, in the caller's thread, when no thread can be
  // started or memory runs out. A job throws nothing.
  void later(const std::function<void()>& job) noexcept;
  // Returns once every job given is done.
  void wait() noexcept;
  // Does every job given and ends the thread; later() may start another.
  void finish() noexcept;

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> pending_;
  bool busy_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace kovi
