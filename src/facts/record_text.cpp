#include "facts/record_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/utf8.h"

namespace kovi {

namespace {

constexpr char kCtrlZ = 26;

constexpr std::string_view kExpectKind =
    "expected a record kind (insmode, lineinpstate, lineinpflag, fact, logtext, nofact, "
    "ruleexists)";
constexpr std::string_view kExpectString = "expected a string in double quotes";
constexpr std::string_view kExpectStringOrClose = "expected a string in double quotes or ']'";
constexpr std::string_view kExpectList = "expected '[' to start a list of strings";
constexpr std::string_view kExpectCommaOrClose = "expected ',' or ']'";
constexpr std::string_view kExpectComma = "expected ','";
constexpr std::string_view kExpectOpen = "expected '('";
constexpr std::string_view kExpectCloseParen = "expected ')'";
constexpr std::string_view kExpectInteger = "expected an integer";
constexpr std::string_view kIntegerRange =
    "expected an integer from -9223372036854775808 to 9223372036854775807";
constexpr std::string_view kUnterminated = "unterminated string";
constexpr std::string_view kTrailing = "unexpected text after the record";

struct KindWord {
  std::string_view word;
  Kind kind;
};
constexpr std::array<KindWord, 7> kKindWords = {{
    {"insmode", Kind::insmode},
    {"lineinpstate", Kind::lineinpstate},
    {"lineinpflag", Kind::lineinpflag},
    {"fact", Kind::fact},
    {"logtext", Kind::logtext},
    {"nofact", Kind::nofact},
    {"ruleexists", Kind::ruleexists},
}};

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// What one line held.
enum class LineOutcome { record, blank, end_of_text, error };

// Reads one line of the record text. Strings without escapes are views into
// the line; strings with escapes are decoded into `scratch`, which holds
// room for the whole line so that it never moves while the views into it
// are alive (a decoded string is never longer than its text).
// A Ctrl-Z outside a string ends the text; inside a string it is a byte
// like any other.
class LineParser {
 public:
  LineParser(std::string_view line, std::string& scratch, std::vector<std::string_view>& strings)
      : line_(line), scratch_(scratch), strings_(strings) {
    scratch_.clear();
    strings_.clear();
  }

  LineOutcome parse() {
    skip_blanks();
    if (at_end()) {
      // Nothing to read; should a record be required here, a kind was due.
      error_offset_ = pos_;
      error_text_ = kExpectKind;
      return hit_ctrl_z() ? LineOutcome::end_of_text : LineOutcome::blank;
    }
    if (!parse_kind() || !parse_arguments()) return LineOutcome::error;
    skip_blanks();
    if (!at_end()) return fail(kTrailing);
    return LineOutcome::record;
  }

  Kind kind() const { return kind_; }
  std::int64_t number() const { return number_; }
  bool ended_text() const { return hit_ctrl_z(); }
  std::size_t error_offset() const { return error_offset_; }
  std::string_view error_text() const { return error_text_; }
  std::string_view line() const { return line_; }

 private:
  // The end of the line, or a Ctrl-Z outside a string.
  bool at_end() const { return pos_ >= line_.size() || line_[pos_] == kCtrlZ; }
  bool hit_ctrl_z() const { return pos_ < line_.size() && line_[pos_] == kCtrlZ; }
  char peek() const { return at_end() ? '\0' : line_[pos_]; }

  void skip_blanks() {
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }

  LineOutcome fail(std::string_view what) { return fail_at(pos_, what); }
  LineOutcome fail_at(std::size_t offset, std::string_view what) {
    error_offset_ = offset;
    error_text_ = std::string(what);
    return LineOutcome::error;
  }

  // Skips blanks, then takes the character c.
  bool expect(char c, std::string_view what) {
    skip_blanks();
    if (peek() != c) {
      fail(what);
      return false;
    }
    ++pos_;
    return true;
  }

  bool parse_kind() {
    const std::size_t start = pos_;
    while (pos_ < line_.size() && is_word_char(line_[pos_])) ++pos_;
    const std::string_view word = line_.substr(start, pos_ - start);
    for (const KindWord& k : kKindWords) {
      if (k.word == word) {
        kind_ = k.kind;
        return true;
      }
    }
    fail_at(start, kExpectKind);
    return false;
  }

