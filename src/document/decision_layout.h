// How a decision text reads as a document. The decision is plain text laid
// out for tab stops every 8 columns, and the judge may have edited it in any
// way: the reading keeps every character in its order and drops only
// layout (the line ends, and the blanks and tabs that place text).
//
// - Lines end in "\n" (a "\r" before it is part of the line end); a byte
//   order mark at the start goes. Characters a word processor cannot hold,
//   or that would change the order in which text is shown, become visible
//   stand-ins (visible_text).
// - The caption is the lines from the start of the text through the line of
//   dots ended by a bar ("....|") that closes it; without such a line there
//   is none. Each caption line is a row; a line with a bar is cut before its
//   first bar into the left part and the part from the bar on. The lines
//   without a bar above the caption's first line of dots are its letterhead.
// - After the caption, a block is a run of lines that are not empty (a line
//   of only blanks and tabs is empty), and it is read in pieces:
//   - a line with a gap in its text (a tab, or four blanks or more) is
//     placed: its pieces of text keep their columns and it stands alone;
//   - a line that begins with blanks or tabs begins a new piece; a line that
//     does not continues the piece before it;
//   - a piece of several lines is one flowing paragraph, its lines joined
//     with a blank and its first line's indent a first-line indent, unless
//     it is not set off and every one of its lines ends by column 40 (the
//     place and the initials under the signature, an address): then each
//     line stays a line;
//   - a line alone in its piece that is set off by two tab stops or more and
//     whose text stands about the middle of the 80 columns is centred, as
//     titles are; any other set off by more than one tab stop keeps its
//     place (the signature, "For the Claimant" under a name); one set off by
//     a tab stop or less is a paragraph with a first-line indent.
// - A heading (a block of one short line that is centred, has no lower-case
//   letter or ends in a colon: "ORDER", "NOTICE OF APPEAL RIGHTS",
//   "Counsel:") is kept on the page of the paragraph after it.
// - A party without counsel has an empty line where the name would stand
//   over its "For the ..." line; that line takes the place of the name, so
//   that no empty name line is left over it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovi {

// Text that starts at a column of the decision (a tab goes on to the next
// multiple of 8). The text holds no tab and no line end, and begins and ends
// with a character other than a blank.
struct Placed {
  int column = 0;
  std::string text;
  bool operator==(const Placed&) const = default;
};

enum class Form {
  flowing,  // filled to the width of the page; `indent` is its first-line indent
  placed,   // a line whose pieces keep their columns; all of it starts at its first piece's
  centred,  // a title line, centred on the page
};

struct Paragraph {
  Form form = Form::flowing;
  int indent = 0;  // columns
  // Flowing and centred: one piece (the text). Placed: the pieces of the line.
  std::vector<Placed> pieces;
  int empty_lines_before = 0;  // empty lines of the text before it
  // To be kept on the page of the paragraph after it (the lines of the
  // signature, a name and the "For the ..." line under it, a title).
  bool keep_with_next = false;
  bool operator==(const Paragraph&) const = default;
};

struct CaptionRow {
  // A line of the letterhead, centred on the page.
  bool letterhead = false;
  // With a bar: `left` holds the pieces before it (columns from the start of
  // the line) and `right` the pieces from the bar on (columns from the bar,
  // which starts the first one). Without: `left` holds the pieces of the
  // whole line; an empty line has none.
  bool has_bar = false;
  std::vector<Placed> left;
  std::vector<Placed> right;
  bool operator==(const CaptionRow&) const = default;
};

struct DecisionLayout {
  std::vector<CaptionRow> caption;  // empty when the text has no caption
  std::vector<Paragraph> body;
};

inline constexpr int kTabColumns = 8;
// The column of the caption's bar; a centred title stands about the middle
// of the 80 columns of the text.
inline constexpr int kBarColumn = 40;
inline constexpr int kTextColumns = 80;

DecisionLayout read_decision_layout(std::string_view decision_text);

// The same reading handed on as it is made: the caption's rows in order,
// then the paragraphs in order, so that a text of any length is read
// holding no more than one paragraph at a time.
class LayoutSink {
 public:
  virtual ~LayoutSink() = default;
  virtual void caption_row(const CaptionRow& row) = 0;
  virtual void paragraph(const Paragraph& paragraph) = 0;
};
void read_decision_layout(std::string_view decision_text, LayoutSink& sink);

// The line with each character that a word processor cannot show as it is,
// or that would change the order in which text is shown, made the visible
// stand-in U+FFFD: control characters other than the tab (C0, DEL, C1), the
// direction marks (U+200E, U+200F, U+061C) and the embedding, override and
// isolate controls of bidirectional text, U+FFFE,
// U+FFFF, and bytes that are not UTF-8. Everything else is kept.
std::string visible_text(std::string_view line);

}  // namespace kovi
