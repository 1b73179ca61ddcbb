// Feeds arbitrary bytes to the record text reader. Whatever the input, the
// reader must neither crash nor hang; when it reads the text, writing the
// records and reading them back must give the same records in the same
// order, and writing them again must give the same text. The text read in
// pieces (cut where the input's first byte says) must read as the whole, and
// a fact base of its records written in pieces must give the same text.
// The text cut into parts at line ends and read on several threads (parts
// and threads as the input's third and fourth bytes say) must read as the
// whole, its errors counted from the text's first line; the base written on
// several threads, in batches, must give the text written record by record.
// The text read at places (each part reading its own bytes, cut at nominal
// offsets) must read as the whole too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "facts/record_text.h"

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "record_text_fuzz: %s\n", what);
  std::abort();
}

// A reading of the text another way gave the error the whole text gave.
bool same_error(const kovi::ParseError& got, const kovi::ParseError& whole) {
  return got.line == whole.line && got.column == whole.column && got.expected == whole.expected;
}

// A fact base read another way holds the records the whole text gave.
bool same_records(const kovi::FactBase& facts, const std::vector<kovi::Record>& records) {
  kovi::FactBase whole;
  for (const kovi::Record& record : records) whole.add_end(record);
  return kovi::format_fact_base(facts) == kovi::format_fact_base(whole);
}

std::string write_all(const std::vector<kovi::Record>& records) {
  std::string text;
  for (const kovi::Record& record : records) {
    kovi::append_record(text, record);
    text.push_back('\n');
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  kovi::ParseError error;
  const auto records = kovi::parse_records(input, &error);
  if (!records) {
    if (error.line == 0 || error.column == 0 || error.expected.empty()) {
      fail("a refused text gave no line, column or reason");
    }
    (void)kovi::describe_parse_error("blcase.kvi", error);
  } else {
    const std::string text = write_all(*records);
    kovi::ParseError again_error;
    const auto again = kovi::parse_records(text, &again_error);
    if (!again) fail("written records could not be read back");
    if (*again != *records) fail("records read back differ from those written");
    if (write_all(*again) != text) fail("writing the records again changed the text");
    for (const kovi::Record& record : *records) {
      const auto one = kovi::parse_record(kovi::format_record(record), nullptr);
      if (!one || !(*one == record)) fail("a single record did not read back");
    }
  }

  // The same text in pieces: a first piece of as many bytes as the first
  // byte says, then pieces of as many as the second byte says (at least 1).
  {
    const std::size_t first = size > 0 ? data[0] : 0;
    const std::size_t step = size > 1 ? std::size_t{data[1]} + 1 : 1;
    std::vector<kovi::Record> pieced;
    kovi::RecordTextReader reader([&](const kovi::PackedRecord& r) { pieced.emplace_back(r); });
    bool more = reader.add(input.substr(0, std::min(first, input.size())));
    for (std::size_t at = std::min(first, input.size()); more && at < input.size(); at += step) {
      more = reader.add(input.substr(at, step));
    }
    kovi::ParseError pieced_error;
    const bool read = reader.finish(&pieced_error);
    if (read != records.has_value()) fail("the text in pieces read otherwise than whole");
    if (read && pieced != *records) fail("the text in pieces gave other records");
    if (!read && !same_error(pieced_error, error)) fail("the text in pieces gave another error");
    if (read) {
      const std::optional<kovi::FactBase> facts = kovi::read_fact_base(input, nullptr);
      if (!facts) fail("read_fact_base refused a text that reads");
      std::string written;
      kovi::write_fact_base(*facts, [&](std::string_view piece) {
        written.append(piece);
        return true;
      });
      if (written != kovi::format_fact_base(*facts)) fail("pieces differ from the whole text");
      const auto again = kovi::parse_records(written, nullptr);
      if (!again || again->size() != records->size()) fail("the fact base did not read back");
    }
  }

  // The same text in parts on several threads, in the same pieces.
  {
    const std::size_t step = size > 1 ? std::size_t{data[1]} + 1 : 1;
    const unsigned threads = size > 2 ? data[2] % 4 : 0;
    const std::size_t part = size > 3 ? std::size_t{data[3]} + 1 : 1;
    kovi::FactBaseReader reader(threads, part);
    for (std::size_t at = 0; at < input.size(); at += step) {
      if (!reader.add(input.substr(at, step))) break;
    }
    kovi::ParseError parts_error;
    const std::optional<kovi::FactBase> facts = reader.finish(&parts_error);
    if (facts.has_value() != records.has_value()) fail("the text in parts read otherwise than whole");
    if (!facts && !same_error(parts_error, error)) fail("the text in parts gave another error");
    if (facts) {
      if (!same_records(*facts, *records)) fail("the text in parts gave other records");
      const std::string expected = kovi::format_fact_base(*facts);
      std::string written;
      const std::size_t batch = (size > 0 ? std::size_t{data[0]} % 8 : 0) + 1;
      const kovi::WriteThreads how{threads + 1, 1, batch};
      kovi::write_fact_base(*facts, [&](std::string_view piece) {
        written.append(piece);
        return true;
      }, how);
      if (written != expected) fail("the base written on several threads gave another text");
    }
  }

  // The same text read at places, as a regular file is: parts of as many
  // bytes as the fourth byte says, each read in pieces of as many as the
  // second says by the thread that reads its lines (0 to 3 helpers, as the
  // third byte says), so that the cuts fall anywhere.
  {
    const std::size_t piece = size > 1 ? std::size_t{data[1]} + 1 : 1;
    const unsigned threads = size > 2 ? data[2] % 4 : 0;
    const std::size_t part = size > 3 ? std::size_t{data[3]} + 1 : 1;
    kovi::FactBaseReader reader(threads, part, piece);
    const kovi::FactBaseReader::ReadAt read = [&](std::uint64_t offset, char* to,
                                                  std::size_t count, std::string*) {
      if (offset > input.size() || count > input.size() - offset) fail("a read beyond the text");
      input.copy(to, count, static_cast<std::size_t>(offset));
      return true;
    };
    if (!reader.read_at(input.size(), read, {}, nullptr)) fail("a read at places failed");
    kovi::ParseError placed_error;
    const std::optional<kovi::FactBase> facts = reader.finish(&placed_error);
    if (facts.has_value() != records.has_value()) fail("the text read at places read otherwise");
    if (!facts && !same_error(placed_error, error)) {
      fail("the text read at places gave another error");
    }
    if (facts) {
      if (!same_records(*facts, *records)) fail("the text read at places gave other records");
    }
  }

  // The first line alone through the one-line reader.
  const std::string_view first = input.substr(0, input.find('\n'));
  kovi::ParseError line_error;
  if (!kovi::parse_record(first, &line_error) && (line_error.line != 1 || line_error.column == 0)) {
    fail("a refused line gave no position");
  }
  return 0;
}
