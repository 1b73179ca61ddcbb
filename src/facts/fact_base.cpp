/*
 * Packs strings and an optional number into compact records and keeps them by kind in a store that
 * is searched front to back. A record is built into one block, either its own or one cut from the
 * store's chunks, which must then outlive it. The store pairs the deque of each kind with a
 * summary of string counts and first strings, and the facts also with an index of positions by
 * first string; adding, removing and appending must keep these in step. Lookups ask the summary
 * first, since its no is final, then walk the facts by index when it is kept, and otherwise scan
 * the deque.
 */
#include "facts/fact_base.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kovi {

namespace {

// The fewest bytes (1, 2, 4 or 8) that hold every offset up to chars.
std::uint8_t offset_width(std::size_t chars) {
  // The bounds are inclusive because the last end offset equals chars itself: 255 characters still
  // take one byte for each offset, 256 take two.
  if (chars <= 0xFF) return 1;
  if (chars <= 0xFFFF) return 2;
  if (chars <= 0xFFFFFFFF) return 4;
  return 8;
}

// Writes the end offsets, each as a T; false (with the offsets written) when
// they do not rise.
template <typename T>
bool write_offsets_as(char* offsets, std::span<const std::size_t> ends) {
  std::size_t previous = 0;
  bool rising = true;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    rising &= ends[i] >= previous;
    previous = ends[i];
    // The cast may cut an end larger than the character count. The callers that take ends from
    // outside also check that the last end is that count, so a larger one before it cannot rise:
    // ends 7, 5 for five characters give false at the second.
    const auto value = static_cast<T>(ends[i]);
    std::memcpy(offsets + i * sizeof value, &value, sizeof value);
  }
  return rising;
}

// Writes the end offsets in `width` bytes each; false when they do not rise.
bool write_offsets(char* offsets, std::uint8_t width, std::span<const std::size_t> ends) {
  switch (width) {
    case 1:
      return write_offsets_as<std::uint8_t>(offsets, ends);
    case 2:
      return write_offsets_as<std::uint16_t>(offsets, ends);
    case 4:
      return write_offsets_as<std::uint32_t>(offsets, ends);
    default:
      return write_offsets_as<std::uint64_t>(offsets, ends);
  }
}

void check_ends(bool valid) {
  if (!valid) {
    throw std::invalid_argument("string ends that do not rise to the size of the characters");
  }
}

bool last_end_fits(const PackedRecord& packed) {
  // Without strings there may be no characters either, so an empty list of ends fits only an empty
  // run.
  return (packed.ends.empty() ? 0 : packed.ends.back()) == packed.characters.size();
}

}  // namespace

// With 8-byte pointers the sum is 8 for the block, 4 for the count and 1 each for kind, offset
// width and the two flags; another field would make every stored record larger.
static_assert(sizeof(Record) == 16, "a record is a pointer and its count, kind and widths");

std::size_t Record::block_size_of(std::size_t count, std::size_t chars, std::int64_t number) {
  // start_block narrows the count to 32 bits, so this check has to come first on each path that
  // builds a record.
  if (count > kMaxStrings) throw std::length_error("a record holds at most 4294967295 strings");
  // The strings "name" and "no" without a number take 2 offsets of one byte and 6 characters, 8
  // bytes in all; a number other than 0 adds 8. One empty string still takes its offset byte, so
  // size 0 means neither strings nor a number.
  return (number != 0 ? sizeof number : 0) + count * offset_width(chars) + chars;
}

char* Record::start_block(char* block, std::size_t count, std::size_t chars, std::int64_t number) {
  block_ = block;
  count_ = static_cast<std::uint32_t>(count);
  offset_width_ = offset_width(chars);
  has_number_ = number != 0;
  // The number is copied bytewise, as are the offsets after it, because a block cut from a chunk
  // may start at any alignment.
  if (has_number_) {
    std::memcpy(block, &number, sizeof number);
    block += sizeof number;
  }
  return block;
}

