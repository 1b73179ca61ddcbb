// What every step of the consultation works with: the fact base of the run
// and the run-time services.
#pragma once

#include "engine/fact_base.h"
#include "screen/runtime.h"

namespace kovi {

struct Context {
  FactBase& facts;
  Runtime& rt;
};

}  // namespace kovi
