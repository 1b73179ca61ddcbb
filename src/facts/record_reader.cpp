#include "facts/record_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/utf8.h"
#include "facts/word_scan.h"

namespace kovi {

namespace {

constexpr char kCtrlZ = 26;
// A UTF-8 byte-order mark that some editors put at the start of a text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
constexpr std::string_view kTooManyStrings =
    "expected ']': a list holds at most 4294967295 strings";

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

using word_scan::bytes_equal;
using word_scan::first_marked;
using word_scan::load_word;
using word_scan::store_word;
using word_scan::kWordScan;

// The bytes readable after the end of a line being read (the rest of its
// piece, or the zero bytes after its copy), so that the scans read whole
// words without a check at every byte; what they find after the line's end
// is not taken.
constexpr std::size_t kLinePadding = 16;

// Copies the characters of a line from `from` on up to the first double
// quote or backslash to out, and gives the position of that quote or
// backslash (size when there is none). The line is followed by
// kLinePadding readable bytes, and out has room for size - from +
// kLinePadding bytes: whole words are copied, so bytes after the copied
// characters are overwritten.
std::size_t copy_plain(const char* data, std::size_t from, std::size_t size, char* out) {
  std::size_t i = from;
#if defined(__SSE2__)
  // Sixteen bytes at a time: most strings end in the first sixteen.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  for (; i < size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - from)), bytes);
    const int found = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    if (found != 0) {
      return std::min(size,
                      i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found))));
    }
  }
  return size;
#else
  if constexpr (kWordScan) {
    for (; i < size; i += 16) {
      const std::uint64_t low = load_word(data + i);
      const std::uint64_t high = load_word(data + i + 8);
      store_word(out + (i - from), low);
      store_word(out + (i - from) + 8, high);
      const std::uint64_t found_low = bytes_equal(low, '"') | bytes_equal(low, '\\');
      const std::uint64_t found_high = bytes_equal(high, '"') | bytes_equal(high, '\\');
      if (found_low | found_high) {
        const std::size_t at =
            i + (found_low ? first_marked(found_low) : 8 + first_marked(found_high));
        return std::min(at, size);
      }
    }
    return size;
  }
  for (; i < size && data[i] != '"' && data[i] != '\\'; ++i) out[i - from] = data[i];
  return i;
#endif
}

// The characters of record kind words.
constexpr std::array<bool, 256> kWordChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool is_word_char(char c) {
  return kWordChars[static_cast<unsigned char>(c)];
}

// What one line held.
enum class LineOutcome { record, blank, end_of_text, error };

// The line being read, copied with kLinePadding zero bytes after it, and the
// strings of its record as one run of characters and where each string ends
// in it. The run has room for the whole line (a decoded string is never
// longer than its text) and the padding, for the word copies. The buffers
// are kept from line to line.
class RecordChars {
 public:
  // Takes a copy of the line, padded; gives the copy, which the parser
  // reads.
  std::string_view start(std::string_view line) {
    const std::size_t needed = line.size() + kLinePadding;
    if (line_capacity_ < needed) {
      line_ = std::make_unique_for_overwrite<char[]>(needed);
      line_capacity_ = needed;
    }
    if (!line.empty()) std::memcpy(line_.get(), line.data(), line.size());
    std::memset(line_.get() + line.size(), 0, kLinePadding);
    prepare(line.size());
    return std::string_view(line_.get(), line.size());
  }
  // Makes room for the strings of a line of that size (already padded).
  void prepare(std::size_t line_size) {
    const std::size_t needed = line_size + kLinePadding;
    if (capacity_ < needed) {
      buffer_ = std::make_unique_for_overwrite<char[]>(needed);
      capacity_ = needed;
    }
    size_ = 0;
    ends_.clear();
  }
  // Gives back buffers much larger than ordinary lines need.
  void release_if_large() {
    if (line_capacity_ > kKeep) {
      line_.reset();
      line_capacity_ = 0;
    }
    if (capacity_ > kKeep) {
      buffer_.reset();
      capacity_ = 0;
      std::vector<std::size_t>().swap(ends_);
    }
  }

  // Where the next string's characters go.
  char* end() { return buffer_.get() + size_; }
  // The string of `length` characters written from end() on is complete.
  void end_string(std::size_t length) {
    size_ += length;
    ends_.push_back(size_);
  }
  std::size_t count() const { return ends_.size(); }

