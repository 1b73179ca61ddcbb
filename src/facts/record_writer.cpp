#include "facts/record_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "facts/helper_threads.h"
#include "facts/word_scan.h"

namespace kovi {

namespace {

using word_scan::bytes_equal;
using word_scan::kWordScan;
using word_scan::load_word;
using word_scan::store_word;

// The bytes that a string cannot hold as they are: each takes a backslash.
constexpr std::array<std::uint8_t, 256> kEscapes = [] {
  std::array<std::uint8_t, 256> table{};
  table[static_cast<unsigned char>('\n')] = 1;
  table[static_cast<unsigned char>('"')] = 1;
  table[static_cast<unsigned char>('\\')] = 1;
  return table;
}();

bool has_escape(std::uint64_t word) {
  return (bytes_equal(word, '"') | bytes_equal(word, '\\') | bytes_equal(word, '\n')) != 0;
}

// Writes the characters of text with their escapes; out has room for twice
// their number. Words without a byte to escape are copied whole.
char* put_chars(char* out, std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  if constexpr (kWordScan) {
    for (; n >= 8; p += 8, n -= 8) {
      const std::uint64_t word = load_word(p);
      if (has_escape(word)) break;
      store_word(out, word);
      out += 8;
    }
  }
  for (; n > 0; ++p, --n) {
    const char c = *p;
    if (kEscapes[static_cast<unsigned char>(c)]) [[unlikely]] {
      *out++ = '\\';
      *out++ = c == '\n' ? 'n' : c;
    } else {
      *out++ = c;
    }
  }
  return out;
}

char* put(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Whether some character of the text takes a backslash.
bool needs_escapes(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  if constexpr (kWordScan) {
    for (; n >= 8; p += 8, n -= 8) {
      if (has_escape(load_word(p))) return true;
    }
  }
  for (; n > 0; ++p, --n) {
    if (kEscapes[static_cast<unsigned char>(*p)]) return true;
  }
  return false;
}

// Copies the text. Strings are mostly short: a few loads and stores that
// stay inside the text and the room for it beat a call.
[[gnu::always_inline]] inline char* copy_text(char* out, std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  if (n > 32) return put(out, text);
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) store_word(out + i, load_word(p + i));
    store_word(out + n - 8, load_word(p + n - 8));
  } else if (n >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    std::memcpy(out, &first, 4);
    std::memcpy(out + n - 4, &last, 4);
  } else if (n > 0) {
    out[0] = p[0];
    out[n / 2] = p[n / 2];
    out[n - 1] = p[n - 1];
  }
  return out + n;
}

// The decimal text of lineinpstate's number.
struct Decimal {
  char digits[24];
  std::size_t size;
  explicit Decimal(std::int64_t value) {
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    size = static_cast<std::size_t>(result.ptr - digits);
  }
  std::string_view text() const { return std::string_view(digits, size); }
};

// For logtext and lineinpstate, a record holding fewer strings than the
// kind's arguments need (records made by the program always hold them) is
// written with "" for the missing ones.
std::string_view argument(const Record& record, std::size_t i) {
  return i < record.size() ? record.at(i) : std::string_view();
}

// --- The grammar, written once ---
//
// A record's text is its kind's name, then its arguments: nothing (insmode,
// lineinpflag), a list of strings in parentheses (fact, nofact, ruleexists),
// two strings (logtext) or a string and the number (lineinpstate), with
// commas and no blanks. The writers below differ only in where the text
// goes: `Out` takes plain text (punctuation, names, digits) and strings,
// which it puts in double quotes with their escapes.

template <typename Out>
void write_list(Out& out, const auto& strings) {
  out.text("[");
  bool first = true;
  for (const std::string_view s : strings) {
    if (!first) out.text(",");
    first = false;
    out.string(s);
  }
  out.text("]");
}

// The strings of a record, as a range for write_list.
struct RecordStrings {
  const Record& record;
  template <typename F>
  void for_each(F&& f) const {
    record.for_each_string(f);
  }
};

template <typename Out>
void write_list(Out& out, const RecordStrings& strings) {
  out.text("[");
  strings.for_each([&, first = true](std::string_view s) mutable {
    if (!first) out.text(",");
    first = false;
    out.string(s);
  });
  out.text("]");
}

template <typename Out>
void write_record(Out& out, const Record& record) {
  const Kind kind = record.kind();
  out.text(kind_name(kind));
  switch (kind) {
    case Kind::insmode:
    case Kind::lineinpflag:
      return;
    case Kind::fact:
    case Kind::nofact:
    case Kind::ruleexists:
      out.text("(");
      write_list(out, RecordStrings{record});
      out.text(")");
      return;
    case Kind::logtext:
      out.text("(");
      out.string(argument(record, 0));
      out.text(",");
      out.string(argument(record, 1));
      out.text(")");
      return;
    case Kind::lineinpstate:
      out.text("(");
      out.string(argument(record, 0));
      out.text(",");
      out.text(Decimal(record.number()).text());
      out.text(")");
      return;
  }
}

// --- Where the text goes ---

// Counts the bytes of the text: a string's characters, a backslash for each
// one that takes one, and the two double quotes.
struct CountOut {
  std::size_t size = 0;
  void text(std::string_view t) { size += t.size(); }
  void string(std::string_view s) {
    std::size_t escapes = 0;
    for (const char c : s) escapes += kEscapes[static_cast<unsigned char>(c)];
    size += s.size() + escapes + 2;
  }
};

// Writes into room known to be large enough (size_bound). When no
// character of the record takes an escape (kPlain), a string is copied
// sixteen bytes at a time while those bytes lie inside the record's
// characters (up to chars_end): the bytes copied past its end lie inside
// the room, and what follows is written over them.
template <bool kPlain>
struct RoomOut {
  char* at;
  const char* chars_end = nullptr;

