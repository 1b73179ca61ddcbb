// A value made on a thread of its own while the caller goes on: the desk's
// reasons and exhibit list, made while the draft and the fact file are
// written. What the maker reads must not change until take() or the
// destructor has joined the thread; where no thread is started (or none
// can be), take() makes the value itself. What the maker throws (std::bad_alloc) take()
// throws again; a value or a failure not taken is dropped.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace kovi {

template <typename T>
class MadeAside {
 public:
  // aside false: no thread is started, take() makes the value (for a value
  // that takes less than starting a thread does).
  explicit MadeAside(std::function<T()> make, bool aside = true) : make_(std::move(make)) {
    if (!aside) return;
    try {
      thread_ = std::thread([this] { make_value(); });
    } catch (...) {  // no thread: take() makes the value
    }
  }
  ~MadeAside() {
    if (thread_.joinable()) thread_.join();
  }
  MadeAside(const MadeAside&) = delete;
  MadeAside& operator=(const MadeAside&) = delete;

  // The value, once made (once only).
  T take() {
    if (thread_.joinable()) {
      thread_.join();
    } else {
      make_value();
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(*value_);
  }

 private:
  void make_value() noexcept {
    try {
      value_.emplace(make_());
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  std::function<T()> make_;
  std::optional<T> value_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace kovi
