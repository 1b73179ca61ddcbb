// The fact base: the one store of a run. Seven record kinds, each an ordered
// sequence; records are added at the front or the end of their kind and are
// looked up front to back, so of two matching records the front one is found
// first. Everything the run knows lives here: the case record, findings,
// refusals, rule marks, decision paragraphs and the line-input state.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/lists.h"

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
std::string_view kind_name(Kind kind);

// One record. Its strings are the finding (fact, nofact, ruleexists), the name
// and the text (logtext), the text (lineinpstate) or nothing (insmode,
// lineinpflag); lineinpstate also carries an integer, the scroll offset.
// A record is 16 bytes and one block on the heap that holds its strings
// packed, so that a large case file stays small in memory: the count of
// strings is kept beside the block, so that a lookup that wants another
// count never reads the block.
class Record {
 public:
  Record(Kind kind, const Strings& strings, std::int64_t number = 0);
  Record(Kind kind, std::initializer_list<std::string_view> strings, std::int64_t number = 0);
  Record(Kind kind, const std::vector<std::string_view>& strings, std::int64_t number = 0);
  Record(const Record& other);
  Record& operator=(const Record& other);
  // A record moved from holds no strings.
  Record(Record&& other) noexcept;
  Record& operator=(Record&& other) noexcept;
  ~Record() = default;

  // The most strings a record holds.
  static constexpr std::size_t kMaxStrings = 0xFFFFFFFF;

  Kind kind() const { return kind_; }
  std::size_t size() const { return count_; }
  // String i, for i below size().
  std::string_view at(std::size_t i) const;
  Strings strings() const;
  std::int64_t number() const;

  // Same kind, number and strings.
  bool operator==(const Record& other) const;
  // Same strings as the finding (length and every position, exactly).
  bool same_strings(const Strings& strings) const;

 private:
  void pack(std::size_t count, const std::string_view* items, std::int64_t number);
  std::size_t number_bytes() const { return has_number_ ? sizeof(std::int64_t) : 0; }
  // Where string i ends, counted from the first character.
  std::size_t end_of(std::size_t i) const;
  const char* characters() const;
  std::size_t block_size() const;

  // The block: the number (8 bytes) when it is not 0; the end offset of
  // every string, each in offset_width_ bytes (1, 2, 4 or 8: the fewest that
  // hold the count of characters); the characters. Null when a record has
  // neither strings nor a number.
  std::unique_ptr<char[]> block_;
  std::uint32_t count_ = 0;
  Kind kind_;
  std::uint8_t offset_width_ = 1;
  bool has_number_ = false;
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
};

class FactBase;

// A lazy enumeration of the fact records that fit a pattern, in fact-base
// order. next() gives the next fit, or nullptr when there is none; a caller
// may stop at any point.
class FactMatches {
 public:
  FactMatches(const std::deque<Record>& facts, Pattern pattern)
      : facts_(&facts), pattern_(std::move(pattern)) {}
  const Record* next();

 private:
  const std::deque<Record>* facts_;
  Pattern pattern_;
  std::size_t index_ = 0;
};

class FactBase {
 public:
  void add_front(Record record);
  void add_end(Record record);
  // Takes out the front-most record equal to the given one; false if none.
  bool remove(const Record& record);
  void remove_kind(Kind kind);
  void clear();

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

  FactMatches match_facts(Pattern pattern) const {
    return FactMatches(records(Kind::fact), std::move(pattern));
  }

 private:
  static std::size_t index(Kind kind) { return static_cast<std::size_t>(kind) - 1; }
  bool holds(Kind kind, const Finding& finding) const;

  std::array<std::deque<Record>, 7> kinds_;
};

}  // namespace kovi