  PackedRecord record(Kind kind, std::int64_t number) const {
    return PackedRecord{kind, std::string_view(buffer_.get(), size_), ends_, number};
  }

 private:
  static constexpr std::size_t kKeep = 1 << 20;
  std::unique_ptr<char[]> line_;
  std::size_t line_capacity_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::vector<std::size_t> ends_;
};

// Reads one line of the record text into `chars`. At least kLinePadding
// readable bytes follow the line, the first of them a '\0', a CR or a line
// feed: a byte that no token begins with and that is neither a blank nor a
// character of a kind word, so that every scan stops at the line's end
// without a check of its size. A Ctrl-Z outside a string ends the text;
// inside a string it is a byte like any other.
class LineParser {
 public:
  LineParser(std::string_view line, RecordChars& chars) : line_(line), chars_(chars) {}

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
  // The end of the line, or a Ctrl-Z outside a string. The byte after the
  // line ('\0', CR or line feed) is no token's first character.
  bool at_end() const { return pos_ >= line_.size() || line_[pos_] == kCtrlZ; }
  bool hit_ctrl_z() const { return pos_ < line_.size() && line_[pos_] == kCtrlZ; }
  char peek() const { return line_[pos_] == kCtrlZ ? '\0' : line_[pos_]; }

  void skip_blanks() { pos_ = blanks_end(line_.data(), pos_); }