// Takes its characters and ends as they are; false when the ends do not rise.
bool Record::fill(const PackedRecord& packed, char* block) {
  const std::size_t count = packed.ends.size();
  const std::size_t chars = packed.characters.size();
  char* offsets = start_block(block, count, chars, packed.number);
  // The width read here was set by start_block just before. The guard keeps a null data pointer of
  // an empty run, or a null block, away from memcpy.
  if (chars > 0) std::memcpy(offsets + count * offset_width_, packed.characters.data(), chars);
  return write_offsets(offsets, offset_width_, packed.ends);
}

// Sizes the block in a first pass over the items and fills it in a second. The items "ab", "" and
// "c" give the ends 2, 2, 3 and the characters "abc", 6 bytes in all; an empty string shows as an
// end equal to the one before.
void Record::pack(std::size_t count, const std::string_view* items, std::int64_t number) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count; ++i) chars += items[i].size();
  const std::size_t size = block_size_of(count, chars, number);
  char* block = size > 0 ? new char[size] : nullptr;
  owns_block_ = block != nullptr;
  char* offsets = start_block(block, count, chars, number);
  char* text = offsets + count * offset_width_;
  std::vector<std::size_t> ends(count);
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[i].empty()) std::memcpy(text + end, items[i].data(), items[i].size());
    end += items[i].size();
    ends[i] = end;
  }
  write_offsets(offsets, offset_width_, ends);  // they rise: sums of sizes
}

Record::Record(Kind kind, const Strings& strings, std::int64_t number) : kind_(kind) {
  std::vector<std::string_view> views(strings.begin(), strings.end());
  pack(views.size(), views.data(), number);
}

Record::Record(Kind kind, std::initializer_list<std::string_view> strings, std::int64_t number)
    : kind_(kind) {
  pack(strings.size(), strings.begin(), number);
}

Record::Record(Kind kind, const std::vector<std::string_view>& strings, std::int64_t number)
    : kind_(kind) {
  pack(strings.size(), strings.data(), number);
}

Record::Record(const PackedRecord& packed) : kind_(packed.kind) {
  check_ends(last_end_fits(packed));
  const std::size_t size =
      block_size_of(packed.ends.size(), packed.characters.size(), packed.number);
  auto block = size > 0 ? std::make_unique_for_overwrite<char[]>(size) : nullptr;
  // The unique_ptr holds the block until the ends are accepted: when this throws, the record's
  // destructor does not run, so the block could not be freed there.
  check_ends(fill(packed, block.get()));
  owns_block_ = block != nullptr;
  block.release();  // now block_
}

Record::Record(const PackedRecord& packed, char* block) : kind_(packed.kind) {
  // The ownership flag stays false, so the destructor leaves the block to the storage it was cut
  // from.
  check_ends(fill(packed, block));
}

Record::Record(const Record& other)
    : count_(other.count_),
      kind_(other.kind_),
      offset_width_(other.offset_width_),
      has_number_(other.has_number_) {
  // Copies the whole block, offsets and all, into one the copy owns, even when the source only
  // points into a fact base's storage. A size of 0 leaves the block null.
  if (const std::size_t size = other.block_size()) {
    block_ = new char[size];
    owns_block_ = true;
    std::memcpy(block_, other.block_, size);
  }
}

Record& Record::operator=(const Record& other) {
  // The copy is made before anything here is released, so a failed allocation leaves this record
  // as it was.
  if (this != &other) *this = Record(other);
  return *this;
}

Record::Record(Record&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)),
      count_(std::exchange(other.count_, 0)),
      kind_(other.kind_),
      offset_width_(std::exchange(other.offset_width_, 1)),
      has_number_(std::exchange(other.has_number_, false)),
      owns_block_(std::exchange(other.owns_block_, false)) {}

Record& Record::operator=(Record&& other) noexcept {
  if (this != &other) {
    // Only an owned block is freed here; a borrowed one stays in its storage.
    if (owns_block_) delete[] block_;
    block_ = std::exchange(other.block_, nullptr);
    count_ = std::exchange(other.count_, 0);
    kind_ = other.kind_;
    offset_width_ = std::exchange(other.offset_width_, 1);
    has_number_ = std::exchange(other.has_number_, false);
    owns_block_ = std::exchange(other.owns_block_, false);
  }
  return *this;
}

Record::~Record() {
  if (owns_block_) delete[] block_;
}

