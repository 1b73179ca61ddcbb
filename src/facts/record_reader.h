// Reading the text form of fact-base records (the case file and the fact
// file): one record per line, e.g. fact(["claimant","JANE Q. SAMPLE"]).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

// Where a text could not be read: line and column count from 1 (the column in
// characters), `expected` says what should have stood there.
struct ParseError {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string expected;
};

// Reads one line (without its line end) as a record.
std::optional<Record> parse_record(std::string_view line, ParseError* error);

// Reads a record text that comes in pieces of any size, in one pass: every
// line is read as soon as its line end has come (a line cut between two
// pieces waits for the rest), and each record read is handed to `take` in
// text order (its characters live until the next line is read). Blanks and
// tabs may stand between tokens, lines may end in CR LF, empty lines are
// skipped, a Ctrl-Z ends the text and a UTF-8 byte-order mark at its start is
// skipped. A line cut between pieces is held only as long as it can still be
// a record: one that can no longer be is refused at once.
class RecordTextReader {
 public:
  using Take = std::function<void(const PackedRecord&)>;
  // Where the text read begins: at the start of a text (a byte-order mark
  // there is skipped) or at the start of a line within one.
  enum class Start : std::uint8_t { text, line };
  explicit RecordTextReader(Take take, Start start = Start::text);
  ~RecordTextReader();
  RecordTextReader(const RecordTextReader&) = delete;
  RecordTextReader& operator=(const RecordTextReader&) = delete;

  // Reads the piece's lines. False when no more text is wanted: the text has
  // ended (a Ctrl-Z) or a line is bad.
  bool add(std::string_view piece);
  // Reads the last line if the text did not end with a line end. False, with
  // the bad line's place and what was expected, when a line was bad.
  bool finish(ParseError* error);
  // The lines read so far (blank ones included).
  std::size_t lines_read() const { return line_number_; }

 private:
  struct Line;
  enum class State { reading, ended, failed };
  // A line cut between pieces longer than this gives its buffer back.
  static constexpr std::size_t kKeepPending = 1 << 20;
  // Leading blanks of a line cut between pieces, from this many on, are
  // counted instead of held.
  static constexpr std::size_t kKeepBlanks = 1 << 16;

  // Reads a line of a piece that ends at piece_end (where it lies when the
  // piece holds the padding after it, else copied with padding after it),
  // the line in pending_ (where it is), or a line with padding after it;
  // give_back, when given, is the line's buffer, emptied once its record
  // has been read.
  bool add_lines(std::string_view piece);
  // Follows the line in pending_ as it grows; false once it has been read
  // (it can no longer be a record, or the text ended in it).
  bool follow_pending();
  bool read_line(std::string_view line, const char* piece_end);
  bool read_pending();
  bool read_padded(std::string_view line, std::string* give_back);

  Take take_;
  std::unique_ptr<Line> line_;  // the buffers of the line being read
  std::string pending_;         // the start of a line whose end has not come
  std::string head_;            // the text's first bytes, until the mark is known
  bool mark_checked_ = false;
  std::size_t line_number_ = 0;
  std::size_t dropped_blanks_ = 0;  // leading blanks of the line being read, not held
  State state_ = State::reading;
  ParseError error_;
};

// Reads a whole text of records, one per line (as RecordTextReader). All or
// nothing: on a bad line the error names it and no record is given.
std::optional<std::vector<Record>> parse_records(std::string_view text, ParseError* error);

// "file:line:column: expected ..." style message for a parse error.
std::string describe_parse_error(std::string_view file_name, const ParseError& error);

}  // namespace kovi
