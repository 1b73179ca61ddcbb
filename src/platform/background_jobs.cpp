#include "platform/background_jobs.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

namespace kovi {

namespace {

// Starts the thread with every signal blocked: the stop signals are the
// caller's thread's to take, as before there were background jobs.
std::thread blocked_thread(BackgroundJobs* jobs, void (BackgroundJobs::*run)()) {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  std::thread thread;
  try {
    thread = std::thread(run, jobs);
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

}  // namespace

void BackgroundJobs::later(const std::function<void()>& job) noexcept {
  try {
    const std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = blocked_thread(this, &BackgroundJobs::run);
    pending_.push_back(job);
  } catch (...) {  // no thread or no memory: done here
    job();
    return;
  }
  wake_.notify_one();
}

void BackgroundJobs::wait() noexcept {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

void BackgroundJobs::finish() noexcept {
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

void BackgroundJobs::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !pending_.empty(); });
    if (pending_.empty()) return;  // ending, every job done
    const std::function<void()> job = std::move(pending_.front());
    pending_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (pending_.empty()) done_.notify_all();
  }
}

}  // namespace kovi
