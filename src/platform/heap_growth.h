// How the process's heap grows.
#pragma once

#include <cstddef>

namespace kovi {

// The heap grows by at least this much at a time.
inline constexpr std::size_t kHeapGrowthStep = std::size_t{16} << 20;

// Asks the allocator to grow the heap in steps of kHeapGrowthStep instead
// of the few pages it asks for otherwise. Loading a large case stores its
// records on several threads at once; every growth of the heap takes the
// process's memory map for writing and so waits for the page faults of
// every other thread, and a million records made it grow a hundred times.
// Pages of the step that are never touched cost no memory. Called once, at
// the start, before any thread is started; false where the allocator has
// no such setting (the heap then grows as it does by default).
bool grow_heap_in_large_steps();

}  // namespace kovi
