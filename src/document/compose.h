// Composing the draft Decision and Order from the case record and what the
// consultation recorded.
#pragma once

#include <set>
#include <string>

#include "base/date.h"
#include "facts/fact_base.h"

namespace kovi {

// What `missing` names when the system date itself cannot be worded.
inline constexpr const char* kSystemDate = "the system date";

struct Composition {
  // The draft; when composing stopped, the draft up to that point.
  std::string text;
  // False when a required value is missing or a date cannot be worded.
  bool complete = true;
  // The field that stopped it (or kSystemDate).
  std::string missing;
};

// The draft as of today: the date of issue and the order's commencing month
// are today's. Reads the fact base and changes nothing. The findings section
// leaves out the paragraphs of the names in left_out (paragraphs kept from
// a road the consultation no longer takes).
Composition compose_decision(const FactBase& facts, const Date& today,
                             const std::set<std::string>& left_out = {});

}  // namespace kovi
