#include "facts/fact_base.h"

#include <algorithm>
#include <cstring>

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

std::uint32_t read_u32(const std::string& buf, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, buf.data() + offset, sizeof value);
  return value;
}

void put_u32(std::string& buf, std::size_t offset, std::uint32_t value) {
  std::memcpy(buf.data() + offset, &value, sizeof value);
}

}  // namespace

Record::Record(Kind kind, const Strings& strings, std::int64_t number)
    : kind_(kind), number_(number) {
  std::vector<std::string_view> views(strings.begin(), strings.end());
  pack(views.size(), views.data());
}

Record::Record(Kind kind, std::initializer_list<std::string_view> strings, std::int64_t number)
    : kind_(kind), number_(number) {
  pack(strings.size(), strings.begin());
}

Record::Record(Kind kind, const std::vector<std::string_view>& strings, std::int64_t number)
    : kind_(kind), number_(number) {
  pack(strings.size(), strings.data());
}

void Record::pack(std::size_t count, const std::string_view* items) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < count; ++i) chars += items[i].size();
  const std::size_t header = 4 * (count + 1);
  packed_.resize(header + chars);
  put_u32(packed_, 0, static_cast<std::uint32_t>(count));
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!items[i].empty())
      std::memcpy(packed_.data() + header + end, items[i].data(), items[i].size());
    end += items[i].size();
    put_u32(packed_, 4 * (i + 1), static_cast<std::uint32_t>(end));
  }
}

std::size_t Record::size() const {
  return read_u32(packed_, 0);
}

std::string_view Record::at(std::size_t i) const {
  const std::size_t count = size();
  const std::size_t header = 4 * (count + 1);
  const std::size_t begin = i == 0 ? 0 : read_u32(packed_, 4 * i);
  const std::size_t end = read_u32(packed_, 4 * (i + 1));
  return std::string_view(packed_.data() + header + begin, end - begin);
}

Strings Record::strings() const {
  Strings out;
  const std::size_t count = size();
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.emplace_back(at(i));
  return out;
}

bool Record::operator==(const Record& other) const {
  return kind_ == other.kind_ && number_ == other.number_ && packed_ == other.packed_;
}

bool Record::same_strings(const Strings& strings) const {
  if (strings.size() != size()) return false;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (at(i) != strings[i]) return false;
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
