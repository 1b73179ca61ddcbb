#include "facts/fact_base_reader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "facts/helper_threads.h"

namespace kovi {

namespace {

// A part of the text: whole lines, read into a fact base of its own.
struct Part {
  std::string text;
  RecordTextReader::Start start = RecordTextReader::Start::line;
  FactBase facts;
  ParseError error;            // counted from the part's first line
  std::size_t lines = 0;       // the lines it holds
  bool read = false;           // every line read (or the text ended in it)
  bool ended = false;          // a Ctrl-Z ended the text in it
  bool read_failed = false;    // a read of its bytes failed (read_at)
  std::string reason;          // why
  std::exception_ptr failure;  // what the reading threw (out of memory)
  bool done = false;           // read (set under the work's lock)
};

RecordTextReader::Take store_into(FactBase& facts) {
  return [&facts](const PackedRecord& record) { facts.add_end(record); };
}

void read_part(Part& part) {
  try {
    RecordTextReader reader(store_into(part.facts), part.start);
    const bool more = reader.add(part.text);
    part.read = reader.finish(&part.error);
    part.ended = part.read && !more;
    part.lines = reader.lines_read();
  } catch (...) {
    part.failure = std::current_exception();
  }
}

}  // namespace

struct FactBaseReader::Work {
  Work(unsigned thread_count, std::size_t part_bytes, std::size_t piece_bytes)
      : threads(thread_count),
        part_size(std::max<std::size_t>(part_bytes, 1)),
        piece_size(std::max<std::size_t>(piece_bytes, 1)) {
    // On one core the text is read as it comes, in the caller's thread,
    // without copying it into parts.
    if (threads == 0) sequential_reader = std::make_unique<RecordTextReader>(store_into(sequential));
  }
  ~Work() { stop_threads(); }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  bool add(std::string_view piece);
  bool read_at(std::uint64_t size, const ReadAt& read, const std::function<void()>& poll,
               std::string* reason);
  std::optional<FactBase> finish(ParseError* error_out);

 private:
  // Reading at places.
  bool claim(std::size_t* index, bool wait);
  void serve_at();
  void read_placed(std::size_t index, char* buffer);
  void read_part_at(Part& part, std::size_t index, char* buffer) const;
  bool stopped_before(std::size_t index) const {
    return abandon || first_stop.load(std::memory_order_relaxed) < index;
  }

  void join_ready();
  void cut_parts();
  bool add_to_long_line(std::string_view& piece);
  void close_long_line(bool more);
  void hand_on(std::unique_ptr<Part> part);
  void read_and_mark(Part& part);
  bool take_queued(Part** part);
  void serve();
  void start_pool(unsigned count);
  void stop_threads();
  std::string fresh_text();
  RecordTextReader::Start next_start() {
    return std::exchange(at_text_start, false) ? RecordTextReader::Start::text
                                               : RecordTextReader::Start::line;
  }

 public:
  const unsigned threads;
  const std::size_t part_size;
  const std::size_t piece_size;

  // Reading at places: the text, and the parts claimed and stopped so far.
  bool placed = false;
  std::uint64_t text_size = 0;
  const ReadAt* read_text = nullptr;
  std::size_t next_part = 0;  // under the lock
  // The parts read ahead of the joining at most, which bounds what is read
  // after a line that stops the text (a bad line, a Ctrl-Z) and the parts'
  // bases held.
  std::size_t window = 1;
  // The first part that was bad, ended the text or could not be read: the
  // parts after it are not wanted (set under the lock).
  std::atomic<std::size_t> first_stop{std::numeric_limits<std::size_t>::max()};
  std::atomic<bool> abandon{false};  // the reading ends (the caller's poll threw)
  bool read_failed = false;          // a part joined could not be read
  std::string failure_reason;

  // One core: the whole text in one reader.
  FactBase sequential;
  std::unique_ptr<RecordTextReader> sequential_reader;

  std::string current;  // the text since the last part was handed on
  bool at_text_start = true;
  // A line longer than a part, read as it comes by a reader of its own (in
  // the caller's thread), which refuses it as soon as it cannot be a record.
  std::unique_ptr<Part> long_line;
  std::unique_ptr<RecordTextReader> long_reader;

  std::vector<std::unique_ptr<Part>> parts;  // in text order

  // The parts joined so far, in text order.
  FactBase facts;
  std::size_t joined = 0;
  std::size_t lines_before = 0;  // the lines of the parts joined
  bool joined_all = false;       // a bad part, or the end of the text, was met
  bool failed = false;
  ParseError error;              // of the bad part, its line counted from the start