std::size_t Record::block_size() const {
  if (block_ == nullptr) return 0;
  // The size is worked out from the last end offset, which equals the count of characters, so no
  // field is spent on it. The width is widened to size_t so that the product is not cut to 32
  // bits.
  return number_bytes() + count_ * std::size_t{offset_width_} + (count_ ? end_of(count_ - 1) : 0);
}

std::int64_t Record::number() const {
  std::int64_t value = 0;
  // A number of 0 is never stored; the cleared flag stands for it.
  if (has_number_) std::memcpy(&value, block_, sizeof value);
  return value;
}

Strings Record::strings() const {
  Strings out;
  out.reserve(count_);
  for_each_string([&](std::string_view s) { out.emplace_back(s); });
  return out;
}

bool Record::operator==(const Record& other) const {
  // Equal strings give equal blocks: the offset width follows from them.
  if (kind_ != other.kind_ || count_ != other.count_ || has_number_ != other.has_number_) {
    return false;
  }
  const std::size_t size = block_size();
  // With equal counts and number flags the size grows with the characters, so equal sizes also
  // mean equal offset widths and one memcmp covers number, ends and characters. "ab", "c" and "a",
  // "bc" have the same characters but differ in the ends 2, 3 and 1, 3.
  return size == other.block_size() && (size == 0 || std::memcmp(block_, other.block_, size) == 0);
}

bool Record::same_strings(const Strings& strings) const {
  if (strings.size() != count_) return false;
  std::size_t i = 0;
  bool same = true;
  // The walk cannot stop early, but after the first difference the short circuit skips the
  // remaining comparisons and i stays put. The equal counts checked above keep i in range.
  for_each_string([&](std::string_view s) { same = same && s == strings[i++]; });
  return same;
}

Record make_fact(const Finding& finding) {
  return Record(Kind::fact, finding);
}
Record make_nofact(const Finding& finding) {
  return Record(Kind::nofact, finding);
}
Record make_ruleexists(const Finding& finding) {
  return Record(Kind::ruleexists, finding);
}
Record make_logtext(std::string_view name, std::string_view text) {
  return Record(Kind::logtext, {name, text});
}
Record make_lineinpstate(std::string_view text, std::int64_t offset) {
  // An offset of 0 takes no space in the block and reads back as 0.
  return Record(Kind::lineinpstate, {text}, offset);
}
Record make_insmode() {
  return Record(Kind::insmode, std::initializer_list<std::string_view>{});
}
Record make_lineinpflag() {
  return Record(Kind::lineinpflag, std::initializer_list<std::string_view>{});
}

namespace {

// Up to eight characters of text from `from` on, as one number.
std::uint64_t eight_characters(std::string_view text, std::size_t from) {
  std::uint64_t word = 0;
  // Needs from to be at most the text's size, or the unsigned difference wraps. Shorter text is
  // shifted in byte by byte so that nothing past its end is read: "no" gives 0x6E6F.
  if (text.size() - from >= 8) {
    std::memcpy(&word, text.data() + from, 8);
  } else {
    for (std::size_t i = from; i < text.size(); ++i) {
      word = (word << 8) | static_cast<unsigned char>(text[i]);
    }
  }
  return word;
}

// A fingerprint of a count of strings and a first string: the count, the
// size and the first and last eight characters, mixed. Never 0.
std::uint64_t fingerprint(std::size_t count, std::string_view first) {
  const std::uint64_t head = eight_characters(first, 0);
  // For 9 to 15 characters head and tail overlap; from 17 on the middle is not seen at all. Long
  // strings that differ only there share a fingerprint, which can make a summary count too many
  // records but never miss one.
  const std::uint64_t tail = first.size() > 8 ? eight_characters(first, first.size() - 8) : 0;
  // The size sits above the low 32 bits and the count within them for any count a record can have:
  // a first string of 4 characters in a record of 2 strings gives 0x400000002.
  const std::uint64_t sizes = (std::uint64_t{first.size()} << 32) ^ count;
  const std::uint64_t h =
      head * 0x9E3779B97F4A7C15ULL + tail * 0xC2B2AE3D27D4EB4FULL + sizes * 0x165667B19E3779F9ULL;
  return (h ^ (h >> 29)) | 1;
}

std::string_view first_string(const Record& record) {
  // A record without strings is filed under the empty name, together with records whose first
  // string is empty. The summary still tells them apart by count, 0 against 1 or more; users of
  // the index must compare the count themselves.
  return record.size() > 0 ? record.at(0) : std::string_view();
}

}  // namespace

