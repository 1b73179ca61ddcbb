// What every step of the consultation works with: the fact base of the run
// and the run-time services.
#pragma once

#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

struct Context {
  FactBase& facts;
  Runtime& rt;
};

}  // namespace kovi
