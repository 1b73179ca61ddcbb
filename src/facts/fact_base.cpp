#include "facts/fact_base.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace kovi {

std::string_view kind_name(Kind kind) {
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

namespace {

// The fewest bytes (1, 2, 4 or 8) that hold every offset up to chars.
std::uint8_t offset_width(std::size_t chars) {
  if (chars <= 0xFF) return 1;
  if (chars <= 0xFFFF) return 2;
  if (chars <= 0xFFFFFFFF) return 4;
  return 8;
}

std::size_t read_offset(const char* offsets, std::size_t i, std::uint8_t width) {
  switch (width) {
    case 1:
      return static_cast<unsigned char>(offsets[i]);
    case 2: {
      std::uint16_t value;
      std::memcpy(&value, offsets + 2 * i, sizeof value);
      return value;
    }
    case 4: {
      std::uint32_t value;
      std::memcpy(&value, offsets + 4 * i, sizeof value);
      return value;
    }
    default: {
      std::uint64_t value;
      std::memcpy(&value, offsets + 8 * i, sizeof value);
      return static_cast<std::size_t>(value);
    }
  }
}

void write_offset(char* offsets, std::size_t i, std::uint8_t width, std::size_t value) {
  switch (width) {
    case 1:
      offsets[i] = static_cast<char>(static_cast<unsigned char>(value));
      return;
    case 2: {
      const auto v = static_cast<std::uint16_t>(value);
      std::memcpy(offsets + 2 * i, &v, sizeof v);
      return;
    }
    case 4: {
      const auto v = static_cast<std::uint32_t>(value);
      std::memcpy(offsets + 4 * i, &v, sizeof v);
      return;
    }
    default: {
      const auto v = static_cast<std::uint64_t>(value);
      std::memcpy(offsets + 8 * i, &v, sizeof v);
      return;
    }
  }
}

}  // namespace

static_assert(sizeof(Record) == 16, "a record is a pointer and its count, kind and widths");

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

Record::Record(const Record& other)
    : count_(other.count_),
      kind_(other.kind_),
      offset_width_(other.offset_width_),
      has_number_(other.has_number_) {
  if (other.block_) {
    const std::size_t size = other.block_size();
    block_ = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(block_.get(), other.block_.get(), size);
  }
}

Record& Record::operator=(const Record& other) {
  if (this != &other) *this = Record(other);
  return *this;
}

Record::Record(Record&& other) noexcept
    : block_(std::move(other.block_)),
      count_(std::exchange(other.count_, 0)),
      kind_(other.kind_),
      offset_width_(std::exchange(other.offset_width_, 1)),
      has_number_(std::exchange(other.has_number_, false)) {}

Record& Record::operator=(Record&& other) noexcept {
  block_ = std::move(other.block_);
  count_ = std::exchange(other.count_, 0);
  kind_ = other.kind_;
  offset_width_ = std::exchange(other.offset_width_, 1);
  has_number_ = std::exchange(other.has_number_, false);
  return *this;
}

void Record::pack(std::size_t count, const std::string_view* items, std::int64_t number) {
  if (count > kMaxStrings) throw std::length_error("a record holds at most 4294967295 strings");
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count; ++i) chars += items[i].size();
  count_ = static_cast<std::uint32_t>(count);
  offset_width_ = offset_width(chars);
  has_number_ = number != 0;
  const std::size_t offsets = count * offset_width_;
  const std::size_t size = number_bytes() + offsets + chars;
  if (size == 0) return;
  block_ = std::make_unique_for_overwrite<char[]>(size);
  char* out = block_.get();
  if (has_number_) {
    std::memcpy(out, &number, sizeof number);
    out += sizeof number;
  }
  char* text = out + offsets;
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[i].empty()) std::memcpy(text + end, items[i].data(), items[i].size());
    end += items[i].size();
    write_offset(out, i, offset_width_, end);
  }
}

std::size_t Record::end_of(std::size_t i) const {
  return read_offset(block_.get() + number_bytes(), i, offset_width_);
}

const char* Record::characters() const {
  return block_.get() + number_bytes() + count_ * std::size_t{offset_width_};
}

std::size_t Record::block_size() const {
  if (!block_) return 0;
  return number_bytes() + count_ * std::size_t{offset_width_} + (count_ ? end_of(count_ - 1) : 0);
}

std::string_view Record::at(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : end_of(i - 1);
  return std::string_view(characters() + begin, end_of(i) - begin);
}

std::int64_t Record::number() const {
  std::int64_t value = 0;
  if (has_number_) std::memcpy(&value, block_.get(), sizeof value);
  return value;
}

Strings Record::strings() const {
  Strings out;
  out.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) out.emplace_back(at(i));
  return out;
}

bool Record::operator==(const Record& other) const {
  // Equal strings give equal blocks: the offset width follows from them.
  if (kind_ != other.kind_ || count_ != other.count_ || has_number_ != other.has_number_) {
    return false;
  }
  const std::size_t size = block_size();
  return size == other.block_size() &&
         (size == 0 || std::memcmp(block_.get(), other.block_.get(), size) == 0);
}

bool Record::same_strings(const Strings& strings) const {
  if (strings.size() != count_) return false;
  std::size_t begin = 0;
  const char* text = characters();
  for (std::size_t i = 0; i < count_; ++i) {
    const std::size_t end = end_of(i);
    if (std::string_view(text + begin, end - begin) != strings[i]) return false;
    begin = end;
  }
  return true;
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
  return Record(Kind::lineinpstate, {text}, offset);
}
Record make_insmode() {
  return Record(Kind::insmode, std::initializer_list<std::string_view>{});
}
Record make_lineinpflag() {
  return Record(Kind::lineinpflag, std::initializer_list<std::string_view>{});
}

bool Pattern::fits(const Record& record) const {
  const std::size_t n = record.size();
  if (exact ? n != positions.size() : n < positions.size()) return false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (positions[i] && record.at(i) != *positions[i]) return false;
  }
  return true;
}

const Record* FactMatches::next() {
  while (index_ < facts_->size()) {
    const Record& record = (*facts_)[index_++];
    if (pattern_.fits(record)) return &record;
  }
  return nullptr;
}

void FactBase::add_front(Record record) {
  kinds_[index(record.kind())].push_front(std::move(record));
}

void FactBase::add_end(Record record) {
  kinds_[index(record.kind())].push_back(std::move(record));
}

bool FactBase::remove(const Record& record) {
  auto& list = kinds_[index(record.kind())];
  auto it = std::find(list.begin(), list.end(), record);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void FactBase::remove_kind(Kind kind) {
  kinds_[index(kind)].clear();
}

void FactBase::clear() {
  for (auto& list : kinds_) list.clear();
}

std::size_t FactBase::size() const {
  std::size_t n = 0;
  for (const auto& list : kinds_) n += list.size();
  return n;
}

bool FactBase::holds(Kind kind, const Finding& finding) const {
  const auto& list = records(kind);
  return std::any_of(list.begin(), list.end(),
                     [&](const Record& r) { return r.same_strings(finding); });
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
  for (const Record& r : records(Kind::logtext)) {
    if (r.size() == 2 && r.at(0) == name) return std::string(r.at(1));
  }
  return std::nullopt;
}

}  // namespace kovi
