// Texts that state a threshold of the rule base (a date, a number of years,
// a provision) built from law/thresholds.h when the program is compiled, so
// that a trace line, a question's explanation or a paragraph says what the
// rules test and cannot drift from it: text_of(">> miner died before ",
// thresholds::kDeath727_204.date, "\n") is ">> miner died before March 1,
// 1978\n".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/date.h"

namespace kovi {

// A text of at most N characters held in place; a longer text does not
// compile.
template <std::size_t N>
struct ConstText {
  std::array<char, N> chars{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {chars.data(), size}; }

  constexpr void append(std::string_view text) {
    for (const char c : text) chars.at(size++) = c;
  }
  // A whole number in decimal.
  constexpr void append(int number) {
    if (number < 0) {
      append("-");
      number = -number;
    }
    std::array<char, 12> digits{};
    std::size_t count = 0;
    do {
      digits.at(count++) = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count > 0) chars.at(size++) = digits.at(--count);
  }
  // A date in words, as the decision writes one ("March 1, 1978").
  constexpr void append(const Date& date) {
    constexpr std::array<std::string_view, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    append(kMonths.at(static_cast<std::size_t>(date.month - 1)));
    append(" ");
    append(date.day);
    append(", ");
    append(date.year);
  }
};

// The pieces, each a text, a whole number or a date, one after the other.
template <std::size_t N = 256, typename... Pieces>
constexpr ConstText<N> text_of(const Pieces&... pieces) {
  ConstText<N> text;
  (text.append(pieces), ...);
  return text;
}

}  // namespace kovi