  // Where the blanks from `at` on end.
  static std::size_t blanks_end(const char* data, std::size_t at) {
    if (data[at] != ' ' && data[at] != '\t') [[likely]]
      return at;
    while (data[at] == ' ' || data[at] == '\t') ++at;
    return at;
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
    std::size_t end = start;
    while (is_word_char(line_[end])) ++end;
    pos_ = end;
    const std::string_view word = line_.substr(start, end - start);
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

  // The list is read with the line and the position in locals, pos_ set
  // again only at its end or at an error: the compiler cannot tell that
  // the stores of the strings' characters leave the parser's members alone,
  // so it would read them again after every string.
  bool parse_list() {
    if (!expect('[', kExpectList)) return false;
    const char* const data = line_.data();
    const std::size_t size = line_.size();
    std::size_t pos = blanks_end(data, pos_);
    if (data[pos] == ']') {
      pos_ = pos + 1;
      return true;
    }
    // No token is a Ctrl-Z, nor the byte after the line: each reads as
    // itself here.
    std::string_view what = kExpectStringOrClose;
    for (;;) {
      if (data[pos] != '"') {
        pos_ = pos;
        fail(what);
        return false;
      }
      pos = read_string(data, size, pos);
      if (pos == kFailed) return false;
      pos = blanks_end(data, pos);
      const char c = data[pos];
      if (c == ']') {
        pos_ = pos + 1;
        return true;
      }
      if (c != ',' || chars_.count() == Record::kMaxStrings) {
        pos_ = pos;
        fail(c != ',' ? kExpectCommaOrClose : kTooManyStrings);
        return false;
      }
      pos = blanks_end(data, pos + 1);
      what = kExpectString;
    }
  }

  // A string in double quotes, decoded into the record's characters; `what`
  // names what was expected if there is no opening quote.
  bool parse_string(std::string_view what) {
    skip_blanks();
    if (peek() != '"') {
      fail(what);
      return false;
    }
    const std::size_t after = read_string(line_.data(), line_.size(), pos_);
    if (after == kFailed) return false;
    pos_ = after;
    return true;
  }

  // What read_string and parse_escapes give for a bad string.
  static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

  // The string that opens at `open` in the line (data, size), decoded into
  // the record's characters: gives the position after its closing quote,
  // or kFailed with the error set.
  [[gnu::always_inline]] std::size_t read_string(const char* data, std::size_t size,
                                                 std::size_t open) {
    // Most strings hold no escape: their characters run up to the closing
    // quote.
    char* const begin = chars_.end();
    const std::size_t stop = copy_plain(data, open + 1, size, begin);
    if (stop < size && data[stop] == '"') [[likely]] {
      chars_.end_string(stop - open - 1);
      return stop + 1;
    }
    return parse_escapes(open, stop, begin + (stop - open - 1));
  }

  // The rest of the string that opens at `open`, from its first backslash
  // (or the end of the line) at i on; its characters before i are written
  // up to out. Gives the position after its closing quote, or kFailed.
  [[gnu::noinline]] std::size_t parse_escapes(std::size_t open, std::size_t i, char* out) {
    const char* const data = line_.data();
    const std::size_t size = line_.size();
    char* const begin = chars_.end();
    while (i < size) {
      // A backslash and the character it escapes, then a run of plain
      // characters up to a quote, a backslash or the end.
      if (i + 1 >= size) break;
      switch (data[i + 1]) {
        case 'n':
          *out++ = '\n';
          break;
        case 't':
          *out++ = '\t';
          break;
        case '"':
          *out++ = '"';
          break;
        case '\\':
          *out++ = '\\';
          break;
        default:
          fail_at(i, unknown_escape(i + 1));
          return kFailed;
      }
      const std::size_t stop = copy_plain(data, i + 2, size, out);
      out += stop - (i + 2);
      i = stop;
      if (i < size && data[i] == '"') {
        chars_.end_string(static_cast<std::size_t>(out - begin));
        return i + 1;
      }
    }
    fail_at(open, kUnterminated);
    return kFailed;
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
    const char* first = line_.data() + pos_;
    const char* last = line_.data() + line_.size();
    std::int64_t value = 0;
    const auto [end, status] = std::from_chars(first, last, value);
    if (status == std::errc::invalid_argument) {
      fail_at(start, kExpectInteger);
      return false;
    }
    if (status == std::errc::result_out_of_range) {
      fail_at(start, kIntegerRange);
      return false;
    }
    pos_ += static_cast<std::size_t>(end - first);
    number_ = value;
    return true;
  }

  std::string_view line_;
  RecordChars& chars_;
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

const char* find_line_end(const char* from, const char* end) {
  return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
}

// Follows the start of a line whose end has not come yet through the record
// grammar, as its bytes come, to tell as soon as it can no longer be a
// record (it is then rejected without waiting for the rest of it, which may
// be gigabytes) or a Ctrl-Z outside a string has ended the text (the rest is
// not wanted). It says only when; the parser, reading the line up to that
// point, says what was wrong: every error lies at or before the byte that
// decided, and depends on at most the character there.
class LineStart {
 public:
  enum class Verdict : std::uint8_t { open, bad, ended };

  // Follows the line from where it stopped to its size so far, until a
  // verdict.
  Verdict follow(std::string_view line) {
    while (verdict_ == Verdict::open && checked_ < line.size()) {
      step(line, line[checked_]);
      if (verdict_ == Verdict::open) ++checked_;
    }
    return verdict_;
  }
  // The byte that decided: a bad line's error lies at or before it, a
  // Ctrl-Z ended the text there.
  std::size_t decided_at() const { return checked_; }
  void reset() { *this = LineStart(); }
  // Nothing but blanks so far (all of them followed).
  bool only_blanks() const { return state_ == State::lead && verdict_ == Verdict::open; }

  // The bytes after the deciding one that the error message may show (the
  // rest of a character of several bytes).
  static constexpr std::size_t kLookahead = 4;

 private:
  enum class State : std::uint8_t {
    lead, word, arguments, string, escape, list_next, list_after, int_sign, int_digits
  };

  static bool blank(char c) { return c == ' ' || c == '\t'; }
  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // The arguments of each kind, one symbol a token: a character stands for
  // itself, S a string, L the strings of a list and its ']', I an integer,
  // O an optional "()".
  static const char* arguments_of(Kind kind) {
    switch (kind) {
      case Kind::insmode:
      case Kind::lineinpflag:
        return "O";
      case Kind::fact:
      case Kind::nofact:
      case Kind::ruleexists:
        return "([L)";
      case Kind::logtext:
        return "(S,S)";
      case Kind::lineinpstate:
        return "(S,I)";
    }
    return "";
  }

  // The byte c at checked_; the states that end a token look at the byte
  // that follows it again in the next state.
  void step(std::string_view line, char c) {
    switch (state_) {
      case State::lead:
        if (blank(c)) return;
        if (c == kCtrlZ) return end_text();
        if (!is_word_char(c)) return reject();
        word_start_ = checked_;
        state_ = State::word;
        return word(line, c);
      case State::word:
        return word(line, c);
      case State::arguments:
        return argument(c);
      case State::string:
        if (c == '\\') state_ = State::escape;
        if (c == '"') state_ = after_string_;
        return;
      case State::escape:
        if (c != 'n' && c != 't' && c != '"' && c != '\\') return reject();
        state_ = State::string;
        return;
      case State::list_after:
        if (blank(c)) return;
        if (c == kCtrlZ) return end_text();
        if (c == ',') state_ = State::list_next;
        else if (c == ']') return next_argument();
        else reject();
        return;
      case State::list_next:
        if (blank(c)) return;
        if (c == kCtrlZ) return end_text();
        if (c != '"') return reject();
        state_ = State::string;
        after_string_ = State::list_after;
        return;
      case State::int_sign:
        if (!digit(c)) return reject();
        state_ = State::int_digits;
        return;
      case State::int_digits:
        if (digit(c)) return;
        next_argument();
        return argument(c);
    }
  }

  void word(std::string_view line, char c) {
    const std::string_view so_far = line.substr(word_start_, checked_ - word_start_);
    if (is_word_char(c)) {
      const std::string_view longer = line.substr(word_start_, checked_ - word_start_ + 1);
      for (const KindWord& k : kKindWords) {
        if (k.word.starts_with(longer)) return;
      }
      return reject();
    }
    for (const KindWord& k : kKindWords) {
      if (k.word == so_far) {
        symbols_ = arguments_of(k.kind);
        state_ = State::arguments;
        return argument(c);
      }
    }
    reject();
  }

  // The byte c where the next token of the arguments (or the end) is due.
  void argument(char c) {
    state_ = State::arguments;
    if (blank(c)) return;
    if (c == kCtrlZ) return end_text();
    switch (*symbols_) {
      case '\0':  // the record is complete: nothing may follow
        return reject();
      case 'O':
        if (c != '(') {
          ++symbols_;
          return argument(c);
        }
        symbols_ = ")";
        return;
      case 'S':
        if (c != '"') return reject();
        ++symbols_;
        state_ = State::string;
        after_string_ = State::arguments;
        return;
      case 'L':
        if (c == ']') return next_argument();
        if (c != '"') return reject();
        state_ = State::string;
        after_string_ = State::list_after;
        return;
      case 'I':
        if (!digit(c) && c != '-') return reject();
        state_ = digit(c) ? State::int_digits : State::int_sign;
        return;
      default:
        if (c != *symbols_) return reject();
        ++symbols_;
        return;
    }
  }

  void next_argument() {
    ++symbols_;
    state_ = State::arguments;
  }
  void reject() { verdict_ = Verdict::bad; }
  void end_text() { verdict_ = Verdict::ended; }

  std::size_t checked_ = 0;
  std::size_t word_start_ = 0;
  const char* symbols_ = "";
  State state_ = State::lead;
  State after_string_ = State::arguments;
  Verdict verdict_ = Verdict::open;
};

}  // namespace

struct RecordTextReader::Line {
  RecordChars chars;
  LineStart start;  // of the line in pending_
};

RecordTextReader::RecordTextReader(Take take, Start start)
    : take_(std::move(take)), line_(std::make_unique<Line>()), mark_checked_(start == Start::line) {}

RecordTextReader::~RecordTextReader() = default;

bool RecordTextReader::read_line(std::string_view line, const char* piece_end) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The line is read where it lies when the piece holds the padding's
  // bytes after it (its CR or line feed first); else it is copied, padded.
  const auto after = static_cast<std::size_t>(piece_end - (line.data() + line.size()));
  if (after >= kLinePadding) return read_padded(line, nullptr);
  return read_padded(line_->chars.start(line), nullptr);
}

