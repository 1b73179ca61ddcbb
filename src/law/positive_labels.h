// The exhibit labels that have at least one positive record, gathered in one
// pass over the case record, and the counting of an exhibit list against
// them. Both steps are linear in the number of records and entries.
//
// The labels are spread over partitions by their hash, and each partition is
// matched on its own with a small table; so the tables stay within the
// processor's caches also for a case record of millions of exhibits, where
// one large table would make every lookup a trip to main memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/weighing.h"

namespace kovi {

class PositiveLabels {
 public:
  PositiveLabels();

  // The label has a positive record. Adding a label again changes nothing.
  void add(std::string_view label);

  // Every entry of the list counts one in total, and one positive when its
  // label was added (exact comparison of the whole label). A label listed
  // twice is counted twice.
  Counts count(const Strings& exhibits) const;

 private:
  struct Entry {
    std::uint64_t hash;
    std::size_t offset;  // into the partition's characters
    std::size_t length;
  };
  // The labels that fell into one partition, their characters side by side.
  struct Partition {
    std::vector<Entry> entries;
    std::string chars;

    void add(std::uint64_t hash, std::string_view label);
    std::string_view label(const Entry& entry) const {
      return std::string_view(chars).substr(entry.offset, entry.length);
    }
  };

  static std::uint64_t hash(std::string_view label);
  static std::size_t partition_of(std::uint64_t hash);
  static std::size_t positives_in(const Partition& positives, const Partition& listed);

  std::vector<Partition> partitions_;
};

}  // namespace kovi