void KindSummary::add_records(std::uint64_t fp, std::size_t records) {
  if (overflowed_) return;
  if (slots_.empty()) slots_.resize(kSlots);
  // Probes from the fingerprint's own slot onward, wrapping from 255 to 0. The loop ends because
  // at most 192 of the 256 slots are ever taken, so a free one is always met.
  for (std::size_t i = slot_of(fp);; i = (i + 1) % kSlots) {
    Slot& slot = slots_[i];
    if (slot.fingerprint == fp) {
      slot.records += records;
      return;
    }
    if (slot.fingerprint == 0) {
      // Only a new pair can overflow the table; a full one goes on counting the pairs it has.
      // Nothing in this class lifts the overflow again, only replacing the whole summary does.
      if (pairs_ == kMostPairs) {
        // Too many different pairs to sum up.
        overflowed_ = true;
        std::vector<Slot>().swap(slots_);
        return;
      }
      slot = Slot{fp, records};
      ++pairs_;
      return;
    }
  }
}

std::size_t KindSummary::find(std::uint64_t fp) const {
  if (slots_.empty()) return kSlots;
  for (std::size_t i = slot_of(fp);; i = (i + 1) % kSlots) {
    if (slots_[i].fingerprint == fp) return i;
    // A free slot ends the search, which holds only as long as taken slots are never freed one by
    // one.
    if (slots_[i].fingerprint == 0) return kSlots;
  }
}

void KindSummary::add(std::size_t count, std::string_view first) {
  add_records(fingerprint(count, first), 1);
}

void KindSummary::remove(std::size_t count, std::string_view first) {
  if (overflowed_) return;
  // A pair that goes to no records keeps its slot, with none.
  const std::size_t at = find(fingerprint(count, first));
  // If two fingerprints both start at slot 10, the second sits in 11; freeing slot 10 would end
  // the search for the second too early and make may_hold deny records that exist.
  if (at < kSlots && slots_[at].records > 0) --slots_[at].records;
}

bool KindSummary::may_hold(std::size_t count, std::string_view first) const {
  // An overflowed summary knows nothing, so the answer must send the caller on to search the
  // records.
  if (overflowed_) return true;
  const std::size_t at = find(fingerprint(count, first));
  return at < kSlots && slots_[at].records > 0;
}

std::optional<std::size_t> KindSummary::records_with(std::size_t count,
                                                     std::string_view first) const {
  if (overflowed_) return std::nullopt;
  const std::size_t at = find(fingerprint(count, first));
  return at < kSlots ? slots_[at].records : 0;
}

void KindSummary::merge(const KindSummary& other) {
  if (other.overflowed_) {
    // The other's pairs are gone, so the union cannot be summed up either, whatever is counted
    // here.
    overflowed_ = true;
    std::vector<Slot>().swap(slots_);
    return;
  }
  for (const Slot& slot : other.slots_) {
    // add_records counts new pairs against the limit, so a merge of two summaries that each fit
    // may still overflow; the slots after that are then ignored.
    if (slot.fingerprint != 0) add_records(slot.fingerprint, slot.records);
  }
}

bool Pattern::fits(const Record& record) const {
  const std::size_t n = record.size();
  // This test also bounds the loop below: each position compared exists in the record. Two
  // positions fit only records of two strings when exact, and those of two or more otherwise.
  if (exact ? n != positions.size() : n < positions.size()) return false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] && record.at(i) != *positions[i]) return false;
  }
  return true;
}

// Searches from the back: "a", open, "b", open gives 3, so a walk need not compare the open tail.
std::size_t Pattern::fixed_until() const {
  for (std::size_t i = positions.size(); i > 0; --i) {
    if (positions[i - 1]) return i;
  }
  return 0;
}

bool Pattern::fits_after_first(const Record& record, std::size_t until) const {
  const std::size_t n = record.size();
  if (exact ? n != positions.size() : n < positions.size()) return false;
  // Starts at 1 because the caller vouches for the first string; until must not exceed the number
  // of positions.
  for (std::size_t i = 1; i < until; ++i) {
    if (positions[i] && record.at(i) != *positions[i]) return false;
  }
  return true;
}

