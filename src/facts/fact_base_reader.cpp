#include "facts/fact_base_reader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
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
  Work(unsigned thread_count, std::size_t part_bytes)
      : threads(thread_count), part_size(std::max<std::size_t>(part_bytes, 1)) {
    // On one core the text is read as it comes, in the caller's thread,
    // without copying it into parts.
    if (threads == 0) sequential_reader = std::make_unique<RecordTextReader>(store_into(sequential));
  }
  ~Work() { stop_threads(); }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  bool add(std::string_view piece);
  std::optional<FactBase> finish(ParseError* error_out);

 private:
  void join_ready();
  void cut_parts();
  bool add_to_long_line(std::string_view& piece);
  void close_long_line(bool more);
  void hand_on(std::unique_ptr<Part> part);
  void read_and_mark(Part& part);
  bool take_queued(Part** part);
  void serve();
  void start_pool();
  void stop_threads();
  std::string fresh_text();
  RecordTextReader::Start next_start() {
    return std::exchange(at_text_start, false) ? RecordTextReader::Start::text
                                               : RecordTextReader::Start::line;
  }

 public:
  const unsigned threads;
  const std::size_t part_size;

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
void FactBaseReader::Work::start_pool() {
  pool_started = true;
  pool.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) {
    try {
      pool.emplace_back([this] { serve(); });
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
  if (!pool_started) start_pool();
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
    }
    ++joined;
    if (part->failure) std::rethrow_exception(part->failure);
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

FactBaseReader::FactBaseReader() : FactBaseReader(helper_threads()) {}

FactBaseReader::FactBaseReader(unsigned threads, std::size_t part_size)
    : work_(std::make_unique<Work>(threads, part_size)) {}

FactBaseReader::~FactBaseReader() = default;

bool FactBaseReader::add(std::string_view piece) {
  return work_->add(piece);
}

std::optional<FactBase> FactBaseReader::finish(ParseError* error) {
  return work_->finish(error);
}

std::optional<FactBase> read_fact_base(std::string_view text, ParseError* error) {
  FactBaseReader reader;
  reader.add(text);
  return reader.finish(error);
}

}  // namespace kovi
