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
// A line keeps at most this many pieces (a word processor takes 64 tab stops).
constexpr std::size_t kMaxPieces = 1000;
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

// The pieces of a line's text, the line starting at column `column`, each
// made visible (visible_text) as it is cut from the line: a stand-in takes
// one column as the character it stands for, and no blank or tab is one.
// Past kMaxPieces the pieces go on in the last one, a blank apart, so that
// a line of a great many gaps is held in little more than its own size.
std::vector<Placed> pieces_of(std::string_view line, int column) {
  std::vector<Placed> pieces;
  std::size_t start = std::string_view::npos;  // of the text of the piece being read
  std::size_t end = 0;
  int start_column = 0;
  const auto close = [&] {
    if (start == std::string_view::npos) return;
    const std::string_view text = line.substr(start, end - start);
    if (pieces.size() < kMaxPieces) {
      pieces.push_back({start_column, visible_text(text)});
      // The last piece takes the rest of the line: room for it at once.
      if (pieces.size() == kMaxPieces) pieces.back().text.reserve(line.size() - start);
    } else {
      pieces.back().text += ' ';
      pieces.back().text += visible_text(text);
    }
  };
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
    if (start == std::string_view::npos || tab || blanks >= kGapBlanks) {
      close();
      start = i;
      start_column = column;
    }
    // Blanks inside a piece are blanks of the line, kept as they are.
    while (i < line.size() && !blank(line[i])) {
      i += static_cast<unsigned char>(line[i]) < 0x80 ? 1 : utf8::char_length(line, i);
      ++column;
    }
    end = i;
  }
  close();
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

