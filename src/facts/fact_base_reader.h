// Reading a record text into a fact base, on several threads when the text
// is large: the text is cut into parts at line ends as it comes, each part is
// read into a fact base of its own, and the parts join in text order.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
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
class FactBaseReader {
 public:
  // Parts are read on up to `threads` threads besides the caller's (0: the
  // text is read as it comes, in the caller's thread); by default
  // helper_threads().
  FactBaseReader();
  explicit FactBaseReader(unsigned threads, std::size_t part_size = kPartSize);
  ~FactBaseReader();
  FactBaseReader(const FactBaseReader&) = delete;
  FactBaseReader& operator=(const FactBaseReader&) = delete;

  // As RecordTextReader::add: false when no more text is wanted.
  bool add(std::string_view piece);
  std::optional<FactBase> finish(ParseError* error);

  // The size from which a part is handed on, at its last line end.
  static constexpr std::size_t kPartSize = std::size_t{1} << 20;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// The same for a whole text.
std::optional<FactBase> read_fact_base(std::string_view text, ParseError* error);

}  // namespace kovi