bool RecordTextReader::read_pending() {
  // The line is read where it is, the padding after it put there (a CR at
  // its end becomes part of the padding), so that a line of any length is
  // not copied once more.
  std::size_t size = pending_.size();
  if (size > 0 && pending_[size - 1] == '\r') pending_[--size] = '\0';
  pending_.append(kLinePadding, '\0');
  // A long line goes as soon as its record has been read from it, before the
  // record is stored, so that it is not held three times over.
  const bool large = pending_.capacity() > kKeepPending;
  const bool more =
      read_padded(std::string_view(pending_.data(), size), large ? &pending_ : nullptr);
  if (large) {
    std::string().swap(pending_);
  } else {
    pending_.clear();
  }
  line_->start.reset();
  return more;
}

bool RecordTextReader::read_padded(std::string_view line, std::string* give_back) {
  ++line_number_;
  RecordChars& chars = line_->chars;
  chars.prepare(line.size());
  LineParser parser(line, chars);
  const LineOutcome outcome = parser.parse();
  bool more = false;
  switch (outcome) {
    case LineOutcome::blank:
      more = true;
      break;
    case LineOutcome::end_of_text:
      state_ = State::ended;
      break;
    case LineOutcome::error:
      state_ = State::failed;
      set_error(&error_, line_number_, parser);
      error_.column += dropped_blanks_;
      break;
    case LineOutcome::record:
      more = !parser.ended_text();
      if (!more) state_ = State::ended;
      // The record's strings are in chars: the line is not read any more.
      if (give_back) std::string().swap(*give_back);
      take_(chars.record(parser.kind(), parser.number()));
      break;
  }
  // The parser reads the copy of the line in chars: given back only now.
  chars.release_if_large();
  dropped_blanks_ = 0;
  return more;
}