  bool parse_arguments() {
    switch (kind_) {
      case Kind::insmode:
      case Kind::lineinpflag:
        // The bare name, or the name with an empty pair of parentheses.
        skip_blanks();
        if (peek() != '(') return true;
        ++pos_;
        return expect(')', kExpectCloseParen);
      case Kind::fact:
      case Kind::nofact:
      case Kind::ruleexists:
        return expect('(', kExpectOpen) && parse_list() && expect(')', kExpectCloseParen);
      case Kind::logtext:
        return expect('(', kExpectOpen) && parse_string(kExpectString) &&
               expect(',', kExpectComma) && parse_string(kExpectString) &&
               expect(')', kExpectCloseParen);
      case Kind::lineinpstate:
        return expect('(', kExpectOpen) && parse_string(kExpectString) &&
               expect(',', kExpectComma) && parse_integer() && expect(')', kExpectCloseParen);
    }
    return false;
  }

  bool parse_list() {
    if (!expect('[', kExpectList)) return false;
    skip_blanks();
    if (peek() == ']') {
      ++pos_;
      return true;
    }
    if (!parse_string(kExpectStringOrClose)) return false;
    for (;;) {
      skip_blanks();
      const char c = peek();
      if (c == ']') {
        ++pos_;
        return true;
      }
      if (c != ',') {
        fail(kExpectCommaOrClose);
        return false;
      }
      ++pos_;
      if (!parse_string(kExpectString)) return false;
    }
  }

  // A string in double quotes; `what` names what was expected if there is
  // no opening quote.
  bool parse_string(std::string_view what) {
    skip_blanks();
    if (peek() != '"') {
      fail(what);
      return false;
    }
    const std::size_t open = pos_++;
    const std::size_t start = pos_;
    const char* const data = line_.data();
    const std::size_t size = line_.size();
    std::size_t i = start;
    while (i < size && data[i] != '"' && data[i] != '\\') ++i;
    if (i >= size) {
      fail_at(open, kUnterminated);
      return false;
    }
    if (data[i] == '"') {
      strings_.push_back(line_.substr(start, i - start));
      pos_ = i + 1;
      return true;
    }
    // At least one escape: decode into the scratch buffer. It is made large
    // enough for the whole line at the first escape of the line, before any
    // view into it exists.
    if (scratch_.capacity() < line_.size()) scratch_.reserve(line_.size());
    const std::size_t out_start = scratch_.size();
    scratch_.append(data + start, i - start);
    while (i < size) {
      const char c = data[i];
      if (c == '"') {
        strings_.emplace_back(scratch_.data() + out_start, scratch_.size() - out_start);
        pos_ = i + 1;
        return true;
      }
      if (c != '\\') {
        std::size_t run = i;
        while (run < size && data[run] != '"' && data[run] != '\\') ++run;
        scratch_.append(data + i, run - i);
        i = run;
        continue;
      }
      if (i + 1 >= size) break;
      switch (data[i + 1]) {
        case 'n':
          scratch_.push_back('\n');
          break;
        case 't':
          scratch_.push_back('\t');
          break;
        case '"':
          scratch_.push_back('"');
          break;
        case '\\':
          scratch_.push_back('\\');
          break;
        default:
          fail_at(i, unknown_escape(i + 1));
          return false;
      }
      i += 2;
    }
    fail_at(open, kUnterminated);
    return false;
  }

  // The message for a backslash followed by the character at `at`.
  std::string unknown_escape(std::size_t at) const {
    const auto c = static_cast<unsigned char>(line_[at]);
    if (c > 0x20 && c < 0x7F) {
      return std::string("unknown escape \\") + static_cast<char>(c) + " in a string";
    }
    if (c >= 0x80) {
      // A printable character of several bytes is shown as it is; a C1
      // control character is not.
      const std::string_view character = line_.substr(at, utf8::char_length(line_, at));
      if (character.size() > 1 && utf8::decode(character)[0] >= 0xA0) {
        return "unknown escape \\" + std::string(character) + " in a string";
      }
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "unknown escape in a string: a backslash followed by byte 0x";
    text += kHex[c >> 4];
    text += kHex[c & 0xF];
    return text;
  }

  // A decimal integer that fits in 64 bits, with an optional minus sign.
  bool parse_integer() {
    skip_blanks();
    const std::size_t start = pos_;
    const bool negative = peek() == '-';
    if (negative) ++pos_;
    if (peek() < '0' || peek() > '9') {
      fail_at(start, kExpectInteger);
      return false;
    }
    // Accumulate as a negative number so that the smallest value fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    while (peek() >= '0' && peek() <= '9') {
      const int digit = line_[pos_] - '0';
      if (value < (kMin + digit) / 10) {
        fail_at(start, kIntegerRange);
        return false;
      }
      value = value * 10 - digit;
      ++pos_;
    }
    if (!negative) {
      if (value == kMin) {
        fail_at(start, kIntegerRange);
        return false;
      }
      value = -value;
    }
    number_ = value;
    return true;
  }

