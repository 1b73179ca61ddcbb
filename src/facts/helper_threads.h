// How many threads the reading and writing of large record texts take
// besides the caller's own.
#pragma once

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace kovi {

inline constexpr unsigned kMostHelperThreads = 7;

// The cores this process may run on: on Linux those of its affinity mask
// (taskset, a container's cpuset), which may be fewer than the machine's.
inline unsigned usable_cores() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return std::thread::hardware_concurrency();
}

// One fewer than the usable cores (the caller's thread works too), at most
// kMostHelperThreads; none on one core, where the work is done as it comes
// in the caller's thread.
inline unsigned helper_threads() {
  const unsigned cores = usable_cores();
  return cores <= 1 ? 0 : std::min(cores - 1, kMostHelperThreads);
}

}  // namespace kovi
