// The case file "blcase.kvi" and the case record it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

// The name of the case file in the current folder.
inline constexpr const char* kCaseFileName = "blcase.kvi";

// The value of the first fact record [field, value] of exactly two strings.
std::optional<std::string> case_value(const FactBase& facts, std::string_view field);

// A blank field: exactly 30 blanks; a blank date: exactly 8 blanks.
bool is_blank_field(std::string_view value);
bool is_blank_date(std::string_view value);

}  // namespace kovi