  std::mutex mutex;
  std::condition_variable wake;     // a part queued, or closing
  std::condition_variable settled;  // a part read
  std::deque<Part*> queue;
  std::size_t unread = 0;            // parts handed on and not yet read
  std::vector<std::string> spare;    // texts of parts read, for new parts
  std::vector<std::thread> pool;
  bool pool_started = false;
  bool closing = false;
  std::atomic<bool> stop{false};  // a part was bad or ended the text
};

std::string FactBaseReader::Work::fresh_text() {
  {
    const std::lock_guard lock(mutex);
    if (!spare.empty()) {
      std::string text = std::move(spare.back());
      spare.pop_back();
      return text;
    }
  }
  std::string text;
  text.reserve(part_size + part_size / 4);
  return text;
}

void FactBaseReader::Work::read_and_mark(Part& part) {
  read_part(part);
  const std::lock_guard lock(mutex);
  if (!part.read || part.ended || part.failure) stop = true;
  part.done = true;
  part.text.clear();
  try {
    spare.push_back(std::move(part.text));
  } catch (const std::bad_alloc&) {
    std::string().swap(part.text);  // not kept for another part
  }
  --unread;
  settled.notify_all();
}

bool FactBaseReader::Work::take_queued(Part** part) {
  const std::lock_guard lock(mutex);
  if (queue.empty()) return false;
  *part = queue.front();
  queue.pop_front();
  return true;
}

void FactBaseReader::Work::serve() {
  for (;;) {
    Part* part = nullptr;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return closing || !queue.empty(); });
      if (closing) return;
      part = queue.front();
      queue.pop_front();
    }
    read_and_mark(*part);
  }
}

