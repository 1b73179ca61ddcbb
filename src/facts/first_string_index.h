// Where the records of one kind stand, by their first string: for each first
// string that some record has, the places of its records in fact-base order.
// A place is a key that survives an addition at the front (the position is
// the key plus the count of front additions so far), so that neither an
// addition at the front nor one at the end moves any other record's key, and
// two indexes join by shifting one's keys as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kovi {

class FirstStringIndex {
 public:
  // The most different first strings indexed; a kind with more is given up
  // (every lookup then scans, as without an index).
  static constexpr std::size_t kMostNames = 4096;

  using Key = std::int64_t;
  // Keys rising from `base`, each base + an offset.
  struct Segment {
    Key base = 0;
    std::vector<std::uint32_t> offsets;
  };
  struct Group {
    std::string name;
    std::uint64_t hash = 0;
    std::vector<Key> fronts;        // added at the front, the latest last
    std::vector<Segment> segments;  // the rest, in order
    std::size_t records = 0;
  };

  // The records of one group in fact-base order, as positions in the kind.
  // It stays valid as the kind grows (and walks on to records added at the
  // end of the group, not to those added at its front); a removal ends it.
  class Cursor {
   public:
    Cursor() = default;
    Cursor(const FirstStringIndex& index, std::size_t group);
    // The next position; false when there is none.
    bool next(std::size_t* position) {
      // While the index is unchanged, the offsets of the segment at hand.
      if (offset_ < size_ && index_->changes_ == changes_) {
        *position = static_cast<std::size_t>(base_ + Key{offsets_[offset_++]});
        return true;
      }
      return next_after_change(position);
    }

   private:
    bool next_after_change(std::size_t* position);

    const FirstStringIndex* index_ = nullptr;
    std::size_t group_ = 0;
    std::size_t fronts_left_ = 0;
    std::size_t segment_ = 0;
    std::size_t offset_ = 0;
    // The segment's offsets and the position of its base, as of changes_.
    const std::uint32_t* offsets_ = nullptr;
    std::size_t size_ = 0;
    Key base_ = 0;
    std::uint64_t changes_ = 0;
    bool in_segments_ = false;
  };

  // False once given up.
  bool kept() const { return !given_up_; }
  std::size_t groups() const { return groups_.size(); }
  const Group& group(std::size_t i) const { return groups_[i]; }
  // The group of that first string; groups() when no record has it.
  std::size_t find(std::string_view name) const;
  // The position in the kind of a key.
  std::size_t position(Key key) const { return static_cast<std::size_t>(key + fronts_); }

  // A record added at the end, at `position` (the kind's size before).
  void add_end(std::string_view name, std::size_t position);
  void add_front(std::string_view name);
  // Every record of `other` joined after the `size` records of this kind.
  void append(FirstStringIndex&& other, std::size_t size);
  // The record at `position` taken out.
  void remove(std::string_view name, std::size_t position);
  // No record, and indexed again.
  void clear();

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t group = 0;  // group + 1, 0 for a free slot
  };
  // The most slots a lookup looks at: past it the names are given up, so
  // that first strings made to share a hash cannot make loading slow.
  static constexpr std::size_t kLongestProbe = 32;

  static std::uint64_t hash_of(std::string_view name);
  // The group of the name, made when it has none; kNone once given up.
  std::size_t group_of(std::string_view name, std::uint64_t hash);
  // The slot of the name or the free slot where it goes; slots_.size()
  // when the probe is too long.
  std::size_t slot_of(std::string_view name, std::uint64_t hash) const;
  void rehash(std::size_t slots);
  void give_up();
  static void add_key(Group& group, Key key);
  // Every key above `removed` one lower.
  void close_gap(Key removed);

  std::vector<Group> groups_;
  std::vector<Slot> slots_;
  Key fronts_ = 0;            // additions at the front
  std::uint64_t changes_ = 0;  // changes so far, for the cursors
  bool given_up_ = false;
};

}  // namespace kovi
