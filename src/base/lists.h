// Small helpers on lists of strings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kovi {

using Strings = std::vector<std::string>;

Strings append_lists(const Strings& a, const Strings& b);
// The n-th string, counted from 1.
std::optional<std::string> nth_string(int n, const Strings& list);
// nth_string of each number in order; fails on an empty number list or any
// number out of range.
std::optional<Strings> pick_strings(const std::vector<int>& numbers, const Strings& list);
Strings numbers_to_strings(const std::vector<int>& numbers);
// The strings with one blank between neighbours.
std::string join_with_blank(const Strings& list);
// The strings with "\n   " between neighbours.
std::string join_with_indent(const Strings& list);

}  // namespace kovi
