#include "document/decision_layout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/utf8.h"

namespace kovi {

namespace {

// The stand-in: the replacement character, which the fonts a word processor
// falls back on show (the control pictures are missing from most).
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A run of this many blanks inside a line's text is a gap, as a tab is; the
// composed paragraphs hold runs of up to three (empty parts side by side).
constexpr int kGapBlanks = 4;
// A piece that is not set off and whose lines all end by this column keeps
// its lines.
constexpr int kShortLineEnd = 40;
// A centred title is set off by at least two tab stops, and the middle of
// its text lies within this many columns of the middle of the line.
constexpr int kTitleIndent = 2 * kTabColumns;
constexpr int kTitleOffCentre = 8;
// A heading is a line of at most this many columns.
constexpr int kHeadingColumns = 60;
constexpr int kHeadingLetters = 5;
// The line under the name of a party's counsel.
constexpr std::string_view kPartyLine = "For the ";

bool blank(char c) {
  return c == ' ' || c == '\t';
}

int next_column(int column, char c) {
  return c == '\t' ? (column / kTabColumns + 1) * kTabColumns : column + 1;
}

// Shown in the wrong order, or not at all: the marks that turn the
// direction (U+200E, U+200F, U+061C), the embeddings and overrides (U+202A
// to U+202E) and the isolates (U+2066 to U+2069), as on the screen.
bool reorders_text(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The pieces of a line's text, the line starting at column `column`.
std::vector<Placed> pieces_of(std::string_view line, int column) {
  std::vector<Placed> pieces;
  std::size_t i = 0;
  while (i < line.size()) {
    int blanks = 0;
    bool tab = false;
    while (i < line.size() && blank(line[i])) {
      tab = tab || line[i] == '\t';
      ++blanks;
      column = next_column(column, line[i]);
      ++i;
    }
    if (i == line.size()) break;  // trailing blanks place nothing
    if (pieces.empty() || tab || blanks >= kGapBlanks) {
      pieces.push_back({column, ""});
    } else {
      pieces.back().text.append(static_cast<std::size_t>(blanks), ' ');
    }
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) {
      i += static_cast<unsigned char>(line[i]) < 0x80 ? 1 : utf8::char_length(line, i);
      ++column;
    }
    pieces.back().text.append(line.substr(start, i - start));
  }
  return pieces;
}

int end_column(const std::vector<Placed>& pieces) {
  if (pieces.empty()) return 0;
  return pieces.back().column + static_cast<int>(utf8::length(pieces.back().text));
}

int column_at(std::string_view line, std::size_t offset) {
  int column = 0;
  for (std::size_t i = 0; i < offset; i += utf8::char_length(line, i)) {
    column = next_column(column, line[i]);
  }
  return column;
}

// "....|": at least three dots, then the bar, blanks around.
bool closes_caption(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  const std::size_t dots = i;
  while (i < line.size() && line[i] == '.') ++i;
  if (i - dots < 3) return false;
  while (i < line.size() && blank(line[i])) ++i;
  if (i == line.size() || line[i] != '|') return false;
  for (++i; i < line.size(); ++i) {
    if (!blank(line[i])) return false;
  }
  return true;
}

CaptionRow caption_row(std::string_view line) {
  CaptionRow row;
  const std::size_t bar = line.find('|');
  if (bar == std::string_view::npos) {
    row.left = pieces_of(line, 0);
    return row;
  }
  row.has_bar = true;
  row.left = pieces_of(line.substr(0, bar), 0);
  const int bar_column = column_at(line, bar);
  row.right = pieces_of(line.substr(bar), bar_column);
  for (Placed& piece : row.right) piece.column -= bar_column;
  return row;
}

// A line of the body with its pieces.
struct Line {
  std::vector<Placed> pieces;
  bool set_off() const { return pieces.front().column > 0; }
  bool placed() const { return pieces.size() > 1; }
};

bool centred_title(const Line& line) {
  const int start = line.pieces.front().column;
  return !line.placed() && start >= kTitleIndent &&
         std::abs(start + end_column(line.pieces) - kTextColumns) <= 2 * kTitleOffCentre;
}

// A block of one line that heads what follows: a title, or a short line of
// capitals ("NOTICE OF APPEAL RIGHTS", "FINDINGS"; the initials under the
// signature, "AVM:", are too short to be one).
bool heading(const std::vector<Line>& block) {
  if (block.size() != 1 || block.front().placed()) return false;
  if (centred_title(block.front())) return true;
  const std::string& text = block.front().pieces.front().text;
  if (utf8::length(text) > static_cast<std::size_t>(kHeadingColumns)) return false;
  const bool lower =
      std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  const auto capitals = std::count_if(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  return !lower && capitals >= kHeadingLetters;
}

// The "For the Claimant" line of a party: set off, under the party's name.
bool party_line(const Line& line) {
  return line.set_off() && !line.placed() && line.pieces.front().text.starts_with(kPartyLine);
}

// A line that stands as a paragraph of its own.
Paragraph single_line(const Line& line) {
  const int column = line.pieces.front().column;
  if (line.placed()) return {Form::placed, column, line.pieces};
  const Placed& text = line.pieces.front();
  if (centred_title(line)) return {Form::centred, 0, {{0, text.text}}};
  if (column <= kTabColumns) return {Form::flowing, column, {text}};
  return {Form::placed, column, {text}};
}

// The paragraphs of one block of lines, in order.
void read_block(const std::vector<Line>& block, int empty_lines_before,
                std::vector<Paragraph>& out) {
  // Without counsel the name is an empty line: the party's line takes its place.
  if (empty_lines_before > 1 && party_line(block.front())) --empty_lines_before;
  // Pieces: a placed line alone, a set-off line with the plain lines after it.
  std::vector<std::vector<const Line*>> pieces;
  for (const Line& line : block) {
    if (pieces.empty() || line.placed() || line.set_off() || pieces.back().back()->placed()) {
      pieces.emplace_back();
    }
    pieces.back().push_back(&line);
  }
  const std::size_t first = out.size();
  for (const std::vector<const Line*>& piece : pieces) {
    if (piece.size() == 1) {
      out.push_back(single_line(*piece.front()));
      out.back().keep_with_next = true;
      continue;
    }
    const bool short_lines =
        !piece.front()->set_off() && std::all_of(piece.begin(), piece.end(), [](const Line* line) {
          return end_column(line->pieces) <= kShortLineEnd;
        });
    if (short_lines) {
      for (const Line* line : piece) {
        out.push_back(single_line(*line));
        out.back().keep_with_next = true;
      }
      continue;
    }
    Paragraph paragraph{Form::flowing, piece.front()->pieces.front().column, {}};
    std::string text;
    for (const Line* line : piece) {
      if (!text.empty()) text += ' ';
      text += line->pieces.front().text;
    }
    paragraph.pieces.push_back({paragraph.indent, std::move(text)});
    out.push_back(std::move(paragraph));
  }
  out[first].empty_lines_before = empty_lines_before;
  // The block's last paragraph goes with what follows only when it heads it.
  out.back().keep_with_next = out.back().form == Form::centred || heading(block);
}

bool rule_of_dots(const CaptionRow& row) {
  return !row.has_bar && row.left.size() == 1 && row.left.front().text.size() >= 3 &&
         row.left.front().text.find_first_not_of('.') == std::string::npos;
}

}  // namespace

std::string visible_text(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size();) {
    // Printable ASCII and tabs, the most of any decision, as they stand.
    std::size_t plain = i;
    while (plain < line.size() &&
           ((line[plain] >= 0x20 && line[plain] < 0x7F) || line[plain] == '\t')) {
      ++plain;
    }
    out.append(line.substr(i, plain - i));
    i = plain;
    if (i == line.size()) break;
    const std::size_t n = utf8::char_length(line, i);
    const auto b = static_cast<unsigned char>(line[i]);
    if (n == 1) {
      // A control character, or a byte that is not UTF-8.
      if (b == '\t' || (b >= 0x20 && b < 0x7F)) {
        out.push_back(line[i]);
      } else {
        utf8::append(out, kReplacement);
      }
    } else {
      const char32_t c = utf8::decode(line.substr(i, n)).front();
      if ((c >= 0x80 && c < 0xA0) || c == 0xFFFE || c == 0xFFFF || reorders_text(c)) {
        utf8::append(out, kReplacement);
      } else {
        out.append(line.substr(i, n));
      }
    }
    i += n;
  }
  return out;
}

DecisionLayout read_decision_layout(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(visible_text(line));
    start = end + 1;
  }

  DecisionLayout layout;
  std::size_t body_start = 0;
  const auto closing = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return closes_caption(line); });
  if (closing != lines.end()) {
    body_start = static_cast<std::size_t>(closing - lines.begin()) + 1;
    for (std::size_t i = 0; i < body_start; ++i) layout.caption.push_back(caption_row(lines[i]));
    // The letterhead: the lines without a bar above the first line of dots.
    const auto rule = std::find_if(layout.caption.begin(), layout.caption.end(), rule_of_dots);
    for (auto row = layout.caption.begin(); rule != layout.caption.end() && row != rule; ++row) {
      row->letterhead = !row->has_bar;
    }
  }

  std::vector<Line> block;
  int empty_lines = 0;
  for (std::size_t i = body_start; i <= lines.size(); ++i) {
    std::vector<Placed> pieces;
    if (i < lines.size()) pieces = pieces_of(lines[i], 0);
    if (!pieces.empty()) {
      block.push_back({std::move(pieces)});
      continue;
    }
    if (!block.empty()) {
      read_block(block, empty_lines, layout.body);
      block.clear();
      empty_lines = 0;
    }
    ++empty_lines;
  }
  return layout;
}

}  // namespace kovi