std::optional<std::size_t> FactBase::most_fits(const Pattern& pattern) const {
  // The summary counts by exact number of strings, so a pattern of minimum length or with an open
  // first position has no single entry to read.
  if (!pattern.exact || pattern.positions.empty() || !pattern.positions[0]) return std::nullopt;
  const std::string_view first = *pattern.positions[0];
  if (const std::optional<std::size_t> most =
          summaries_[index(Kind::fact)].records_with(pattern.positions.size(), first)) {
    return most;
  }
  if (!facts_index_.kept()) return std::nullopt;
  const std::size_t group = facts_index_.find(first);
  // The group counts records of every length under the name, so this is only an upper bound: 3
  // records of two strings and 2 of three give 5 for a pattern of two.
  return group == facts_index_.groups() ? 0 : facts_index_.group(group).records;
}

const Record* FactMatches::next() {
  if (facts_ == nullptr) return nullptr;
  if (by_index_) {
    const std::size_t n = pattern_.positions.size();
    const bool exact = pattern_.exact;
    for (std::size_t at = 0; named_.next(&at);) {
      const Record& record = (*facts_)[at];
      // The index goes by first string alone, so the length is checked here. It also drops records
      // without strings, which share the empty name but have no first string to match.
      if (exact ? record.size() != n : record.size() < n) continue;
      if (fixed_until_ <= 1 || pattern_.fits_after_first(record, fixed_until_)) return &record;
    }
    return nullptr;
  }
  // The count beside each record turns most records away at once. The
  // records may grow between calls, not during one: a call walks them from
  // where the last one stopped.
  const std::size_t n = pattern_.positions.size();
  const auto end = facts_->end();
  // The iterator is made anew from the position at each call, since adding to a deque invalidates
  // iterators. The position advances before the test, so the next call starts after the record
  // just returned.
  for (auto it = facts_->begin() + static_cast<std::ptrdiff_t>(index_); it != end; ++it) {
    ++index_;
    const Record& record = *it;
    const bool count_fits = pattern_.exact ? record.size() == n : record.size() >= n;
    if (count_fits && pattern_.fits(record)) return &record;
  }
  return nullptr;
}

const Record* FactsNamed::next() {
  if (by_index_) {
    std::size_t at = 0;
    return named_.next(&at) ? &(*facts_)[at] : nullptr;
  }
  const auto end = facts_->end();
  for (auto it = facts_->begin() + static_cast<std::ptrdiff_t>(index_); it != end; ++it) {
    ++index_;
    if (first_string(*it) == name_) return &*it;
  }
  return nullptr;
}

FactBase::FactBase(const FactBase& other)
    : kinds_(other.kinds_), summaries_(other.summaries_), facts_index_(other.facts_index_) {}

FactBase& FactBase::operator=(const FactBase& other) {
  if (this != &other) *this = FactBase(other);
  return *this;
}

FactBase::~FactBase() = default;

char* FactBase::Storage::take(std::size_t size) {
  // A new storage has capacity and used both 0, so the first block starts a chunk. Callers pass no
  // size of 0; such records get a null block instead.
  if (size > capacity - used) [[unlikely]] {
    add_chunk(size);
  }
  char* block = chunks.back().get() + used;
  used += size;
  return block;
}

void FactBase::Storage::add_chunk(std::size_t size) {
  // A block larger than the chunks to come gets a chunk of its own.
  const std::size_t chunk = std::max(size, next_chunk);
  chunks.push_back(std::make_unique_for_overwrite<char[]>(chunk));
  used = 0;
  capacity = chunk;
  next_chunk = std::min<std::size_t>(2 * next_chunk, 1 << 20);
}