  [[gnu::always_inline]] void text(std::string_view t) {
    if (t.size() == 1) {
      *at++ = t[0];
    } else {
      at = put(at, t);
    }
  }
  [[gnu::always_inline]] void string(std::string_view s) {
    *at++ = '"';
    if constexpr (!kPlain) {
      at = put_chars(at, s);
    } else {
      constexpr std::size_t kStep = 16;
      const char* p = s.data();
      std::size_t n = s.size();
      while (n > 0 && static_cast<std::size_t>(chars_end - p) >= kStep) {
        std::memcpy(at, p, kStep);
        const std::size_t step = std::min(n, kStep);
        at += step;
        p += step;
        n -= step;
      }
      at = copy_text(at, std::string_view(p, n));
    }
    *at++ = '"';
  }
};
using EscapingOut = RoomOut<false>;

// Text made in a buffer of kPieceSize bytes and handed to `put` whenever the
// next part does not fit; every part asks for room for the most it can write
// first, so no character costs a check of the space left. After `put` has
// refused a piece, nothing more is handed on.
class PieceWriter {
 public:
  explicit PieceWriter(const TextSink& put)
      : put_(put), buffer_(std::make_unique_for_overwrite<char[]>(kPieceSize)) {}

  static constexpr std::size_t capacity() { return kPieceSize; }

