// The case file "blcase.kvi" and the case record it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

class Runtime;

inline constexpr const char* kCaseFileName = "blcase.kvi";

// Appends the records of "blcase.kvi" to the fact base in file order. On
// failure nothing is added and the error names the file and the reason (for a
// bad line: the line, the column and what was expected).
bool load_case_file(Runtime& rt, FactBase& facts, std::string* error);

// The value of the first fact record [field, value] of exactly two strings.
std::optional<std::string> case_value(const FactBase& facts, std::string_view field);

// A blank field: exactly 30 blanks; a blank date: exactly 8 blanks.
bool is_blank_field(std::string_view value);
bool is_blank_date(std::string_view value);

}  // namespace kovi
