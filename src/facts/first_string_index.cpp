/*
 * Maps each distinct name to a group holding, in order, the positions of the records that have it,
 * and lets a cursor walk one group while the index changes. Names are found through an
 * open-addressed hash table whose slots point into the group list. Positions are kept as keys,
 * position minus the count of front insertions, so that adding at the front renumbers nothing
 * already stored. When probing runs too long, names grow too many or a removal finds no matching
 * key, the index drops its data and stays given up until it is cleared.
 */
#include "facts/first_string_index.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace kovi {

namespace {

// Below this many keys a joined segment is copied into the group's last one
// rather than kept apart, so that joining many small bases does not leave a
// walk with many segments.
constexpr std::size_t kSmallSegment = 64;

// What group_of answers once the index has given up; find answers groups() for an unknown name
// instead.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

// A hash match is only a hint, so each lookup compares the name as well.
std::uint64_t FirstStringIndex::hash_of(std::string_view name) {
  // The size and the first and last eight characters, mixed: names that
  // differ only in the middle share a hash, and a long probe gives them up.
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  if (name.size() >= 8) {
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + name.size() - 8, 8);
  } else {
    // At most seven bytes are packed here and tail stays 0: "ab" gives head 0x6162.
    for (const char c : name) head = (head << 8) | static_cast<unsigned char>(c);
  }
  std::uint64_t h = head * 0x9E3779B97F4A7C15ULL ^ tail * 0xC2B2AE3D27D4EB4FULL ^
                    std::uint64_t{name.size()} * 0x165667B19E3779F9ULL;
  // Slots are picked by the low bits, so the high bits are folded down into them.
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 32);
}

// Returns the slot that holds the name or the free one where it would go, or slots_.size() when
// kLongestProbe slots in a row hold other names. The mask needs a table size that is a power of
// two, and the table must not be empty.
std::size_t FirstStringIndex::slot_of(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  for (std::size_t probe = 0; probe < kLongestProbe; ++probe, i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.group == 0) return i;
    if (slot.hash == hash && groups_[slot.group - 1].name == name) return i;
  }
  return slots_.size();
}

// May give up, leaving the table and the groups empty, so callers check given_up_ before using a
// group number again.
void FirstStringIndex::rehash(std::size_t slots) {
  slots_.assign(slots, Slot{});
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const std::size_t at = slot_of(groups_[g].name, groups_[g].hash);
    if (at == slots_.size()) {
      give_up();
      return;
    }
    // Stored one higher than the group's index, since 0 marks a free slot.
    slots_[at] = Slot{groups_[g].hash, static_cast<std::uint32_t>(g + 1)};
  }
}

void FirstStringIndex::give_up() {
  given_up_ = true;
  // Swapping with an empty vector releases the memory, which clearing would keep.
  std::vector<Group>().swap(groups_);
  std::vector<Slot>().swap(slots_);
}

std::size_t FirstStringIndex::find(std::string_view name) const {
  if (slots_.empty()) return groups();
  const std::size_t at = slot_of(name, hash_of(name));
  if (at == slots_.size() || slots_[at].group == 0) return groups();
  return slots_[at].group - 1;
}

// Finds the name's group or makes a new one.
std::size_t FirstStringIndex::group_of(std::string_view name, std::uint64_t hash) {
  if (given_up_) return kNone;
  if (slots_.empty()) rehash(64);
  const std::size_t at = slot_of(name, hash);
  if (at < slots_.size() && slots_[at].group != 0) return slots_[at].group - 1;
  if (at == slots_.size() || groups_.size() == kMostNames) {
    give_up();
    return kNone;
  }
  groups_.push_back(Group{std::string(name), hash, {}, {}, 0});
  slots_[at] = Slot{hash, static_cast<std::uint32_t>(groups_.size())};
  // Keeps the table at most half full: the 33rd name turns 64 slots into 128.
  if (groups_.size() * 2 > slots_.size()) rehash(slots_.size() * 2);
  return given_up_ ? kNone : groups_.size() - 1;
}

// Keys must come in rising order within a group. A new segment starts when the distance from the
// last base no longer fits 32 bits.
void FirstStringIndex::add_key(Group& group, Key key) {
  ++group.records;
  if (!group.segments.empty()) {
    Segment& last = group.segments.back();
    const Key offset = key - last.base;  // keys rise: never negative
    if (offset <= Key{std::numeric_limits<std::uint32_t>::max()}) {
      last.offsets.push_back(static_cast<std::uint32_t>(offset));
      return;
    }
  }
  group.segments.push_back(Segment{key, {0}});
}

void FirstStringIndex::add_end(std::string_view name, std::size_t position) {
  ++changes_;
  if (given_up_) return;
  const Key key = static_cast<Key>(position) - fronts_;
  const std::uint64_t hash = hash_of(name);
  // Most records are of a name met before, in the slot where its hash
  // points: the group and its last segment are at hand.
  if (!slots_.empty()) {
    // Only the first slot is tried; a collision, a new name or a group with no segment yet takes
    // the longer way below.
    const Slot& slot = slots_[static_cast<std::size_t>(hash) & (slots_.size() - 1)];
    if (slot.hash == hash && slot.group != 0) {
      Group& group = groups_[slot.group - 1];
      if (group.name == name && !group.segments.empty()) {
        Segment& last = group.segments.back();
        const Key offset = key - last.base;
        if (offset <= Key{std::numeric_limits<std::uint32_t>::max()}) {
          ++group.records;
          last.offsets.push_back(static_cast<std::uint32_t>(offset));
          return;
        }
      }
    }
  }
  const std::size_t g = group_of(name, hash);
  if (g == kNone) return;
  add_key(groups_[g], key);
}

