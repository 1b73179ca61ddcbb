// The fact base: the one store of a run. Seven record kinds, each an ordered
// sequence; records are added at the front or the end of their kind and are
// looked up front to back, so of two matching records the front one is found
// first. Everything the run knows lives here: the case record, findings,
// refusals, rule marks, decision paragraphs and the line-input state.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/lists.h"
#include "facts/first_string_index.h"

namespace kovi {

// A finding: an ordered list of strings whose first element is its name.
using Finding = Strings;

// The record kinds, numbered in the order the fact file writes them.
enum class Kind : std::uint8_t {
  insmode = 1,
  lineinpstate = 2,
  lineinpflag = 3,
  fact = 4,
  logtext = 5,
  nofact = 6,
  ruleexists = 7,
};
inline constexpr std::array<Kind, 7> kAllKinds = {
    Kind::insmode, Kind::lineinpstate, Kind::lineinpflag, Kind::fact,
    Kind::logtext, Kind::nofact,       Kind::ruleexists};
constexpr std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::insmode:
      return "insmode";
    case Kind::lineinpstate:
      return "lineinpstate";
    case Kind::lineinpflag:
      return "lineinpflag";
    case Kind::fact:
      return "fact";
    case Kind::logtext:
      return "logtext";
    case Kind::nofact:
      return "nofact";
    case Kind::ruleexists:
      return "ruleexists";
  }
  return "";
}

// A record in the form the record text reader makes it: its strings as one
// run of characters and the offset in that run where each string ends (the
// offsets rise, the last is the run's size).
struct PackedRecord {
  Kind kind;
  std::string_view characters;
  std::span<const std::size_t> ends;
  std::int64_t number = 0;
};

// One record. Its strings are the finding (fact, nofact, ruleexists), the name
// and the text (logtext), the text (lineinpstate) or nothing (insmode,
// lineinpflag); lineinpstate also carries an integer, the scroll offset.
// A record is 16 bytes and one block that holds its strings packed, so that
// a large case file stays small in memory; the count of strings is kept
// beside the block, so a lookup that wants another count never reads it.
// A record made by the program owns its block. A record that a fact base
// stores from a PackedRecord has its block in the fact base's own storage
// and lives only there; every copy of a record owns its block.
class Record {
 public:
  Record(Kind kind, const Strings& strings, std::int64_t number = 0);
  Record(Kind kind, std::initializer_list<std::string_view> strings, std::int64_t number = 0);
  Record(Kind kind, const std::vector<std::string_view>& strings, std::int64_t number = 0);
  // std::invalid_argument when the ends do not rise to the characters' size.
  explicit Record(const PackedRecord& packed);
  Record(const Record& other);
  Record& operator=(const Record& other);
  // A record moved from holds no strings.
  Record(Record&& other) noexcept;
  Record& operator=(Record&& other) noexcept;
  ~Record();

  // The most strings a record holds.
  static constexpr std::size_t kMaxStrings = 0xFFFFFFFF;

  Kind kind() const { return kind_; }
  std::size_t size() const { return count_; }
  // String i, for i below size().
  std::string_view at(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : end_of(i - 1);
    return std::string_view(chars_begin() + begin, end_of(i) - begin);
  }
  // Calls f with every string in turn, front to end.
  template <typename F>
  void for_each_string(F&& f) const {
    switch (offset_width_) {
      case 1:
        return for_each_string_as<std::uint8_t>(f);
      case 2:
        return for_each_string_as<std::uint16_t>(f);
      case 4:
        return for_each_string_as<std::uint32_t>(f);
      default:
        return for_each_string_as<std::uint64_t>(f);
    }
  }
  // The characters of all strings, one string after the other.
  std::string_view characters() const {
    return std::string_view(chars_begin(), count_ == 0 ? 0 : end_of(count_ - 1));
  }
  Strings strings() const;
  std::int64_t number() const;

  // Same kind, number and strings.
  bool operator==(const Record& other) const;
  // Same strings as the finding (length and every position, exactly).
  bool same_strings(const Strings& strings) const;

