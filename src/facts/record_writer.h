// Writing the text form of fact-base records, as the fact file holds them:
// one record per line, e.g. fact(["claimant","JANE Q. SAMPLE"]).
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

// A record written as the fact file writes it (no line end): no blanks
// between tokens, strings in double quotes with \n, \" and \\ escaped, a
// record kind without arguments as its name alone.
std::string format_record(const Record& record);
void append_record(std::string& out, const Record& record);

// A list of strings in list notation: ["a","b"], "[]" when empty, with the
// same escapes as inside records.
std::string list_notation(const Strings& list);
// The same for a list of views, followed by `after` (a line end, say, so
// that a list of many labels and what ends its line are made as one text),
// with room for a quarter more after it.
std::string list_notation_of_views(std::span<const std::string_view> list,
                                   std::string_view after = {});

// Takes text in pieces; false when no more is wanted (a write failed).
using TextSink = std::function<bool(std::string_view piece)>;

// The whole fact base, kind by kind in kind-number order, each kind front to
// end, one record per line, each line ended by "\n": written to `put` in
// pieces of at most 256 KB (format_fact_base gives the same text whole).
// False as soon as `put` refuses a piece. A kind of many records is written
// on up to `threads` threads besides the caller's (by default
// helper_threads(), at most three); the text is the same however many.
bool write_fact_base(const FactBase& facts, const TextSink& put);

// How a fact base is written on several threads: a kind of at least
// `from_records` records in batches of `batch_records`.
struct WriteThreads {
  unsigned threads = 0;
  std::size_t from_records = 65536;
  std::size_t batch_records = 4096;
};
bool write_fact_base(const FactBase& facts, const TextSink& put, const WriteThreads& how);
std::string format_fact_base(const FactBase& facts);

}  // namespace kovi
