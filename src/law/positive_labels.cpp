#include "law/positive_labels.h"

#include <functional>

namespace kovi {

namespace {

// 256 partitions: a million labels give tables of a few thousand slots each.
constexpr int kPartitionBits = 8;
constexpr std::size_t kPartitions = std::size_t{1} << kPartitionBits;

// A table of entry numbers plus one (0: empty slot), open addressing with
// linear probing, at most half full.
std::vector<std::size_t> empty_table(std::size_t entries) {
  std::size_t size = 16;
  while (size < 2 * entries) size *= 2;
  return std::vector<std::size_t>(size, 0);
}

}  // namespace

PositiveLabels::PositiveLabels() : partitions_(kPartitions) {}

std::uint64_t PositiveLabels::hash(std::string_view label) {
  return std::hash<std::string_view>{}(label);
}

// The partition comes from the top bits of the hash, the table slot from the
// low bits, so that the labels of one partition still spread over its table.
std::size_t PositiveLabels::partition_of(std::uint64_t hash) {
  return static_cast<std::size_t>(hash >> (64 - kPartitionBits));
}

void PositiveLabels::Partition::add(std::uint64_t hash, std::string_view label) {
  entries.push_back(Entry{hash, chars.size(), label.size()});
  chars.append(label);
}

void PositiveLabels::add(std::string_view label) {
  const std::uint64_t h = hash(label);
  partitions_[partition_of(h)].add(h, label);
}

// The number of listed entries whose label is among the positives of the
// same partition.
std::size_t PositiveLabels::positives_in(const Partition& positives, const Partition& listed) {
  if (positives.entries.empty() || listed.entries.empty()) return 0;
  std::vector<std::size_t> table = empty_table(positives.entries.size());
  const std::size_t mask = table.size() - 1;

  // A label added more than once takes one slot, so that repeats never make
  // long probe chains.
  for (std::size_t i = 0; i < positives.entries.size(); ++i) {
    const Entry& entry = positives.entries[i];
    for (std::size_t slot = entry.hash & mask;; slot = (slot + 1) & mask) {
      if (table[slot] == 0) {
        table[slot] = i + 1;
        break;
      }
      const Entry& held = positives.entries[table[slot] - 1];
      if (held.hash == entry.hash && positives.label(held) == positives.label(entry)) break;
    }
  }

  std::size_t found = 0;
  for (const Entry& entry : listed.entries) {
    for (std::size_t slot = entry.hash & mask; table[slot] != 0; slot = (slot + 1) & mask) {
      const Entry& held = positives.entries[table[slot] - 1];
      if (held.hash == entry.hash && positives.label(held) == listed.label(entry)) {
        ++found;
        break;
      }
    }
  }
  return found;
}

Counts PositiveLabels::count(const Strings& exhibits) const {
  std::vector<Partition> listed(kPartitions);
  for (const std::string& label : exhibits) {
    const std::uint64_t h = hash(label);
    listed[partition_of(h)].add(h, label);
  }
  std::size_t positive = 0;
  for (std::size_t p = 0; p < kPartitions; ++p) positive += positives_in(partitions_[p], listed[p]);

  Counts counts;
  counts.total = static_cast<int>(exhibits.size());
  counts.positive = static_cast<int>(positive);
  return counts;
}

}  // namespace kovi
