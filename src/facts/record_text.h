// The text form of fact-base records: one record per line, as the case file
// and the fact file write them, e.g. fact(["claimant","JANE Q. SAMPLE"]).
#pragma once

#include <cstddef>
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

// Reads a whole text of records, one per line: blanks and tabs between tokens,
// CR LF line ends, empty lines skipped, a Ctrl-Z ends the text. All or
// nothing: on a bad line the error names it and no record is given.
std::optional<std::vector<Record>> parse_records(std::string_view text, ParseError* error);

// "file:line:column: expected ..." style message for a parse error.
std::string describe_parse_error(std::string_view file_name, const ParseError& error);

// A record written as the fact file writes it (no line end): no blanks
// between tokens, strings in double quotes with \n, \" and \\ escaped, a
// record kind without arguments as its name alone.
std::string format_record(const Record& record);
void append_record(std::string& out, const Record& record);

// A list of strings in list notation: ["a","b"], "[]" when empty, with the
// same escapes as inside records.
std::string list_notation(const Strings& list);

// The whole fact base, kind by kind in kind-number order, each kind front to
// end, one record per line, each line ended by "\n".
std::string format_fact_base(const FactBase& facts);

}  // namespace kovi