  std::string_view line_;
  std::string& scratch_;
  std::vector<std::string_view>& strings_;
  std::size_t pos_ = 0;
  Kind kind_ = Kind::fact;
  std::int64_t number_ = 0;
  std::size_t error_offset_ = 0;
  std::string error_text_;
};

void set_error(ParseError* error, std::size_t line_number, const LineParser& parser) {
  if (!error) return;
  error->line = line_number;
  error->column = utf8::length(parser.line().substr(0, parser.error_offset())) + 1;
  error->expected = std::string(parser.error_text());
}

// Writing. Every character is written through a pointer into space made
// beforehand: for one record the exact size of its text, for a whole fact
// base a buffer with room for the largest text the record could give. No
// character costs a check of the output's capacity.

// The bytes that a string cannot hold as they are: each takes a backslash.
constexpr std::array<std::uint8_t, 256> kEscapes = [] {
  std::array<std::uint8_t, 256> table{};
  table[static_cast<unsigned char>('\n')] = 1;
  table[static_cast<unsigned char>('"')] = 1;
  table[static_cast<unsigned char>('\\')] = 1;
  return table;
}();

std::size_t string_size(std::string_view text) {
  std::size_t escapes = 0;
  for (const char c : text) escapes += kEscapes[static_cast<unsigned char>(c)];
  return text.size() + escapes + 2;
}

char* put(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Strings are mostly short: copying byte by byte beats a call per run.
char* put_string(char* out, std::string_view text) {
  *out++ = '"';
  for (const char c : text) {
    if (kEscapes[static_cast<unsigned char>(c)]) [[unlikely]] {
      *out++ = '\\';
      *out++ = c == '\n' ? 'n' : c;
    } else {
      *out++ = c;
    }
  }
  *out++ = '"';
  return out;
}

// A record taken apart for writing: its kind, its number and views of its
// strings. For logtext and lineinpstate, a record holding fewer strings than
// the kind's arguments need (records made by the program always hold them)
// is written with "" for the missing ones.
class RecordParts {
 public:
  void take(const Record& record) {
    kind_ = record.kind();
    number_ = record.number();
    strings_.clear();
    for (std::size_t i = 0, n = record.size(); i < n; ++i) strings_.push_back(record.at(i));
    const std::size_t needed = kind_ == Kind::logtext ? 2 : kind_ == Kind::lineinpstate ? 1 : 0;
    while (strings_.size() < needed) strings_.emplace_back();
  }
  void take(const Strings& list) {
    kind_ = Kind::fact;
    strings_.assign(list.begin(), list.end());
  }

  // At least the size of the text; with escapes the exact size is smaller.
  std::size_t size_bound() const {
    std::size_t n = kind_name(kind_).size() + 24;
    for (std::string_view s : strings_) n += 2 * s.size() + 3;
    return n;
  }

  std::size_t list_size() const {
    std::size_t n = 2 + (strings_.empty() ? 0 : strings_.size() - 1);
    for (std::string_view s : strings_) n += string_size(s);
    return n;
  }

  std::size_t record_size() const {
    const std::size_t name = kind_name(kind_).size();
    switch (kind_) {
      case Kind::insmode:
      case Kind::lineinpflag:
        return name;
      case Kind::fact:
      case Kind::nofact:
      case Kind::ruleexists:
        return name + 2 + list_size();
      case Kind::logtext:
        return name + 3 + string_size(strings_[0]) + string_size(strings_[1]);
      case Kind::lineinpstate:
        return name + 3 + string_size(strings_[0]) + Decimal(number_).size;
    }
    return name;
  }

  char* put_list(char* out) const {
    *out++ = '[';
    for (std::size_t i = 0; i < strings_.size(); ++i) {
      if (i > 0) *out++ = ',';
      out = put_string(out, strings_[i]);
    }
    *out++ = ']';
    return out;
  }

  // Writes exactly record_size() bytes.
  char* put_record(char* out) const {
    out = put(out, kind_name(kind_));
    switch (kind_) {
      case Kind::insmode:
      case Kind::lineinpflag:
        return out;
      case Kind::fact:
      case Kind::nofact:
      case Kind::ruleexists:
        *out++ = '(';
        out = put_list(out);
        *out++ = ')';
        return out;
      case Kind::logtext:
        *out++ = '(';
        out = put_string(out, strings_[0]);
        *out++ = ',';
        out = put_string(out, strings_[1]);
        *out++ = ')';
        return out;
      case Kind::lineinpstate:
        *out++ = '(';
        out = put_string(out, strings_[0]);
        *out++ = ',';
        out = put(out, Decimal(number_).text());
        *out++ = ')';
        return out;
    }
    return out;
  }

 private:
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

  Kind kind_ = Kind::fact;
  std::int64_t number_ = 0;
  std::vector<std::string_view> strings_;
};

// Collects text in a buffer and hands it to the output string in large
// pieces; a record too large for the buffer goes to the output directly.
class BufferedText {
 public:
  explicit BufferedText(std::string& out) : out_(out) {}
  BufferedText(const BufferedText&) = delete;
  BufferedText& operator=(const BufferedText&) = delete;
  ~BufferedText() { flush(); }

  void add_line(const RecordParts& parts) {
    const std::size_t bound = parts.size_bound() + 1;
    if (bound > kSize - used_) flush();
    if (bound > kSize) {
      const std::size_t start = out_.size();
      out_.resize(start + parts.record_size() + 1);
      *parts.put_record(out_.data() + start) = '\n';
      return;
    }
    char* end = parts.put_record(buffer_.data() + used_);
    *end++ = '\n';
    used_ = static_cast<std::size_t>(end - buffer_.data());
  }

  void flush() {
    out_.append(buffer_.data(), used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kSize = std::size_t{64} * 1024;
  std::string& out_;
  std::array<char, kSize> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

std::optional<Record> parse_record(std::string_view line, ParseError* error) {
  std::string scratch;
  std::vector<std::string_view> strings;
  LineParser parser(line, scratch, strings);
  switch (parser.parse()) {
    case LineOutcome::record:
      return Record(parser.kind(), strings, parser.number());
    case LineOutcome::blank:
    case LineOutcome::end_of_text:
    case LineOutcome::error:
      set_error(error, 1, parser);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::vector<Record>> parse_records(std::string_view text, ParseError* error) {
  std::vector<Record> records;
  // One record per line at most, and a line with a record holds at least
  // the seven characters of "insmode" or "logtext": size the vector once.
  {
    std::size_t lines = 1;
    for (const char *p = text.data(), *end = p + text.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
         ++p) {
      ++lines;
    }
    records.reserve(std::min(lines, text.size() / 7 + 1));
  }
  std::string scratch;
  std::vector<std::string_view> strings;
  std::size_t line_number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++line_number;
    const char* nl =
        static_cast<const char*>(std::memchr(text.data() + pos, '\n', text.size() - pos));
    const std::size_t end = nl ? static_cast<std::size_t>(nl - text.data()) : text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;

    LineParser parser(line, scratch, strings);
    switch (parser.parse()) {
      case LineOutcome::blank:
        continue;
      case LineOutcome::end_of_text:
        return records;
      case LineOutcome::error:
        set_error(error, line_number, parser);
        return std::nullopt;
      case LineOutcome::record:
        records.emplace_back(parser.kind(), strings, parser.number());
        if (parser.ended_text()) return records;
        continue;
    }
  }
  return records;
}

std::string describe_parse_error(std::string_view file_name, const ParseError& error) {
  std::string text(file_name);
  text += ':';
  text += std::to_string(error.line);
  text += ':';
  text += std::to_string(error.column);
  text += ": ";
  text += error.expected;
  return text;
}

void append_record(std::string& out, const Record& record) {
  RecordParts parts;
  parts.take(record);
  const std::size_t start = out.size();
  out.resize(start + parts.record_size());
  parts.put_record(out.data() + start);
}

std::string format_record(const Record& record) {
  std::string out;
  append_record(out, record);
  return out;
}

std::string list_notation(const Strings& list) {
  RecordParts parts;
  parts.take(list);
  std::string out(parts.list_size(), '\0');
  parts.put_list(out.data());
  return out;
}

std::string format_fact_base(const FactBase& facts) {
  // Room for the text as it would be without escapes, and a little more.
  std::size_t plain = 0;
  for (Kind kind : kAllKinds) {
    for (const Record& record : facts.records(kind)) {
      plain += kind_name(kind).size() + 5 + 3 * record.size();
      for (std::size_t i = 0, n = record.size(); i < n; ++i) plain += record.at(i).size();
    }
  }
  std::string out;
  out.reserve(plain + plain / 32);
  {
    BufferedText text(out);
    RecordParts parts;
    for (Kind kind : kAllKinds) {
      for (const Record& record : facts.records(kind)) {
        parts.take(record);
        text.add_line(parts);
      }
    }
  }
  return out;
}

}  // namespace kovi