  // A place for up to n bytes (n at most the capacity); done() then says
  // where the written bytes end.
  char* room(std::size_t n) {
    if (n > kPieceSize - used_) flush();
    return buffer_.get() + used_;
  }
  void done(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // As Out of the grammar, for a record too large for one piece: a string
  // goes in slices that fit.
  void text(std::string_view t) {
    while (!t.empty()) {
      const std::size_t part = std::min(t.size(), kPieceSize);
      done(put(room(part), t.substr(0, part)));
      t.remove_prefix(part);
    }
  }
  void string(std::string_view s) {
    done(put(room(1), "\""));
    constexpr std::size_t kSlice = kPieceSize / 2;
    while (!s.empty()) {
      const std::size_t part = std::min(s.size(), kSlice);
      done(put_chars(room(2 * part), s.substr(0, part)));
      s.remove_prefix(part);
    }
    done(put(room(1), "\""));
  }

  // Hands on what the buffer holds; false once `put` has refused a piece.
  bool flush() {
    if (used_ > 0 && ok_) ok_ = put_(std::string_view(buffer_.get(), used_));
    used_ = 0;
    return ok_;
  }
  bool ok() const { return ok_; }

 private:
  static constexpr std::size_t kPieceSize = std::size_t{256} * 1024;
  const TextSink& put_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
};

// The most bytes the record's text can take, its line end included: every
// character escaped, and room for the kind's punctuation and number.
std::size_t size_bound(const Record& record) {
  return kind_name(record.kind()).size() + 48 + 2 * record.characters().size() + 3 * record.size();
}

// Writes the record to out, which has room for size_bound(record) bytes;
// gives where its text ends.
char* put_record(char* out, const Record& record) {
  const std::string_view chars = record.characters();
  if (needs_escapes(chars)) {
    EscapingOut room{out};
    write_record(room, record);
    return room.at;
  }
  RoomOut<true> room{out, chars.data() + chars.size()};
  write_record(room, record);
  return room.at;
}

// A record too large for one piece.
[[gnu::noinline]] void add_large_line(PieceWriter& writer, const Record& record) {
  write_record(writer, record);
  writer.text("\n");
}

void add_line(PieceWriter& writer, const Record& record) {
  const std::size_t bound = size_bound(record);
  if (bound > PieceWriter::capacity()) return add_large_line(writer, record);
  char* end = put_record(writer.room(bound), record);
  *end++ = '\n';
  writer.done(end);
}

// The records of one kind written on several threads: cut into batches of
// consecutive records, each batch's text made whole by a helper thread, the
// texts handed on in order by the caller's thread, in pieces of at most a
// PieceWriter's size. A record too large for one piece, and the rest of its
// batch, are written (the large one in slices) by the caller's thread when
// the batch's turn comes. At
// most two batches a thread are made ahead of the one being handed on, so the
// text held stays small.
class KindWriter {
 public:
  KindWriter(const std::deque<Record>& records, const TextSink& put, const WriteThreads& how)
      : records_(records),
        put_(put),
        threads_(how.threads),
        batch_records_(std::max<std::size_t>(how.batch_records, 1)),
        ahead_(2 * std::size_t{how.threads} + 1) {
    plan();
  }