bool RecordTextReader::add(std::string_view piece) {
  if (state_ != State::reading) return false;
  if (!mark_checked_) {
    // The text's first bytes are held until it is known whether they are a
    // byte-order mark, which is skipped.
    const std::size_t part = std::min(piece.size(), kByteOrderMark.size() - head_.size());
    head_.append(piece.substr(0, part));
    piece.remove_prefix(part);
    if (head_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(head_)) return true;
    mark_checked_ = true;
    const std::string head = std::move(head_);
    head_.clear();
    if (head != kByteOrderMark && !add_lines(head)) return false;
  }
  return add_lines(piece);
}

bool RecordTextReader::add_lines(std::string_view piece) {
  if (state_ != State::reading) return false;
  const char* p = piece.data();
  const char* const end = p + piece.size();
  if (!pending_.empty()) {
    // The line begun in an earlier piece.
    const char* nl = find_line_end(p, end);
    if (!nl) {
      pending_.append(p, piece.size());
      return follow_pending();
    }
    pending_.append(p, static_cast<std::size_t>(nl - p));
    if (!read_pending()) return false;
    p = nl + 1;
  }
  while (p < end) {
    const char* nl = find_line_end(p, end);
    if (!nl) {
      pending_.assign(p, static_cast<std::size_t>(end - p));
      return follow_pending();
    }
    if (!read_line(std::string_view(p, static_cast<std::size_t>(nl - p)), end)) return false;
    p = nl + 1;
  }
  return true;
}

bool RecordTextReader::follow_pending() {
  LineStart& start = line_->start;
  switch (start.follow(pending_)) {
    case LineStart::Verdict::open:
      // Blanks before a record are not held: only their count, for the
      // columns of an error later in the line.
      if (start.only_blanks() && pending_.size() >= kKeepBlanks) {
        dropped_blanks_ += pending_.size();
        std::string().swap(pending_);
        start.reset();
      }
      return true;
    case LineStart::Verdict::bad: {
      // Read once the character at the deciding byte is whole: the parser
      // then finds the error as in the whole line.
      const std::size_t cut = start.decided_at() + LineStart::kLookahead;
      if (pending_.size() < cut) return true;
      pending_.resize(cut);
      break;
    }
    case LineStart::Verdict::ended:
      pending_.resize(start.decided_at() + 1);
      break;
  }
  read_pending();
  if (state_ == State::reading) {
    // The parser read a record where the line could be none: never so.
    state_ = State::failed;
    error_ = ParseError{line_number_, 1, std::string(kExpectKind)};
  }
  return false;
}

bool RecordTextReader::finish(ParseError* error) {
  if (state_ == State::reading && !mark_checked_) {
    // A text shorter than a byte-order mark: its bytes are the text.
    mark_checked_ = true;
    add_lines(std::exchange(head_, std::string()));
  }
  if (state_ == State::reading && !pending_.empty()) read_pending();
  std::string().swap(pending_);
  if (state_ == State::failed) {
    if (error) *error = error_;
    return false;
  }
  state_ = State::ended;
  return true;
}

std::optional<Record> parse_record(std::string_view line, ParseError* error) {
  RecordChars chars;
  LineParser parser(chars.start(line), chars);
  switch (parser.parse()) {
    case LineOutcome::record:
      return Record(chars.record(parser.kind(), parser.number()));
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
  RecordTextReader reader([&](const PackedRecord& record) { records.emplace_back(record); });
  reader.add(text);
  if (!reader.finish(error)) return std::nullopt;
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

}  // namespace kovi