 private:
  friend class FactBase;
  // Bytes of the block the record needs: its number, offsets, characters.
  static std::size_t block_size_of(std::size_t count, std::size_t chars, std::int64_t number);
  // A record of a fact base, its block in the base's storage at `block`
  // (block_size_of bytes).
  Record(const PackedRecord& packed, char* block);

  // Sets the record's fields for count strings of `chars` characters and
  // writes the number into the block; gives where the end offsets go.
  char* start_block(char* block, std::size_t count, std::size_t chars, std::int64_t number);
  bool fill(const PackedRecord& packed, char* block);
  void pack(std::size_t count, const std::string_view* items, std::int64_t number);
  std::size_t number_bytes() const { return has_number_ ? sizeof(std::int64_t) : 0; }
  const char* offsets() const { return block_ + number_bytes(); }
  const char* chars_begin() const { return offsets() + count_ * std::size_t{offset_width_}; }
  // Where string i ends, counted from the first character.
  std::size_t end_of(std::size_t i) const {
    const char* at = offsets() + i * offset_width_;
    switch (offset_width_) {
      case 1:
        return static_cast<unsigned char>(*at);
      case 2:
        return read_offset<std::uint16_t>(at);
      case 4:
        return read_offset<std::uint32_t>(at);
      default:
        return static_cast<std::size_t>(read_offset<std::uint64_t>(at));
    }
  }
  template <typename T>
  static T read_offset(const char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  template <typename T, typename F>
  void for_each_string_as(F& f) const {
    const char* const offsets = this->offsets();
    const char* const chars = offsets + count_ * sizeof(T);
    std::size_t begin = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      const auto end = static_cast<std::size_t>(read_offset<T>(offsets + i * sizeof(T)));
      f(std::string_view(chars + begin, end - begin));
      begin = end;
    }
  }
  std::size_t block_size() const;

  // The block: the number (8 bytes) when it is not 0; the end offset of
  // every string, each in offset_width_ bytes (1, 2, 4 or 8: the fewest that
  // hold the count of characters); the characters. Null when a record has
  // neither strings nor a number.
  char* block_ = nullptr;
  std::uint32_t count_ = 0;
  Kind kind_;
  std::uint8_t offset_width_ = 1;
  bool has_number_ = false;
  bool owns_block_ = false;
};

Record make_fact(const Finding& finding);
Record make_nofact(const Finding& finding);
Record make_ruleexists(const Finding& finding);
Record make_logtext(std::string_view name, std::string_view text);
Record make_lineinpstate(std::string_view text, std::int64_t offset);
Record make_insmode();
Record make_lineinpflag();

// A pattern for match_facts: fixed strings and open positions, with an exact
// or a minimum length rule.
struct Pattern {
  std::vector<std::optional<std::string>> positions;
  bool exact = true;

  bool fits(const Record& record) const;
  // The same for a record whose first string is known to be the pattern's;
  // positions from `until` on are not compared (the open ones).
  bool fits_after_first(const Record& record, std::size_t until) const;
  bool fits_after_first(const Record& record) const {
    return fits_after_first(record, positions.size());
  }
  // One past the last fixed position (0 when none is).
  std::size_t fixed_until() const;
};

class FactBase;

// A lazy enumeration of the fact records that fit a pattern, in fact-base
// order. next() gives the next fit, or nullptr when there is none; a caller
// may stop at any point. A pattern with a fixed first string walks only the
// records with that first string (FactBase's index), others every record.
class FactMatches {
 public:
  FactMatches(const std::deque<Record>& facts, Pattern pattern)
      : facts_(&facts), pattern_(std::move(pattern)) {}
  // An enumeration that finds nothing.
  static FactMatches none() { return FactMatches(nullptr, Pattern{}); }
  const Record* next();

 private:
  friend class FactBase;
  FactMatches(const std::deque<Record>* facts, Pattern pattern)
      : facts_(facts), pattern_(std::move(pattern)) {}

