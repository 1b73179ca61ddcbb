/*
 * Builds new lists and joined texts and leaves its arguments as they are; picking several strings
 * goes through the lookup of one, and both joins share one loop.
 */
#include "base/lists.h"

#include <cstddef>

namespace kovi {

Strings append_lists(const Strings& a, const Strings& b) {
  Strings out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::optional<std::string> nth_string(int n, const Strings& list) {
  // Zero has to be refused here: it would pass the size test, and n - 1 would then wrap round to a
  // huge index.
  if (n < 1 || static_cast<std::size_t>(n) > list.size()) return std::nullopt;
  return list[static_cast<std::size_t>(n) - 1];
}

std::optional<Strings> pick_strings(const std::vector<int>& numbers, const Strings& list) {
  if (numbers.empty()) return std::nullopt;
  Strings out;
  out.reserve(numbers.size());
  for (int n : numbers) {
    auto picked = nth_string(n, list);
    // One bad number drops what was already picked: 1 and 5 on a list of three give nullopt, not
    // one string.
    if (!picked) return std::nullopt;
    out.push_back(std::move(*picked));
  }
  return out;
}

Strings numbers_to_strings(const std::vector<int>& numbers) {
  Strings out;
  out.reserve(numbers.size());
  for (int n : numbers) out.push_back(std::to_string(n));
  return out;
}

namespace {

std::string join(const Strings& list, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += separator;
    out += list[i];
  }
  return out;
}

}  // namespace

std::string join_with_blank(const Strings& list) {
  return join(list, " ");
}

std::string join_with_indent(const Strings& list) {
  return join(list, "\n   ");
}

}  // namespace kovi