void FactBase::add_end(const PackedRecord& packed) {
  check_ends(last_end_fits(packed));
  const std::size_t size =
      Record::block_size_of(packed.ends.size(), packed.characters.size(), packed.number);
  const std::size_t kind = index(packed.kind);
  // Bad ends throw while the record is being built, before the list, the summary or the index has
  // changed.
  kinds_[kind].push_back(Record(packed, size > 0 ? storage_[kind].take(size) : nullptr));
  const std::string_view first =
      packed.ends.empty() ? std::string_view() : packed.characters.substr(0, packed.ends[0]);
  summaries_[kind].add(packed.ends.size(), first);
  // The record is already in the list, so its position is one less than the size.
  if (packed.kind == Kind::fact) facts_index_.add_end(first, kinds_[kind].size() - 1);
}

void FactBase::count_in(const Record& record) {
  summaries_[index(record.kind())].add(record.size(), first_string(record));
}

void FactBase::append(FactBase&& other) {
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    const bool facts = i == index(Kind::fact);
    // With nothing stored here the whole kind is swapped over, without touching a single record,
    // and other receives the empty state.
    if (kinds_[i].empty() && storage_[i].chunks.empty()) {
      kinds_[i].swap(other.kinds_[i]);
      std::swap(storage_[i], other.storage_[i]);
      std::swap(summaries_[i], other.summaries_[i]);
      if (facts) std::swap(facts_index_, other.facts_index_);
      continue;
    }
    // Each group of other's index joins this one's as a whole, its keys
    // shifted past the records here.
    if (facts) facts_index_.append(std::move(other.facts_index_), kinds_[i].size());
    summaries_[i].merge(other.summaries_[i]);
    other.summaries_[i] = KindSummary{};
    // The records stored in other's storage come along with its chunks,
    // which go before the chunk being filled here.
    auto& chunks = storage_[i].chunks;
    // take() cuts from the last chunk, and used and capacity describe that one, so it has to
    // remain last. Moving the chunk pointers leaves the characters in place, and the blocks of the
    // moved records stay valid.
    chunks.insert(chunks.begin(), std::make_move_iterator(other.storage_[i].chunks.begin()),
                  std::make_move_iterator(other.storage_[i].chunks.end()));
    kinds_[i].insert(kinds_[i].end(), std::make_move_iterator(other.kinds_[i].begin()),
                     std::make_move_iterator(other.kinds_[i].end()));
    other.kinds_[i].clear();
    // The chunk pointers have been moved out, so the old used and capacity must not survive: a
    // later take() would cut from a null chunk.
    other.storage_[i] = Storage{};
  }
}

void FactBase::add_front(Record record) {
  // The summary and the index read the record's strings, so both come before the move that empties
  // it.
  count_in(record);
  if (record.kind() == Kind::fact) facts_index_.add_front(first_string(record));
  kinds_[index(record.kind())].push_front(std::move(record));
}

void FactBase::add_end(Record record) {
  count_in(record);
  auto& list = kinds_[index(record.kind())];
  // The size before the insertion is the position the record is about to get.
  if (record.kind() == Kind::fact) facts_index_.add_end(first_string(record), list.size());
  list.push_back(std::move(record));
}

bool FactBase::remove(const Record& record) {
  auto& list = kinds_[index(record.kind())];
  auto it = std::find(list.begin(), list.end(), record);
  if (it == list.end()) return false;
  summaries_[index(record.kind())].remove(record.size(), first_string(record));
  if (record.kind() == Kind::fact) {
    // The position is taken before the erase, which invalidates the iterator and shifts the
    // records behind it.
    facts_index_.remove(first_string(record), static_cast<std::size_t>(it - list.begin()));
  }
  list.erase(it);
  // The storage of a kind's records goes with the last of them.
  if (list.empty()) {
    storage_[index(record.kind())] = Storage{};
    if (record.kind() == Kind::fact) facts_index_.clear();
  }
  return true;
}

void FactBase::remove_kind(Kind kind) {
  kinds_[index(kind)].clear();
  storage_[index(kind)] = Storage{};
  // A fresh summary also lifts an overflow, so lookups in this kind can be answered without a scan
  // again.
  summaries_[index(kind)] = KindSummary{};
  if (kind == Kind::fact) facts_index_.clear();
}

void FactBase::clear() {
  for (Kind kind : kAllKinds) remove_kind(kind);
}

