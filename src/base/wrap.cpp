#include "base/wrap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/utf8.h"

namespace kovi {

namespace {

// One row of a line being wrapped: it shows line[begin, end) (blanks at the
// break dropped), and the next row begins at next (line.size() after the
// last row).
struct RowCut {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
  bool last = false;
};

// Whether the n bytes from p are all ASCII, eight at a time.
bool all_ascii(const char* p, std::size_t n) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if ((word & kHighBits) != 0) return false;
  }
  for (; i < n; ++i) {
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  }
  return true;
}

// Where the last blank of the text is, npos when it has none: eight bytes
// at a time from its end where a word holds its bytes in address order from
// the low end, else byte by byte.
std::size_t last_blank_of(std::string_view text) {
  std::size_t n = text.size();
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    for (; n >= 8; n -= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + n - 8, sizeof word);
      const std::uint64_t x = word ^ kBlanks;  // a blank's byte is 0
      // The high bit of each byte that is 0, exactly (no carry between bytes).
      const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
      if (zeros != 0) return n - 8 + (63 - static_cast<std::size_t>(std::countl_zero(zeros))) / 8;
    }
  }
  while (n > 0) {
    if (text[--n] == ' ') return n;
  }
  return std::string_view::npos;
}

// How many of the text's first bytes are ASCII and not blanks: eight bytes
// at a time where a word holds its bytes in address order from the low end,
// else byte by byte.
std::size_t unbroken_ascii(std::string_view text) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      // A quick test that passes nearly every word of labels and words: no
      // byte is a blank or below it, none is above ASCII.
      if (((((word - kOnes * 0x21) & ~word) | word) & ~kLow7) == 0) continue;
      const std::uint64_t x = word ^ kBlanks;  // a blank's byte is 0
      // The high bit of each byte that is a blank or not ASCII, exactly.
      const std::uint64_t stops = ~(((x & kLow7) + kLow7) | x | kLow7) | (word & ~kLow7);
      if (stops != 0) return i + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] == ' ' || static_cast<unsigned char>(text[i]) >= 0x80) break;
  }
  return i;
}

// The row that begins at byte pos with room characters. A row ends at the
// last blank that fits; a word longer than the row is cut at the room.
RowCut cut_row(std::string_view line, std::size_t pos, std::size_t room) {
  std::size_t end = pos;
  // The last blank that fits and follows a word of the row.
  std::size_t last_blank = std::string_view::npos;
  const std::size_t ascii_span = std::min(room, line.size() - pos);
  if (all_ascii(line.data() + pos, ascii_span)) {
    // Each byte is a character of its own (most rows are all ASCII): the
    // row's room is its next bytes, and its last blank after a word is found
    // from its end.
    end = pos + ascii_span;
    const std::string_view row = line.substr(pos, ascii_span);
    const std::size_t word = row.find_first_not_of(' ');
    const std::size_t blank = last_blank_of(row);
    if (word != std::string_view::npos && blank != std::string_view::npos && blank > word) {
      last_blank = pos + blank;
    }
  } else {
    // Walk up to room characters.
    std::size_t count = 0;
    bool word = false;
    while (end < line.size() && count < room) {
      if (line[end] == ' ') {
        if (word) last_blank = end;
      } else {
        word = true;
      }
      end += static_cast<unsigned char>(line[end]) < 0x80 ? 1 : utf8::char_length(line, end);
      ++count;
    }
  }
  if (end >= line.size()) return {pos, line.size(), line.size(), true};
  // The row is full. Break at the character after it when that is a blank,
  // else at the last blank of the row, else cut the word.
  std::size_t cut = end;
  if (line[end] != ' ' && last_blank != std::string_view::npos) cut = last_blank;
  std::size_t shown_end = cut;
  while (shown_end > pos && line[shown_end - 1] == ' ') --shown_end;
  std::size_t next = cut;
  while (next < line.size() && line[next] == ' ') ++next;
  return {pos, shown_end, next, next >= line.size()};
}

// Walks the rows of the line as wrap_words cuts them, calling row(cut, first)
// for each in order.
template <typename RowFn>
void for_each_row(std::string_view line, std::size_t width, std::size_t indent, RowFn row) {
  if (width == 0) width = 1;
  if (indent >= width) indent = 0;
  std::size_t pos = 0;  // byte offset of the row's first character
  // line[pos, unbroken_end) holds ASCII characters and no blank (a long
  // list of labels, say): a row that ends inside it, the character after
  // the row included, is its room's bytes as they are, and is cut without
  // looking at them again.
  std::size_t unbroken_end = 0;
  bool first = true;
  while (true) {
    const std::size_t room = first ? width : width - indent;
    if (unbroken_end <= pos) unbroken_end = pos + unbroken_ascii(line.substr(pos));
    const RowCut cut = pos + room < unbroken_end
                           ? RowCut{pos, pos + room, pos + room, false}
                           : cut_row(line, pos, room);
    row(cut, first);
    if (cut.last) break;
    pos = cut.next;
    first = false;
  }
}

std::string row_text(std::string_view line, const RowCut& cut, bool first, std::size_t width,
                     std::size_t indent) {
  if (width == 0) width = 1;
  if (indent >= width) indent = 0;
  std::string out(first ? 0 : indent, ' ');
  out.append(line.substr(cut.begin, cut.end - cut.begin));
  return out;
}

}  // namespace

std::vector<std::string> wrap_words(std::string_view line, std::size_t width, std::size_t indent) {
  std::vector<std::string> rows;
  for_each_row(line, width, indent, [&](const RowCut& cut, bool first) {
    rows.push_back(row_text(line, cut, first, width, indent));
  });
  return rows;
}

std::vector<std::string> wrap_last_rows(std::string_view line, std::size_t width,
                                        std::size_t indent, std::size_t count) {
  if (count == 0) return {};
  // The cuts of the last count rows, in a ring.
  std::vector<std::pair<RowCut, bool>> cuts(count);
  std::size_t seen = 0;
  for_each_row(line, width, indent, [&](const RowCut& cut, bool first) {
    cuts[seen++ % count] = {cut, first};
  });
  std::vector<std::string> rows;
  const std::size_t kept = seen < count ? seen : count;
  rows.reserve(kept);
  for (std::size_t i = seen - kept; i < seen; ++i) {
    const auto& [cut, first] = cuts[i % count];
    rows.push_back(row_text(line, cut, first, width, indent));
  }
  return rows;
}

void append_wrapped_text(std::string& out, std::string_view text, std::size_t width,
                         std::size_t indent) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    for_each_row(line, width, indent, [&](const RowCut& cut, bool first) {
      std::string_view shown = line.substr(cut.begin, cut.end - cut.begin);
      while (!shown.empty() && shown.back() == ' ') shown.remove_suffix(1);
      // A row after the first shows its indent only before some text.
      if (!first && !shown.empty()) out.append(indent < width ? indent : 0, ' ');
      out.append(shown);
      out += '\n';
    });
    start = end + 1;
  }
}

std::vector<std::string> wrap_text(std::string_view text, std::size_t width, std::size_t indent) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    for (std::string& row : wrap_words(text.substr(start, end - start), width, indent)) {
      rows.push_back(std::move(row));
    }
    start = end + 1;
  }
  return rows;
}

}  // namespace kovi
