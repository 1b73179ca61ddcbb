// How many threads the reading and writing of large record texts take
// besides the caller's own.
#pragma once

#include <algorithm>
#include <thread>

namespace kovi {

inline constexpr unsigned kMostHelperThreads = 7;

// One fewer than the machine's cores (the caller's thread works too), at
// most kMostHelperThreads; none on one core, where the work is done as it
// comes in the caller's thread.
inline unsigned helper_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : std::min(cores - 1, kMostHelperThreads);
}

}  // namespace kovi