// The helpers; as many as the system gives (none: the caller reads every
// part itself).
void FactBaseReader::Work::start_pool(unsigned count) {
  pool_started = true;
  pool.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    try {
      pool.emplace_back([this] { placed ? serve_at() : serve(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

void FactBaseReader::Work::stop_threads() {
  {
    const std::lock_guard lock(mutex);
    closing = true;
  }
  abandon = true;
  wake.notify_all();
  for (std::thread& thread : pool) thread.join();
  pool.clear();
}

void FactBaseReader::Work::hand_on(std::unique_ptr<Part> part) {
  Part* const handed = part.get();
  bool read_here = false;
  {
    const std::lock_guard lock(mutex);
    parts.push_back(std::move(part));
    ++unread;
    queue.push_back(handed);
    // Enough parts wait: the caller reads one too, which also bounds the
    // text held in parts.
    read_here = queue.size() > std::max<std::size_t>(pool.size(), 1);
  }
  if (!pool_started) start_pool(threads);
  wake.notify_one();
  Part* next = nullptr;
  if (read_here && take_queued(&next)) read_and_mark(*next);
  join_ready();
}

// Joins the parts read, in text order, as far as the first that is not read
// yet; the joining stops at a bad part (its error is the text's) and after
// the part that ended the text.
void FactBaseReader::Work::join_ready() {
  while (!joined_all) {
    Part* part = nullptr;
    {
      const std::lock_guard lock(mutex);
      if (joined == parts.size() || !parts[joined]->done) return;
      part = parts[joined].get();
      ++joined;
    }
    if (placed) wake.notify_all();  // a helper may claim a part further on
    if (part->failure) std::rethrow_exception(part->failure);
    if (part->read_failed) {
      read_failed = true;
      failure_reason = std::move(part->reason);
      joined_all = true;
      return;
    }
    if (!part->read) {
      error = part->error;
      error.line += lines_before;
      failed = true;
      joined_all = true;
      return;
    }
    facts.append(std::move(part->facts));
    lines_before += part->lines;
    if (part->ended) joined_all = true;
  }
}

// Hands on the text gathered so far, cut at its last line end, while it is
// as large as a part; a line larger than a part goes to a reader of its own.
void FactBaseReader::Work::cut_parts() {
  while (current.size() >= part_size) {
    const void* found = memrchr(current.data(), '\n', current.size());
    if (found == nullptr) {
      long_line = std::make_unique<Part>();
      long_line->start = next_start();
      long_reader = std::make_unique<RecordTextReader>(store_into(long_line->facts),
                                                       long_line->start);
      const bool more = long_reader->add(current);
      current.clear();
      if (!more) close_long_line(false);
      return;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - current.data()) + 1;
    auto part = std::make_unique<Part>();
    part->start = next_start();
    std::string rest = fresh_text();
    rest.assign(current, end);
    current.resize(end);
    part->text = std::exchange(current, std::move(rest));
    hand_on(std::move(part));
  }
}

// Gives the long line the piece up to its line end; false when it wants no
// more. What follows the line end stays in the piece.
bool FactBaseReader::Work::add_to_long_line(std::string_view& piece) {
  const void* found = std::memchr(piece.data(), '\n', piece.size());
  const std::size_t size =
      found == nullptr ? piece.size()
                       : static_cast<std::size_t>(static_cast<const char*>(found) - piece.data()) + 1;
  const bool more = long_reader->add(piece.substr(0, size));
  piece.remove_prefix(size);
  if (found == nullptr && more) return true;
  close_long_line(more);
  return !stop;
}

// The long line has been read (more: the text goes on after it).
void FactBaseReader::Work::close_long_line(bool more) {
  Part& part = *long_line;
  part.read = long_reader->finish(&part.error);
  part.ended = part.read && !more;
  part.lines = long_reader->lines_read();
  long_reader.reset();
  part.done = true;
  {
    const std::lock_guard lock(mutex);
    parts.push_back(std::move(long_line));
  }
  if (!part.read || part.ended) stop = true;
}

bool FactBaseReader::Work::add(std::string_view piece) {
  if (sequential_reader) return sequential_reader->add(piece);
  while (!piece.empty()) {
    if (stop) return false;
    if (long_reader) {
      if (!add_to_long_line(piece)) return false;
      continue;
    }
    const std::size_t room = part_size - std::min(current.size(), part_size - 1);
    const std::size_t take = std::min(piece.size(), room);
    if (current.capacity() == 0) current = fresh_text();
    current.append(piece.substr(0, take));
    piece.remove_prefix(take);
    cut_parts();
  }
  return !stop;
}

std::optional<FactBase> FactBaseReader::Work::finish(ParseError* error_out) {
  if (placed) {
    stop_threads();
    parts.clear();
    if (failed && error_out) *error_out = error;
    if (failed || read_failed) return std::nullopt;
    return std::move(facts);
  }
  if (sequential_reader) {
    const bool read = sequential_reader->finish(error_out);
    sequential_reader.reset();
    if (!read) return std::nullopt;
    return std::move(sequential);
  }
  if (long_reader) close_long_line(true);
  if (!stop && (!current.empty() || at_text_start)) {
    // The last lines (the last may have no line end), read here.
    auto part = std::make_unique<Part>();
    part->start = next_start();
    part->text = std::move(current);
    Part& last = *part;
    {
      const std::lock_guard lock(mutex);
      parts.push_back(std::move(part));
      ++unread;
    }
    read_and_mark(last);
  }
  // Reads what is still queued and joins the parts as they are read.
  for (;;) {
    Part* part = nullptr;
    if (take_queued(&part)) {
      read_and_mark(*part);
    } else {
      std::unique_lock lock(mutex);
      settled.wait(lock, [&] {
        return unread == 0 || (joined < parts.size() && parts[joined]->done);
      });
      if (unread == 0) break;
    }
    join_ready();
  }
  stop_threads();
  std::vector<std::string>().swap(spare);
  join_ready();
  parts.clear();
  if (failed) {
    if (error_out) *error_out = error;
    return std::nullopt;
  }
  return std::move(facts);
}

// Reading at places: parts are claimed in text order, by the helpers and by
// the caller's thread, which also joins them in text order as they are read.
// False when no part is left to read; also (without `wait`) when the next
// is too far ahead of the joining, which a helper waits for.
bool FactBaseReader::Work::claim(std::size_t* index, bool wait) {
  std::unique_lock lock(mutex);
  const auto none_left = [&] {
    return closing || next_part >= parts.size() || next_part > first_stop.load();
  };
  const auto ready = [&] { return none_left() || next_part < joined + window; };
  if (wait) {
    wake.wait(lock, ready);
  } else if (!ready()) {
    return false;
  }
  if (none_left()) return false;
  *index = next_part++;
  return true;
}

void FactBaseReader::Work::serve_at() {
  std::unique_ptr<char[]> buffer;
  try {
    buffer = std::make_unique_for_overwrite<char[]>(piece_size);
  } catch (const std::bad_alloc&) {
    return;  // the others read the parts
  }
  std::size_t index = 0;
  while (claim(&index, true)) read_placed(index, buffer.get());
}

void FactBaseReader::Work::read_placed(std::size_t index, char* buffer) {
  Part& part = *parts[index];
  try {
    read_part_at(part, index, buffer);
  } catch (...) {
    part.failure = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex);
    if ((!part.read || part.ended || part.failure) && index < first_stop.load()) {
      first_stop = index;
    }
    part.done = true;
  }
  settled.notify_all();
  wake.notify_all();  // the helpers waiting for the window see a stop
}

// Part `index` read in pieces: from the byte before its nominal offset on,
// its lines start after the first line end (the part holds none when that
// is at or after the byte before the next part's offset) and end at the
// first line end at or after the byte before the next part's offset. A part
// after one that stopped is left (it is never joined).
void FactBaseReader::Work::read_part_at(Part& part, std::size_t index, char* buffer) const {
  const std::uint64_t nominal = std::uint64_t{index} * part_size;
  const std::uint64_t cut = nominal + part_size - 1;
  std::uint64_t at = index == 0 ? 0 : nominal - 1;
  bool seeking = index > 0;
  RecordTextReader reader(store_into(part.facts), index == 0 ? RecordTextReader::Start::text
                                                             : RecordTextReader::Start::line);
  bool more = true;
  bool last = false;
  while (more && !last && at < text_size) {
    if (stopped_before(index)) return;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(piece_size, text_size - at));
    if (!(*read_text)(at, buffer, count, &part.reason)) {
      part.read_failed = true;
      return;
    }
    std::string_view piece(buffer, count);
    std::uint64_t piece_at = at;
    at += count;
    if (seeking) {
      const auto before_cut =
          static_cast<std::size_t>(std::min<std::uint64_t>(count, cut - piece_at));
      const void* found = std::memchr(piece.data(), '\n', before_cut);
      if (found == nullptr) {
        if (piece_at + count >= cut) break;  // no line starts in the part
        continue;
      }
      const auto skip =
          static_cast<std::size_t>(static_cast<const char*>(found) - piece.data()) + 1;
      piece.remove_prefix(skip);
      piece_at += skip;
      seeking = false;
    }
    if (piece_at + piece.size() > cut) {
      const std::size_t from = cut > piece_at ? static_cast<std::size_t>(cut - piece_at) : 0;
      const void* found = std::memchr(piece.data() + from, '\n', piece.size() - from);
      if (found != nullptr) {
        piece = piece.substr(
            0, static_cast<std::size_t>(static_cast<const char*>(found) - piece.data()) + 1);
        last = true;
      }
    }
    more = reader.add(piece);
  }
  part.read = reader.finish(&part.error);
  part.ended = part.read && !more;
  part.lines = reader.lines_read();
}

bool FactBaseReader::Work::read_at(std::uint64_t size, const ReadAt& read,
                                   const std::function<void()>& poll, std::string* reason) {
  placed = true;
  text_size = size;
  read_text = &read;
  const std::uint64_t count = std::max<std::uint64_t>((size + part_size - 1) / part_size, 1);
  parts.reserve(static_cast<std::size_t>(count));
  for (std::uint64_t i = 0; i < count; ++i) parts.push_back(std::make_unique<Part>());
  window = 2 * (std::size_t{threads} + 1);
  // The helpers are gone before this returns, also by an exception: the
  // reading function may not outlive the call.
  struct Joined {
    Work& work;
    ~Joined() { work.stop_threads(); }
  } joined_at_end{*this};
  // A text of one part is read by the caller's thread alone.
  if (parts.size() > 1)
    start_pool(static_cast<unsigned>(std::min<std::size_t>(threads, parts.size())));
  const auto buffer = std::make_unique_for_overwrite<char[]>(piece_size);
  for (;;) {
    join_ready();
    if (joined_all || joined == parts.size()) break;
    // The caller's thread reads a part too when none is ready to join (with
    // one or two helpers it would otherwise wait most of the time).
    std::size_t index = 0;
    if (claim(&index, false)) {
      read_placed(index, buffer.get());
    } else {
      std::unique_lock lock(mutex);
      settled.wait_for(lock, std::chrono::milliseconds(10), [&] { return parts[joined]->done; });
    }
    if (poll) poll();
  }
  stop_threads();
  if (read_failed) {
    if (reason) *reason = failure_reason;
    return false;
  }
  return true;
}

FactBaseReader::FactBaseReader() : FactBaseReader(helper_threads()) {}

FactBaseReader::FactBaseReader(unsigned threads, std::size_t part_size, std::size_t piece_size)
    : work_(std::make_unique<Work>(threads, part_size, piece_size)) {}

FactBaseReader::~FactBaseReader() = default;

bool FactBaseReader::add(std::string_view piece) {
  return work_->add(piece);
}

bool FactBaseReader::read_at(std::uint64_t size, const ReadAt& read,
                             const std::function<void()>& poll, std::string* reason) {
  return work_->read_at(size, read, poll, reason);
}

std::optional<FactBase> FactBaseReader::finish(ParseError* error) {
  return work_->finish(error);
}

unsigned FactBaseReader::threads() const {
  return work_->threads;
}

std::optional<FactBase> read_fact_base(std::string_view text, ParseError* error) {
  FactBaseReader reader;
  reader.add(text);
  return reader.finish(error);
}

}  // namespace kovi
