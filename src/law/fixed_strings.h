// A short list of strings held in place, so that a table whose records each
// carry one (the choices of a question, the pieces of a stock paragraph) is
// a constant: no list is built before the table is read.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "base/lists.h"

namespace kovi {

struct FixedStrings {
  // The most any record carries (the eleven choices of the dependents
  // question); a longer list does not compile.
  static constexpr std::size_t kCapacity = 11;

  constexpr FixedStrings(std::initializer_list<std::string_view> list) : count(list.size()) {
    std::size_t i = 0;
    for (std::string_view s : list) items.at(i++) = s;
  }

  // The strings, in order, as a list of their own.
  Strings to_strings() const {
    return Strings(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(count));
  }

  std::array<std::string_view, kCapacity> items{};
  std::size_t count;
};

}  // namespace kovi
