// Reading a record text into a fact base, on several threads when the text
// is large: the text is cut into parts at line ends (as it comes, or where
// each part lies in a text read at any place), each part is read into a fact
// base of its own, and the parts join in text order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"
#include "facts/record_reader.h"

namespace kovi {

// Reads a record text that comes in pieces into a fact base of its own, each
// record at the end of its kind, its strings in the base's own storage: all
// or nothing, the base is given only when every line has been read. The text
// reads as RecordTextReader reads it whole: the same records in the same
// order, and for a bad line the same error with its line counted from the
// start of the text.
//
// A text that can be read at any place (a regular file) is better read with
// read_at: each part then reads its own bytes, on the thread that reads it.
class FactBaseReader {
 public:
  // Reads `count` bytes of the text at `offset` (all within the text) into
  // `to`; false with the reason when they cannot be read. Called on several
  // threads at once.
  using ReadAt =
      std::function<bool(std::uint64_t offset, char* to, std::size_t count, std::string* reason)>;

  // Parts are read on up to `threads` threads besides the caller's (0: the
  // text is read as it comes, in the caller's thread); by default
  // helper_threads().
  FactBaseReader();
  // Parts of part_size bytes, read_at's parts read in pieces of piece_size.
  explicit FactBaseReader(unsigned threads, std::size_t part_size = kPartSize,
                          std::size_t piece_size = kPieceSize);
  ~FactBaseReader();
  FactBaseReader(const FactBaseReader&) = delete;
  FactBaseReader& operator=(const FactBaseReader&) = delete;

  // As RecordTextReader::add: false when no more text is wanted.
  bool add(std::string_view piece);
  // The whole text of `size` bytes that `read` reads, instead of add: cut at
  // nominal offsets of part_size, a part starts after the first line end at
  // or after the byte before its offset (the first at the text's start) and
  // ends at the first line end at or after the byte before the next part's
  // offset (or at the text's end), reading on as far as that takes; each
  // part is read, in pieces, on the thread that reads its lines; the
  // caller's thread joins the parts in text order, and reads one when none
  // is ready to join. Parts are read at most 2 x (threads + 1) ahead of the
  // joining, and none is begun after one that is bad or ends the text (those
  // begun stop at their next piece), so that a line that cannot be a record
  // costs a few parts at most. `poll` is called now and then on the caller's
  // thread (it may throw, which ends the reading).
  // False with the reason when a read failed before any bad line or the end
  // of the text; then, or else, finish gives the base or the error.
  bool read_at(std::uint64_t size, const ReadAt& read, const std::function<void()>& poll,
               std::string* reason);
  std::optional<FactBase> finish(ParseError* error);

  // The helper threads besides the caller's (0: read_at gains nothing).
  unsigned threads() const;

  // The size from which a part is handed on, at its last line end.
  static constexpr std::size_t kPartSize = std::size_t{1} << 20;
  // The pieces in which read_at's parts are read.
  static constexpr std::size_t kPieceSize = std::size_t{256} << 10;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// The same for a whole text.
std::optional<FactBase> read_fact_base(std::string_view text, ParseError* error);

}  // namespace kovi
