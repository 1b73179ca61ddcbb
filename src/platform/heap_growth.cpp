/*
 * Sets glibc's top padding through mallopt; built without that setting, it changes nothing.
 */
#include "platform/heap_growth.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kovi {

bool grow_heap_in_large_steps() {
#if defined(__GLIBC__) && defined(M_TOP_PAD)
  return mallopt(M_TOP_PAD, static_cast<int>(kHeapGrowthStep)) == 1;
#else
  return false;
#endif
}

}  // namespace kovi