  const std::deque<Record>* facts_;
  Pattern pattern_;
  std::size_t index_ = 0;
  // With the index: the records of the pattern's first string, compared up
  // to the pattern's last fixed position.
  FirstStringIndex::Cursor named_;
  std::size_t fixed_until_ = 0;
  bool by_index_ = false;
};

// The fact records whose first string is one name (a record without strings
// counts as having the empty one), in fact-base order: walked by the index
// when the base keeps it, else by a scan of every fact record. The name must
// outlive the walk. next() as FactMatches; also a range for a for loop.
class FactsNamed {
 public:
  struct End {};
  class Iterator {
   public:
    const Record& operator*() const { return *record_; }
    const Record* operator->() const { return record_; }
    Iterator& operator++() {
      record_ = walk_->next();
      return *this;
    }
    bool operator!=(End /*end*/) const { return record_ != nullptr; }
    bool operator==(End /*end*/) const { return record_ == nullptr; }

   private:
    friend class FactsNamed;
    Iterator(FactsNamed* walk, const Record* record) : walk_(walk), record_(record) {}
    FactsNamed* walk_;
    const Record* record_;
  };

  const Record* next();
  Iterator begin() { return Iterator(this, next()); }
  static End end() { return End{}; }

 private:
  friend class FactBase;
  FactsNamed(const std::deque<Record>& facts, std::string_view name) : facts_(&facts), name_(name) {}

  const std::deque<Record>* facts_;
  std::string_view name_;
  std::size_t index_ = 0;
  FirstStringIndex::Cursor named_;
  bool by_index_ = false;
};

// What the records of one kind begin with: for each pair of a count of
// strings and a first string that some record has, how many records have
// it, kept as a small table of fingerprints of the pairs. A lookup of a pair
// that no record has then needs no scan of the kind. A kind whose records
// have more different pairs than the table holds is not summed up: every
// lookup in it scans.
class KindSummary {
 public:
  void add(std::size_t count, std::string_view first);
  void remove(std::size_t count, std::string_view first);
  // False only when no record has that count and first string.
  bool may_hold(std::size_t count, std::string_view first) const;
  // At least as many as the records with that count and first string (more
  // when pairs share a fingerprint); nullopt when the kind is not summed up.
  std::optional<std::size_t> records_with(std::size_t count, std::string_view first) const;
  // Adds what other sums up.
  void merge(const KindSummary& other);

 private:
  struct Slot {
    std::uint64_t fingerprint = 0;  // 0: a free slot
    std::size_t records = 0;
  };
  static constexpr std::size_t kSlots = 256;
  static constexpr std::size_t kMostPairs = kSlots * 3 / 4;

  // The slot a fingerprint is looked for first.
  static std::size_t slot_of(std::uint64_t fingerprint) {
    return static_cast<std::size_t>(fingerprint >> 56) % kSlots;
  }
  void add_records(std::uint64_t fingerprint, std::size_t records);
  // The slot of the fingerprint, kSlots when it has none.
  std::size_t find(std::uint64_t fingerprint) const;

  std::vector<Slot> slots_;  // made at the first record
  std::size_t pairs_ = 0;
  bool overflowed_ = false;
};

class FactBase;

// Leaves the base to the end of the process (FactBase::leave_to_exit) when
// it goes out of scope, on every way out of the scope.
class LeftToExit {
 public:
  explicit LeftToExit(FactBase& facts) : facts_(facts) {}
  ~LeftToExit();
  LeftToExit(const LeftToExit&) = delete;
  LeftToExit& operator=(const LeftToExit&) = delete;

 private:
  FactBase& facts_;
};

class FactBase {
 public:
  FactBase() = default;
  // A copy's records own their blocks.
  FactBase(const FactBase& other);
  FactBase& operator=(const FactBase& other);
  FactBase(FactBase&& other) noexcept = default;
  FactBase& operator=(FactBase&& other) noexcept = default;
  ~FactBase();