// A block of one line that heads what follows (asked of its first line, it
// heads when the block has no other): a title, or a short line of
// capitals ("NOTICE OF APPEAL RIGHTS", "FINDINGS"; the initials under the
// signature, "AVM:", are too short to be one).
bool heading(const Line& line) {
  if (line.placed()) return false;
  if (centred_title(line)) return true;
  const std::string& text = line.pieces.front().text;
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

// A line that stands as a paragraph of its own (its pieces taken over, never
// copied).
Paragraph single_line(Line line) {
  const int column = line.pieces.front().column;
  Paragraph paragraph{Form::placed, column, {}};
  if (!line.placed()) {
    if (centred_title(line)) {
      paragraph.form = Form::centred;
      paragraph.indent = 0;
      line.pieces.front().column = 0;
    } else if (column <= kTabColumns) {
      paragraph.form = Form::flowing;
    }
  }
  paragraph.pieces = std::move(line.pieces);
  return paragraph;
}

// The lines of a text from an offset on, each without its "\n" and a "\r"
// before it.
class LineCursor {
 public:
  LineCursor(std::string_view text, std::size_t from) : text_(text), next_(from) {}
  // The next line and the offset where it starts; false at the end.
  bool next(std::string_view& line, std::size_t* start = nullptr) {
    if (next_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', next_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(next_, end - next_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (start != nullptr) *start = next_;
    next_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t next_;
};

Line line_at(std::string_view raw) {
  return {pieces_of(raw, 0)};
}

// The body read block by block and piece by piece, each paragraph handed on
// as soon as it is known: a piece is kept as the place of its lines in the
// text and read again when it ends, so that no more than one paragraph is
// held at a time.
class BodyReader {
 public:
  BodyReader(std::string_view text, LayoutSink& sink) : text_(text), sink_(sink) {}

  void line(std::size_t start, std::string_view raw) {
    Line line = line_at(raw);
    if (line.pieces.empty()) {
      end_block();
      ++empty_lines_;
      return;
    }
    if (block_lines_ == 0) {
      // Without counsel the name is an empty line: the party's line takes its place.
      if (empty_lines_ > 1 && party_line(line)) --empty_lines_;
      first_of_block_ = true;
    }
    ++block_lines_;
    if (block_lines_ == 1) block_heading_ = heading(line);
    const bool new_piece = piece_lines_ == 0 || line.placed() || line.set_off() || piece_placed_;
    if (new_piece) {
      end_piece();
      piece_start_ = start;
      piece_set_off_ = line.set_off();
      piece_placed_ = line.placed();
      piece_short_ = end_column(line.pieces) <= kShortLineEnd;
    } else {
      piece_short_ = piece_short_ && end_column(line.pieces) <= kShortLineEnd;
    }
    ++piece_lines_;
  }

  void end_block() {
    if (block_lines_ == 0) return;
    end_piece();
    // The block's last paragraph goes with what follows only when it heads it.
    pending_->keep_with_next =
        pending_->form == Form::centred || (block_lines_ == 1 && block_heading_);
    flush();
    block_lines_ = 0;
    empty_lines_ = 0;
  }

 private:
  void end_piece() {
    if (piece_lines_ == 0) return;
    LineCursor cursor(text_, piece_start_);
    std::string_view raw;
    if (piece_lines_ == 1 || (!piece_set_off_ && piece_short_)) {
      for (std::size_t i = 0; i < piece_lines_ && cursor.next(raw); ++i) {
        Paragraph paragraph = single_line(line_at(raw));
        paragraph.keep_with_next = true;
        put(std::move(paragraph));
      }
    } else {
      Paragraph paragraph{Form::flowing, 0, {}};
      std::string joined;
      for (std::size_t i = 0; i < piece_lines_ && cursor.next(raw); ++i) {
        const Line line = line_at(raw);
        if (i == 0) paragraph.indent = line.pieces.front().column;
        if (!joined.empty()) joined += ' ';
        joined += line.pieces.front().text;
      }
      paragraph.pieces.push_back({paragraph.indent, std::move(joined)});
      put(std::move(paragraph));
    }
    piece_lines_ = 0;
  }

  // A paragraph is handed on once the next one comes or its block ends, as
  // the end of the block decides whether it is kept with what follows.
  void put(Paragraph paragraph) {
    flush();
    if (first_of_block_) paragraph.empty_lines_before = empty_lines_;
    first_of_block_ = false;
    pending_ = std::move(paragraph);
  }
  void flush() {
    if (pending_) sink_.paragraph(*pending_);
    pending_.reset();
  }

  std::string_view text_;
  LayoutSink& sink_;
  int empty_lines_ = 0;
  std::size_t block_lines_ = 0;
  bool block_heading_ = false;  // the block's first line would head what follows
  bool first_of_block_ = false;
  std::size_t piece_start_ = 0;
  std::size_t piece_lines_ = 0;
  bool piece_set_off_ = false;
  bool piece_placed_ = false;
  bool piece_short_ = false;
  std::optional<Paragraph> pending_;
};

// A line of only dots, at least three, with blanks around (no bar).
bool dots_only(std::string_view line) {
  std::size_t dots = 0;
  for (const char c : line) {
    if (c == '.') {
      ++dots;
    } else if (!blank(c)) {
      return false;
    }
  }
  if (dots < 3) return false;
  const std::size_t first = line.find('.');
  const std::size_t last = line.rfind('.');
  return last - first + 1 == dots;
}


}  // namespace

namespace {

// Hands the visible form of the line to `put` in pieces: runs of the line as
// they stand, and stand-ins.
template <typename Put>
void for_visible_pieces(std::string_view line, Put put) {
  static constexpr std::string_view kStandIn = "\xEF\xBF\xBD";  // U+FFFD
  static_assert(kReplacement == 0xFFFD);
  for (std::size_t i = 0; i < line.size();) {
    // Printable ASCII and tabs, the most of any decision, as they stand.
    std::size_t plain = i;
    while (plain < line.size() &&
           ((line[plain] >= 0x20 && line[plain] < 0x7F) || line[plain] == '\t')) {
      ++plain;
    }
    if (plain > i) put(line.substr(i, plain - i));
    i = plain;
    if (i == line.size()) break;
    const std::size_t n = utf8::char_length(line, i);
    if (n == 1) {
      // A control character, or a byte that is not UTF-8.
      put(kStandIn);
    } else {
      const char32_t c = utf8::decode(line.substr(i, n)).front();
      const bool shown = !((c >= 0x80 && c < 0xA0) || c == 0xFFFE || c == 0xFFFF || reorders_text(c));
      put(shown ? line.substr(i, n) : kStandIn);
    }
    i += n;
  }
}

}  // namespace

std::string visible_text(std::string_view line) {
  // Measured first, so that the text is made in a block of its own size.
  std::size_t size = 0;
  for_visible_pieces(line, [&](std::string_view piece) { size += piece.size(); });
  std::string out;
  out.reserve(size);
  for_visible_pieces(line, [&](std::string_view piece) { out.append(piece); });
  return out;
}

void read_decision_layout(std::string_view text, LayoutSink& sink) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // The caption runs through its closing line; its letterhead is the lines
  // above its first line of dots.
  std::optional<std::size_t> closing;
  std::optional<std::size_t> rule;
  {
    LineCursor cursor(text, 0);
    std::string_view raw;
    for (std::size_t i = 0; cursor.next(raw); ++i) {
      if (!rule && dots_only(raw)) rule = i;
      if (closes_caption(raw)) {
        closing = i;
        break;
      }
    }
  }
  LineCursor cursor(text, 0);
  std::string_view raw;
  std::size_t start = 0;
  if (closing) {
    for (std::size_t i = 0; i <= *closing && cursor.next(raw, &start); ++i) {
      CaptionRow row = caption_row(raw);
      row.letterhead = rule && i < *rule && !row.has_bar;
      sink.caption_row(row);
    }
  }
  BodyReader reader(text, sink);
  while (cursor.next(raw, &start)) reader.line(start, raw);
  reader.end_block();
}

DecisionLayout read_decision_layout(std::string_view text) {
  struct Collect : LayoutSink {
    DecisionLayout layout;
    void caption_row(const CaptionRow& row) override { layout.caption.push_back(row); }
    void paragraph(const Paragraph& paragraph) override { layout.body.push_back(paragraph); }
  } collect;
  read_decision_layout(text, collect);
  return std::move(collect.layout);
}

}  // namespace kovi
