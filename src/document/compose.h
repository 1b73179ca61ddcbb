// Composing the draft Decision and Order.
#pragma once

#include <string>

#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

// What `missing` names when the system date itself cannot be worded.
inline constexpr const char* kSystemDate = "the system date";

// Writes the draft to the current output of the run time. Fails at the first
// required value that is missing or date that cannot be worded, after writing
// what came before; `missing` then names the field.
bool compose_decision(const FactBase& facts, Runtime& rt, std::string* missing = nullptr);

}  // namespace kovi