  // False as soon as `put` refuses a piece.
  bool write() {
    std::vector<std::thread> pool;
    pool.reserve(threads_);
    for (unsigned i = 0; i < threads_; ++i) {
      // As many helpers as the system gives: the caller's thread makes the
      // batches no helper takes.
      try {
        pool.emplace_back([this] { make_batches(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    bool written = false;
    std::exception_ptr thrown;  // out of memory in the caller's thread
    try {
      written = hand_on();
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    moved_.notify_all();
    for (std::thread& thread : pool) thread.join();
    if (thrown) std::rethrow_exception(thrown);
    if (failure_) std::rethrow_exception(failure_);
    return written;
  }

 private:

  struct Batch {
    std::size_t first = 0;
    std::size_t count = 0;
    // The records from this one on (counted in the batch) are written by
    // the caller's thread: the first of them is too large for one piece.
    std::size_t large_at = 0;
    std::unique_ptr<char[]> text;
    std::size_t capacity = 0;
    std::size_t size = 0;
    bool made = false;
  };

  // Batches of consecutive records; what each holds is looked at only by
  // the thread that makes it.
  void plan() {
    for (std::size_t first = 0; first < records_.size(); first += batch_records_) {
      Batch batch;
      batch.first = first;
      batch.count = std::min(batch_records_, records_.size() - first);
      batches_.push_back(std::move(batch));
    }
  }

  // A helper thread: makes the texts of the batches not taken yet, in turn.
  void make_batches() {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock lock(mutex_);
        moved_.wait(lock, [&] {
          return stopped_ || next_ < std::min(batches_.size(), handed_ + ahead_);
        });
        if (stopped_ || next_ >= batches_.size()) return;
        i = next_++;
      }
      Batch& batch = batches_[i];
      {
        try {
          make_text(batch);
        } catch (...) {
          const std::lock_guard lock(mutex_);
          if (!failure_) failure_ = std::current_exception();
          stopped_ = true;
        }
      }
      {
        const std::lock_guard lock(mutex_);
        batch.made = true;
      }
      made_.notify_all();
    }
  }

  // The text of the batch's records up to the first too large for one
  // piece.
  void make_text(Batch& batch) {
    std::size_t bound = 0;
    batch.large_at = 0;
    for (; batch.large_at < batch.count; ++batch.large_at) {
      const std::size_t one = size_bound(records_[batch.first + batch.large_at]);
      if (one > PieceWriter::capacity()) break;
      bound += one;
    }
    take_buffer(batch, bound);
    char* out = batch.text.get();
    for (std::size_t i = batch.first; i < batch.first + batch.large_at; ++i) {
      out = put_record(out, records_[i]);
      *out++ = '\n';
    }
    batch.size = static_cast<std::size_t>(out - batch.text.get());
  }

  // The caller's thread: hands on the batches' texts in order. While the
  // next one is not made, it makes the first batch no helper has taken
  // (the next one itself when the helpers are busy or get no core), so the
  // helpers never make the writing slower than one thread alone.
  bool hand_on() {
    for (std::size_t i = 0; i < batches_.size(); ++i) {
      if (!wait_made(i)) return false;
      Batch& batch = batches_[i];
      if (!hand_on(batch)) return false;
      give_back_buffer(batch);
      {
        const std::lock_guard lock(mutex_);
        handed_ = i + 1;
      }
      moved_.notify_all();
    }
    return true;
  }

  // The buffers of batches handed on are used again, so that their pages
  // are not mapped and faulted in anew for every batch.
  void take_buffer(Batch& batch, std::size_t bound) {
    {
      const std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < buffers_.size(); ++i) {
        if (buffers_[i].second >= bound) {
          batch.text = std::move(buffers_[i].first);
          batch.capacity = buffers_[i].second;
          buffers_.erase(buffers_.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
    }
    batch.capacity = std::max(bound, kBufferSize);
    batch.text = std::make_unique_for_overwrite<char[]>(batch.capacity);
  }
  void give_back_buffer(Batch& batch) {
    if (!batch.text) return;
    const std::lock_guard lock(mutex_);
    if (batch.capacity <= kBufferSize) buffers_.emplace_back(std::move(batch.text), batch.capacity);
    batch.text.reset();
  }

  // Until batch i is made, makes batches not taken yet; false when the
  // writing stopped.
  bool wait_made(std::size_t i) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopped_) return false;
      if (batches_[i].made) return true;
      if (next_ < std::min(batches_.size(), handed_ + ahead_)) {
        Batch& batch = batches_[next_++];
        lock.unlock();
        make_text(batch);
        lock.lock();
        batch.made = true;
        made_.notify_all();
        continue;
      }
      made_.wait(lock);
    }
  }

  bool hand_on(const Batch& batch) const {
    for (std::size_t at = 0; at < batch.size; at += PieceWriter::capacity()) {
      const std::size_t part = std::min(PieceWriter::capacity(), batch.size - at);
      if (!put_(std::string_view(batch.text.get() + at, part))) return false;
    }
    if (batch.large_at == batch.count) return true;
    // A record too large for one piece, in slices, and the rest of the
    // batch after it.
    PieceWriter writer(put_);
    for (std::size_t i = batch.first + batch.large_at; i < batch.first + batch.count; ++i) {
      add_line(writer, records_[i]);
      if (!writer.ok()) return false;
    }
    return writer.flush();
  }

  const std::deque<Record>& records_;
  const TextSink& put_;
  const unsigned threads_;
  const std::size_t batch_records_;
  const std::size_t ahead_;  // the most batches made ahead of the one handed on
  static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> buffers_;  // and their sizes
  std::vector<Batch> batches_;

  std::mutex mutex_;
  std::condition_variable made_;   // a batch's text was made
  std::condition_variable moved_;  // a batch was handed on, or the writing stopped
  std::size_t next_ = 0;           // the first batch no helper has taken
  std::size_t handed_ = 0;         // the batches handed on
  bool stopped_ = false;
  std::exception_ptr failure_;     // what making a text threw (out of memory)
};

}  // namespace

bool write_fact_base(const FactBase& facts, const TextSink& put) {
  // Beyond three helpers the batches come no faster than the caller's
  // thread hands them on (measured on 15 cores).
  return write_fact_base(facts, put, WriteThreads{std::min(helper_threads(), 3u)});
}

bool write_fact_base(const FactBase& facts, const TextSink& put, const WriteThreads& how) {
  PieceWriter writer(put);
  for (Kind kind : kAllKinds) {
    const std::deque<Record>& records = facts.records(kind);
    if (how.threads > 0 && records.size() >= how.from_records) {
      if (!writer.flush() || !KindWriter(records, put, how).write()) return false;
      continue;
    }
    for (const Record& record : records) {
      add_line(writer, record);
      if (!writer.ok()) return false;
    }
  }
  return writer.flush();
}

std::string format_fact_base(const FactBase& facts) {
  // Room for the text as it is without escapes.
  std::size_t size = 0;
  for (Kind kind : kAllKinds) {
    for (const Record& record : facts.records(kind)) {
      size += kind_name(kind).size() + 6 + record.characters().size() + 3 * record.size();
    }
  }
  std::string out;
  out.reserve(size);
  write_fact_base(facts, [&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  return out;
}

void append_record(std::string& out, const Record& record) {
  CountOut count;
  write_record(count, record);
  const std::size_t start = out.size();
  out.resize(start + count.size);
  EscapingOut room{out.data() + start};
  write_record(room, record);
}

std::string format_record(const Record& record) {
  std::string out;
  append_record(out, record);
  return out;
}

namespace {

template <typename List>
std::string notation_of(const List& list) {
  CountOut count;
  write_list(count, list);
  std::string out(count.size, '\0');
  EscapingOut room{out.data()};
  write_list(room, list);
  return out;
}

}  // namespace

std::string list_notation(const Strings& list) {
  return notation_of(list);
}

namespace {

// Whether no byte of the word takes a backslash: a quick test for a byte
// below '#' (the line break and '"' are) or a backslash, which nearly every
// word of labels passes, and the exact test only after it.
bool escape_free(std::uint64_t word) {
  constexpr std::uint64_t kOnes = word_scan::kOnes;
  const std::uint64_t backslashes = word ^ (kOnes * '\\');
  const std::uint64_t maybe =
      (((word - kOnes * '#') & ~word) | ((backslashes - kOnes) & ~backslashes)) & word_scan::kHighs;
  return maybe == 0 || !has_escape(word);
}

// Copies a label that no byte of takes a backslash and gives where it ends,
// or gives nullptr (having written some of it) when one does. Its bytes are
// taken a word at a time, the last word overlapping the one before it, so a
// label of a few bytes costs one or two words.
char* copy_plain_label(char* out, std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  if (!kWordScan || n < 4) {
    for (std::size_t i = 0; i < n; ++i) {
      if (kEscapes[static_cast<unsigned char>(p[i])]) return nullptr;
      out[i] = p[i];
    }
    return out + n;
  }
  if (n < 8) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    if (!escape_free(first | (std::uint64_t{last} << 32))) return nullptr;
    std::memcpy(out, &first, 4);
    std::memcpy(out + n - 4, &last, 4);
    return out + n;
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    const std::uint64_t word = load_word(p + i);
    if (!escape_free(word)) return nullptr;
    store_word(out + i, word);
  }
  const std::uint64_t word = load_word(p + n - 8);
  if (!escape_free(word)) return nullptr;
  store_word(out + n - 8, word);
  return out + n;
}

}  // namespace

std::string list_notation_of_views(std::span<const std::string_view> list, std::string_view after) {
  // The size as if no character took an escape, from the views alone: a
  // list of a third of a million labels is then made in one pass over their
  // bytes, at its size, and grows only where a label takes escapes.
  std::size_t size = 2 + after.size();
  for (const std::string_view s : list) size += s.size() + 3;
  if (!list.empty()) --size;
  std::string out;
  // Room for a quarter more after it, where a trace that takes it keeps
  // what comes before and after it (untouched room costs no memory).
  out.reserve(size + size / 4);
  out.resize(size);
  char* at = out.data();
  *at++ = '[';
  bool first = true;
  for (const std::string_view s : list) {
    if (!first) *at++ = ',';
    first = false;
    *at++ = '"';
    if (char* end = copy_plain_label(at, s)) [[likely]] {
      at = end;
    } else {
      std::size_t escapes = 0;
      for (const char c : s) escapes += kEscapes[static_cast<unsigned char>(c)];
      const auto offset = static_cast<std::size_t>(at - out.data());
      out.resize(out.size() + escapes);
      at = put_chars(out.data() + offset, s);
    }
    *at++ = '"';
  }
  *at++ = ']';
  put(at, after);
  return out;
}

}  // namespace kovi