void FirstStringIndex::add_front(std::string_view name) {
  ++changes_;
  ++fronts_;
  const std::size_t g = group_of(name, hash_of(name));
  if (g == kNone) return;
  // The new record has position 0, and -fronts_ + fronts_ gives just that. Later fronts have lower
  // keys, so this list falls from first to last.
  groups_[g].fronts.push_back(-fronts_);
  ++groups_[g].records;
}

void FirstStringIndex::append(FirstStringIndex&& other, std::size_t size) {
  ++changes_;
  if (given_up_) return;
  if (other.given_up_) {
    give_up();
    return;
  }
  // A record of other at key k stands at size + k + other.fronts_ here.
  const Key shift = static_cast<Key>(size) + other.fronts_ - fronts_;
  for (Group& joined : other.groups_) {
    const std::size_t g = group_of(joined.name, joined.hash);
    if (g == kNone) return;
    Group& group = groups_[g];
    // Walked backwards to get rising keys; they go into segments because these records now stand
    // after the ones already here.
    for (auto key = joined.fronts.rbegin(); key != joined.fronts.rend(); ++key) {
      add_key(group, *key + shift);
    }
    for (Segment& segment : joined.segments) {
      if (segment.offsets.size() < kSmallSegment && !group.segments.empty()) {
        for (const std::uint32_t offset : segment.offsets) {
          add_key(group, segment.base + shift + Key{offset});
        }
        continue;
      }
      group.records += segment.offsets.size();
      // Moving the base moves every key of the segment, so its offsets are taken over untouched.
      segment.base += shift;
      group.segments.push_back(std::move(segment));
    }
  }
  other.clear();
}

// Takes out the key, then closes the gap it leaves in every group. The name keeps its group even
// when no record is left in it.
void FirstStringIndex::remove(std::string_view name, std::size_t position) {
  ++changes_;
  if (given_up_) return;
  const std::size_t g = find(name);
  const Key key = static_cast<Key>(position) - fronts_;
  if (g == groups()) {
    give_up();  // not where it should be: no index rather than a wrong one
    return;
  }
  Group& group = groups_[g];
  const auto front = std::find(group.fronts.begin(), group.fronts.end(), key);
  if (front != group.fronts.end()) {
    group.fronts.erase(front);
  } else {
    // The last segment that begins at or before the key.
    auto segment = std::upper_bound(group.segments.begin(), group.segments.end(), key,
                                    [](Key k, const Segment& s) { return k < s.base; });
    if (segment == group.segments.begin()) {
      give_up();
      return;
    }
    --segment;
    const auto offset = static_cast<std::uint32_t>(key - segment->base);
    const auto at = std::lower_bound(segment->offsets.begin(), segment->offsets.end(), offset);
    if (at == segment->offsets.end() || *at != offset) {
      give_up();
      return;
    }
    segment->offsets.erase(at);
    if (segment->offsets.empty()) group.segments.erase(segment);
  }
  --group.records;
  close_gap(key);
}

// Every later record moves down one position, whatever its name, while fronts_ stays as it is.
// With base 5 and offsets 0, 2, 3, removing key 5 leaves 2, 3, which become 1, 2.
void FirstStringIndex::close_gap(Key removed) {
  for (Group& group : groups_) {
    for (Key& key : group.fronts) {
      if (key > removed) --key;
    }
    for (Segment& segment : group.segments) {
      if (segment.base > removed) {
        --segment.base;
        continue;
      }
      // Offsets above removed - base are at least 1.
      const auto above = static_cast<std::uint64_t>(removed - segment.base);
      for (std::uint32_t& offset : segment.offsets) {
        if (offset > above) --offset;
      }
    }
  }
}

void FirstStringIndex::clear() {
  const std::uint64_t changes = changes_;
  *this = FirstStringIndex();
  // The count goes on rather than restarting, so a cursor cannot take the emptied index for the
  // state it remembered.
  changes_ = changes + 1;
}

// The group must exist in the index.
FirstStringIndex::Cursor::Cursor(const FirstStringIndex& index, std::size_t group)
    : index_(&index), group_(group), fronts_left_(index.groups_[group].fronts.size()) {}

// Finds the next position from the index itself and renews the cursor's copies of the segment's
// offsets, size and base, which a change may have made stale.
bool FirstStringIndex::Cursor::next_after_change(std::size_t* position) {
  // A return without a segment leaves no old offsets to read.
  size_ = 0;
  if (index_ == nullptr || group_ >= index_->groups_.size()) return false;
  const Group& group = index_->groups_[group_];
  if (!in_segments_ && fronts_left_ > 0) {
    // From the back, as the front added last stands first.
    --fronts_left_;
    *position = index_->position(group.fronts[fronts_left_]);
    return true;
  }
  // From here on, records added at the front are no longer visited.
  in_segments_ = true;
  // The cursor stays on the last segment, so that keys added to it later
  // are met.
  while (segment_ < group.segments.size()) {
    const Segment& segment = group.segments[segment_];
    if (offset_ < segment.offsets.size()) {
      offsets_ = segment.offsets.data();
      size_ = segment.offsets.size();
      base_ = segment.base + index_->fronts_;
      changes_ = index_->changes_;
      *position = static_cast<std::size_t>(base_ + Key{offsets_[offset_++]});
      return true;
    }
    if (segment_ + 1 == group.segments.size()) return false;
    ++segment_;
    offset_ = 0;
  }
  return false;
}

}  // namespace kovi
