// The decision writer: the suggestion file, the fact file, final editing and
// the decision file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "consult/context.h"

namespace kovi {

inline constexpr const char* kSuggestionFile = "SUGGESTN.KVI";

// The file stem of a case number: its first two characters and everything
// from the seventh on, trailing blanks removed, with "/", "\" and control
// characters made "_". nullopt when the case number is shorter than six.
std::optional<std::string> file_stem(std::string_view case_number);

// Succeeds after the decision file is written; on failure `error` says which
// field or file and why.
bool write_decision(Context& ctx, std::string* error);

}  // namespace kovi