  void add_front(Record record);
  void add_end(Record record);
  // The record at the end of its kind, its block in the base's own storage
  // (what loading a case file does: no allocation per record).
  void add_end(const PackedRecord& packed);
  // Every record of `other`, at the end of its kind, in order.
  void append(FactBase&& other);
  // Takes out the front-most record equal to the given one; false if none.
  bool remove(const Record& record);
  void remove_kind(Kind kind);
  void clear();
  // Empties the base without giving its memory back, for the end of the
  // process, which gives all of it back at once: freeing a million records
  // one by one would only make the run end later. The sanitized build
  // (KOVI_FREE_AT_EXIT) frees them, so that its leak checker sees every
  // block that is really lost.
  void leave_to_exit();

  const std::deque<Record>& records(Kind kind) const { return kinds_[index(kind)]; }
  std::size_t size() const;
  bool empty() const { return size() == 0; }

  bool fact(const Finding& finding) const;
  bool nofact(const Finding& finding) const;
  bool ruleexists(const Finding& finding) const;
  // nofact(F), or F = [name] and fact([name, "no"]).
  bool known_false(const Finding& finding) const;
  bool has(Kind kind) const { return !records(kind).empty(); }
  // The text of the front-most logtext record of that name.
  std::optional<std::string> first_logtext(std::string_view name) const;

  FactMatches match_facts(Pattern pattern) const;
  // The fact records whose first string is `name`, in fact-base order.
  FactsNamed facts_named(std::string_view name) const;
  // How many fact records have the first string `name` (of any length),
  // from the index without a walk; nullopt when the index is not kept.
  std::optional<std::size_t> count_named(std::string_view name) const;
  // Calls visit(record) with every fact record whose first string keep(name)
  // accepts, until a visit gives false (then false). With the index keep is
  // asked once for each first string and the records come first string by
  // first string, each in fact-base order; without it keep is asked for each
  // record and they come in fact-base order.
  template <typename Keep, typename Visit>
  bool visit_facts_by_name(Keep&& keep, Visit&& visit) const;
  // At least as many as the fact records that fit an exact pattern with a
  // fixed first string (so that a list of them is made at its size at
  // once); nullopt when that is not known.
  std::optional<std::size_t> most_fits(const Pattern& pattern) const;

 private:
  static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind) - 1; }
  bool holds(Kind kind, const Finding& finding) const;

  // Blocks of the records stored from PackedRecords, of one kind: chunks
  // filled one after another, given back when the kind is emptied.
  struct Storage {
    std::vector<std::unique_ptr<char[]>> chunks;
    std::size_t used = 0;
    std::size_t capacity = 0;
    std::size_t next_chunk = 4096;  // doubles up to 1 MB
    char* take(std::size_t size);
    // Starts a chunk that holds at least size bytes.
    [[gnu::noinline]] void add_chunk(std::size_t size);
  };

  void count_in(const Record& record);

  // The storage outlives the records that point into it.
  std::array<Storage, 7> storage_;
  std::array<std::deque<Record>, 7> kinds_;
  std::array<KindSummary, 7> summaries_;
  // The fact records by first string.
  FirstStringIndex facts_index_;
};

template <typename Keep, typename Visit>
bool FactBase::visit_facts_by_name(Keep&& keep, Visit&& visit) const {
  const std::deque<Record>& facts = records(Kind::fact);
  if (facts_index_.kept()) {
    for (std::size_t g = 0; g < facts_index_.groups(); ++g) {
      if (facts_index_.group(g).records == 0 || !keep(std::string_view(facts_index_.group(g).name))) {
        continue;
      }
      FirstStringIndex::Cursor cursor(facts_index_, g);
      for (std::size_t at = 0; cursor.next(&at);) {
        if (!visit(facts[at])) return false;
      }
    }
    return true;
  }
  for (const Record& r : facts) {
    if (keep(r.size() > 0 ? r.at(0) : std::string_view()) && !visit(r)) return false;
  }
  return true;
}

}  // namespace kovi