// Without KOVI_FREE_AT_EXIT the contents move to a heap object that is kept for good. The default
// move copies plain counters such as a storage's used and capacity, so a new base is assigned
// afterwards to leave this one empty and usable.
void FactBase::leave_to_exit() {
#if defined(KOVI_FREE_AT_EXIT)
  clear();
#else
  // Never deleted: the process ends.
  static_cast<void>(new FactBase(std::move(*this)));
  *this = FactBase();
#endif
}

LeftToExit::~LeftToExit() {
  facts_.leave_to_exit();
}

std::size_t FactBase::size() const {
  std::size_t n = 0;
  for (const auto& list : kinds_) n += list.size();
  return n;
}

bool FactBase::holds(Kind kind, const Finding& finding) const {
  const std::size_t count = finding.size();
  // A no here is final. A yes may come from a shared fingerprint or an overflowed summary, so the
  // strings are still compared below.
  if (!summaries_[index(kind)].may_hold(count, count > 0 ? finding[0] : std::string_view())) {
    return false;
  }
  if (kind == Kind::fact && facts_index_.kept()) {
    for (const Record& r : facts_named(count > 0 ? finding[0] : std::string_view())) {
      if (r.size() == count && r.same_strings(finding)) return true;
    }
    return false;
  }
  // The count beside each record turns most records away without a look
  // at their strings.
  for (const Record& r : records(kind)) {
    if (r.size() == count && r.same_strings(finding)) return true;
  }
  return false;
}

bool FactBase::fact(const Finding& finding) const {
  return holds(Kind::fact, finding);
}
bool FactBase::nofact(const Finding& finding) const {
  return holds(Kind::nofact, finding);
}
bool FactBase::ruleexists(const Finding& finding) const {
  return holds(Kind::ruleexists, finding);
}

bool FactBase::known_false(const Finding& finding) const {
  if (nofact(finding)) return true;
  return finding.size() == 1 && fact({finding[0], "no"});
}

std::optional<std::string> FactBase::first_logtext(std::string_view name) const {
  if (!summaries_[index(Kind::logtext)].may_hold(2, name)) return std::nullopt;
  for (const Record& r : records(Kind::logtext)) {
    // The text is copied out, so the result does not depend on the record staying in the base.
    if (r.size() == 2 && r.at(0) == name) return std::string(r.at(1));
  }
  return std::nullopt;
}

FactMatches FactBase::match_facts(Pattern pattern) const {
  // A pattern of exact length with a fixed first string fits nothing when no
  // record has that pair.
  if (pattern.exact && !pattern.positions.empty() && pattern.positions.front() &&
      !summaries_[index(Kind::fact)].may_hold(pattern.positions.size(),
                                              *pattern.positions.front())) {
    return FactMatches::none();
  }
  const bool named = !pattern.positions.empty() && pattern.positions.front().has_value();
  if (!named || !facts_index_.kept()) return FactMatches(records(Kind::fact), std::move(pattern));
  // The name is looked up before the pattern is moved into the enumeration below; after that only
  // matches.pattern_ may be read.
  const std::size_t group = facts_index_.find(*pattern.positions.front());
  if (group == facts_index_.groups()) return FactMatches::none();
  FactMatches matches(records(Kind::fact), std::move(pattern));
  matches.named_ = FirstStringIndex::Cursor(facts_index_, group);
  matches.fixed_until_ = matches.pattern_.fixed_until();
  matches.by_index_ = true;
  return matches;
}

std::optional<std::size_t> FactBase::count_named(std::string_view name) const {
  if (!facts_index_.kept()) return std::nullopt;
  const std::size_t group = facts_index_.find(name);
  // An unknown name counts as 0 records, which differs from nullopt, where the count is not known.
  return group < facts_index_.groups() ? facts_index_.group(group).records : 0;
}

FactsNamed FactBase::facts_named(std::string_view name) const {
  FactsNamed walk(records(Kind::fact), name);
  if (!facts_index_.kept()) return walk;
  const std::size_t group = facts_index_.find(name);
  // A name no record has walks nothing (a default cursor).
  if (group < facts_index_.groups()) walk.named_ = FirstStringIndex::Cursor(facts_index_, group);
  // Set even when no group was found, or next() would fall back to scanning every fact for a name
  // that is known to be absent.
  walk.by_index_ = true;
  return walk;
}

}  // namespace kovi
