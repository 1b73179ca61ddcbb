// Exhibit records of the case record and exhibit lists.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

// Strings of a fact base's exhibit records, in order, held as views of the
// records' own strings: valid while the fact base holds those records (a
// consultation adds records but takes no fact record out). Converts to
// Strings, a copy of each, where a caller wants strings of its own.
class ExhibitStrings {
 public:
  using const_iterator = std::vector<std::string_view>::const_iterator;

  void push_back(std::string_view text) { views_.push_back(text); }
  void reserve(std::size_t size) { views_.reserve(size); }
  void append(const ExhibitStrings& more);

  std::size_t size() const { return views_.size(); }
  bool empty() const { return views_.empty(); }
  std::string_view operator[](std::size_t i) const { return views_[i]; }
  const_iterator begin() const { return views_.begin(); }
  const_iterator end() const { return views_.end(); }
  std::span<const std::string_view> views() const { return views_; }

  // The list as strings of its own (not explicit: a list of labels stands
  // where Strings are asked for).
  operator Strings() const { return Strings(views_.begin(), views_.end()); }

 private:
  std::vector<std::string_view> views_;
};

// An exhibit list chosen for weighing: entry by entry, the exhibit label
// (what the trace shows) and the value of that entry's own record that the
// weighing judges (the reading of an X-ray, the positive flag of a study).
struct ExhibitList {
  ExhibitStrings labels;
  ExhibitStrings values;

  void append(const ExhibitList& more);
};

// Every fit of the pattern, in fact-base order, repeats kept: its label (at
// position 2) and its string at value_position (counted from 1), as views
// of the fact base's records.
ExhibitList collect_exhibit_list(const FactBase& facts, const Pattern& pattern,
                                 std::size_t value_position);

// True when some fact record fits the pattern.
bool exhibit_exists(const FactBase& facts, const Pattern& pattern);
// The strings at position 2 of every fit, in fact-base order, repeats kept.
Strings collect_exhibits(const FactBase& facts, const Pattern& pattern);
// An exhibit list in term form: ["DX-1","DX-2"], "[]" when empty.
std::string exhibit_list_term(const Strings& exhibits);
// The same for an exhibit list's labels, followed by `after` (see
// list_notation_of_views).
std::string exhibit_labels_term(const ExhibitStrings& labels, std::string_view after = {});

}  // namespace kovi
