#include "platform/background_closer.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>

namespace kovi {

namespace {

// Starts the thread with every signal blocked: the stop signals are the
// caller's thread's to take, as before there was a closer.
std::thread blocked_thread(BackgroundCloser* closer, void (BackgroundCloser::*run)()) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread(run, closer);
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

void BackgroundCloser::close_later(int fd) noexcept {
  try {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = blocked_thread(this, &BackgroundCloser::run);
    pending_.push_back(fd);
  } catch (...) {  // no thread or no memory: closed here
    ::close(fd);
    return;
  }
  wake_.notify_one();
}

void BackgroundCloser::finish() noexcept {
  {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) return;
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
  const std::lock_guard lock(mutex_);
  ending_ = false;
}

void BackgroundCloser::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !pending_.empty(); });
    if (pending_.empty()) return;  // ending, everything closed
    const int fd = pending_.front();
    pending_.pop_front();
    lock.unlock();
    ::close(fd);
    lock.lock();
  }
}

}  // namespace kovi
