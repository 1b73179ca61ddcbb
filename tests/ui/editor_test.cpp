#include "ui/editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/reflow.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

std::string keys(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

std::string repeat(std::string_view part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Lines "L0", "L1", ... joined with line breaks; line marked (if any)
// begins with an X.
std::string numbered_lines(int count, int marked = -1) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += "\n";
    out += (i == marked ? "XL" : "L") + std::to_string(i);
  }
  return out;
}

constexpr std::string_view kMessage = "Please enter text to include in the decision";

// The editor in the paragraph text window: window 5 at the top of the
// screen, 13 rows with its frame, so 11 by 78 inside: the status line on
// screen row 1, text on rows 2 to 10, the message on row 11, from column 1.
class EditorTest : public ::testing::Test {
 protected:
  static constexpr int kStatusRow = 1;
  static constexpr int kTextRow = 2;
  static constexpr int kTextRows = 9;
  static constexpr int kMessageRow = 11;

  EditorTest() { reset(); }

  // A new screen with only the text window open.
  void reset() {
    MemoryRuntime fresh;
    rt = std::move(fresh);
    rt.open_window(5, 27, 7, "Provide text for disability", 0, 0, 13, 80);
  }

  EditRequest request(std::string text, std::size_t start = 0) {
    EditRequest r;
    r.text = std::move(text);
    r.left_header = "Suggested text for Decision";
    r.right_header = "cme1";
    r.message = std::string(kMessage);
    r.start = start;
    r.help_file = "BLHELP.KVI";
    return r;
  }

  EditResult edit(std::string text, std::size_t start, const std::string& script) {
    rt.push_keys(script);
    return edit_text(rt, request(std::move(text), start));
  }

  // Runs until the keys run out and gives the text the editor held then.
  std::string edit_until_keys_end(std::string text, std::size_t start, const std::string& script) {
    rt.push_keys(script);
    try {
      edit_text(rt, request(std::move(text), start));
    } catch (const RunAborted& aborted) {
      EXPECT_EQ(aborted.reason, RunAborted::Reason::input_ended);
      return aborted.edited_text.value_or("<none>");
    }
    ADD_FAILURE() << "the editor ended";
    return "";
  }

  // The 78 inner cells of a screen row.
  std::string inner(int row) const {
    std::string text = rt.row_text(row);
    // Drop the frame's "│" (3 bytes) on either side.
    return text.substr(3, text.size() - 6);
  }
  std::string text_row(int i) const { return inner(kTextRow + i); }
  Cursor cursor() const { return rt.screen().cursor(); }

  MemoryRuntime rt;
};

struct KeyCase {
  const char* name;
  std::string text;
  std::size_t start;
  std::string script;  // F10 is added
  std::string expected;
};

TEST_F(EditorTest, EveryKeysEffectOnTheText) {
  const std::string words = "one two  three\nfour";
  const KeyCase cases[] = {
      {"nothing", "abc", 0, "", "abc"},
      {"typing inserts at the start", "xyz", 0, "ab", "abxyz"},
      {"start at the end", "xyz", 3, "!", "xyz!"},
      {"start beyond the end", "xyz", 99, "!", "xyz!"},
      {"start in the second line", "ab\ncd", 4, "X", "ab\ncXd"},
      {"start on a line break", "ab\ncd", 2, "X", "abX\ncd"},
      {"an accented character is one", "é\nb", 1, "X", "éX\nb"},
      {"Ins: overwrite", "xyz", 0, keys({kb::ins, "ab"}), "abz"},
      {"overwrite appends at the end", "xy", 0, keys({kb::end, kb::ins, "abc"}), "xyabc"},
      {"Ins twice: insert again", "xyz", 0, keys({kb::ins, kb::ins, "a"}), "axyz"},
      {"Enter splits", "abcd", 2, keys({kb::enter}), "ab\ncd"},
      {"Enter in overwrite mode splits", "abcd", 2, keys({kb::ins, kb::enter}), "ab\ncd"},
      {"Tab inserts a tab", "ab", 1, keys({kb::tab}), "a\tb"},
      {"Backspace", "abc", 2, keys({kb::backspace}), "ac"},
      {"Backspace joins", "ab\ncd", 3, keys({kb::backspace, "X"}), "abXcd"},
      {"Backspace at the start", "ab", 0, keys({kb::backspace}), "ab"},
      {"Del", "abc", 1, keys({kb::del}), "ac"},
      {"Del joins", "ab\ncd", 2, keys({kb::del, "X"}), "abXcd"},
      {"Del at the end", "ab", 2, keys({kb::del}), "ab"},
      {"Ctrl-Y deletes the line", "a\nb\nc", 2, keys({kb::ctrl_y, "X"}), "a\nXc"},
      {"Ctrl-Y on the last line", "a\nbb", 3, keys({kb::ctrl_y, "X"}), "Xa"},
      {"Ctrl-Y on the only line", "abc", 1, keys({kb::ctrl_y, "X"}), "X"},
      {"Down", "abc\ndef", 1, keys({kb::down, "X"}), "abc\ndXef"},
      {"Down to a shorter line", "abcdef\nab", 5, keys({kb::down, "X"}), "abcdef\nabX"},
      {"Down keeps the column", "abcdef\nab\nabcdef", 5, keys({kb::down, kb::down, "X"}),
       "abcdef\nab\nabcdeXf"},
      {"Down on the last line", "ab\ncd", 4, keys({kb::down, "X"}), "ab\ncXd"},
      {"Down by screen column past a tab", "abcdefghij\n\tx", 8, keys({kb::down, "X"}),
       "abcdefghij\n\tXx"},
      {"Up", "abc\ndef", 6, keys({kb::up, "X"}), "abXc\ndef"},
      {"Up on the first line", "abc", 1, keys({kb::up, "X"}), "aXbc"},
      {"Right passes the line end", "ab\ncd", 2, keys({kb::right, "X"}), "ab\nXcd"},
      {"Left passes the line start", "ab\ncd", 3, keys({kb::left, "X"}), "abX\ncd"},
      {"Left at the text start", "ab", 0, keys({kb::left, "X"}), "Xab"},
      {"Right at the text end", "ab", 2, keys({kb::right, "X"}), "abX"},
      {"Home", "abc\ndef", 6, keys({kb::home, "X"}), "abc\nXdef"},
      {"End", "abc\ndef", 0, keys({kb::end, "X"}), "abcX\ndef"},
      {"Ctrl-End", "a\nb\nc", 0, keys({kb::ctrl_end, "X"}), "a\nb\ncX"},
      {"Ctrl-Home", "a\nb\nc", 5, keys({kb::ctrl_home, "X"}), "Xa\nb\nc"},
      {"Ctrl-Right", words, 0, keys({kb::ctrl_right, "X"}), "one Xtwo  three\nfour"},
      {"Ctrl-Right over blanks", words, 4, keys({kb::ctrl_right, "X"}), "one two  Xthree\nfour"},
      {"Ctrl-Right to the next line", words, 9, keys({kb::ctrl_right, "X"}),
       "one two  three\nXfour"},
      {"Ctrl-Right at the end", words, 19, keys({kb::ctrl_right, "X"}), "one two  three\nfourX"},
      {"Ctrl-Left", words, 19, keys({kb::ctrl_left, "X"}), "one two  three\nXfour"},
      {"Ctrl-Left to the line above", words, 15, keys({kb::ctrl_left, "X"}),
       "one two  Xthree\nfour"},
      {"Ctrl-Left from inside a word", words, 6, keys({kb::ctrl_left, "X"}),
       "one Xtwo  three\nfour"},
      {"Ctrl-Left at the start", words, 0, keys({kb::ctrl_left, "X"}), "Xone two  three\nfour"},
      {"PgDn moves one window", numbered_lines(30), 0, keys({kb::pgdn, "X"}),
       numbered_lines(30, 9)},
      {"PgDn stops at the last line", numbered_lines(12), 0,
       keys({kb::pgdn, kb::pgdn, kb::pgdn, "X"}), numbered_lines(12, 11)},
      {"PgUp moves back", numbered_lines(30), 0, keys({kb::pgdn, kb::pgdn, kb::pgup, "X"}),
       numbered_lines(30, 9)},
      {"PgUp stops at the first line", numbered_lines(30), 12, keys({kb::pgup, "X"}),
       numbered_lines(30, 0)},
      {"control characters are not typed", "ab", 0, "\x01\x05", "ab"},
      {"Ctrl-Backspace does nothing", "ab", 1, keys({kb::ctrl_backspace}), "ab"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    const EditResult result = edit(c.text, c.start, c.script + std::string(kb::f10));
    EXPECT_EQ(result.text, c.expected);
    EXPECT_EQ(result.end, EditEnd::finished);
    EXPECT_FALSE(rt.keys_left());
    EXPECT_EQ(rt.current_window(), 5);
  }
}

TEST_F(EditorTest, UndoGoesBackAsFarAsTheOpening) {
  const std::string text = "first line\nsecond line\n\nlast";
  // Every kind of change, then more undos than changes.
  const std::string changes =
      keys({"ab", kb::enter, kb::tab, kb::backspace, kb::backspace, kb::del, kb::ctrl_y, kb::down,
            kb::ins, "xyz", kb::ctrl_b, kb::ctrl_end, kb::enter, "tail"});
  const EditResult result =
      edit(text, 3, changes + repeat(kb::ctrl_z, 40) + keys({kb::ins, "!", kb::f10}));
  // The cursor went back to where the first change was made (Ins is not a
  // change: it is still in overwrite mode until Ins is pressed again).
  EXPECT_EQ(result.text, "fir!st line\nsecond line\n\nlast");
}

// Ctrl-Z takes back a step: a run of typing or a run of deletions, broken by
// a cursor move, a switch between typing and deleting, Enter, Ctrl-B or
// Ctrl-Y; still as far back as the editor was opened.
TEST_F(EditorTest, UndoTakesBackOneStepAtATime) {
  struct Case {
    std::string text;
    std::size_t start;
    std::string keys;
    std::string result;
  };
  const Case cases[] = {
      // A typed sentence goes in one press.
      {"abc", 3, keys({" typed a sentence.", kb::ctrl_z, kb::f10}), "abc"},
      {"a\nb\nc", 2, keys({kb::ctrl_y, kb::ctrl_y, kb::ctrl_z, kb::f10}), "a\nc"},
      {"abcd", 2, keys({kb::enter, kb::ctrl_z, "X", kb::f10}), "abXcd"},
      {"ab\ncd", 3, keys({kb::backspace, kb::ctrl_z, "X", kb::f10}), "ab\nXcd"},
      // Overwriting is typing.
      {"xyz", 0, keys({kb::ins, "ab", kb::ctrl_z, kb::f10}), "xyz"},
      // Moves are not changes, but they end a run: the undo after them
      // takes back the typing before.
      {"xyz", 0, keys({"a", kb::end, kb::ctrl_z, kb::f10}), "xyz"},
      {"", 0, keys({"one", kb::left, kb::right, "two", kb::ctrl_z, kb::f10}), "one"},
      // A run of deletions, then typing: two steps.
      {"abcdef", 6, keys({kb::backspace, kb::backspace, "XY", kb::ctrl_z, kb::f10}), "abcd"},
      {"abcdef", 6, keys({kb::backspace, kb::backspace, "XY", kb::ctrl_z, kb::ctrl_z, kb::f10}),
       "abcdef"},
      // Backspace and Del are one run of deletions.
      {"abcdef", 3, keys({kb::backspace, kb::del, kb::ctrl_z, kb::f10}), "abcdef"},
      // Enter breaks a run of typing into the steps before and after it.
      {"", 0, keys({"one", kb::enter, "two", kb::ctrl_z, kb::ctrl_z, kb::f10}), "one"},
      // No further back than the text as opened.
      {"abc", 3, keys({"d", kb::ctrl_z, kb::ctrl_z, kb::ctrl_z, kb::f10}), "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(edit(c.text, c.start, c.keys).text, c.result);
  }
}

TEST_F(EditorTest, CtrlBRefillsTheParagraphUnderTheCursor) {
  const std::string first = "The claimant worked\nin the mines of\nthe county   \nfor years.";
  const std::string second = "Second paragraph\nstays as it is.";
  const std::string text = first + "\n\n" + second;
  EXPECT_EQ(edit(text, 23, keys({kb::ctrl_b, "X", kb::f10})).text,
            "The claimant worked in Xthe mines of the county for years.\n\n" + second);
  // On the blank line between, nothing happens.
  EXPECT_EQ(edit(text, first.size() + 1, keys({kb::ctrl_b, kb::f10})).text, text);

  // A long paragraph is filled by reflow_text: lines below column 78.
  std::string words;
  for (int i = 0; i < 40; ++i) words += (i ? "\nword" : "word") + std::to_string(i);
  const EditResult result = edit(words, 0, keys({kb::ctrl_b, kb::f10}));
  std::string joined = words;
  for (char& c : joined) c = c == '\n' ? ' ' : c;
  EXPECT_EQ(result.text, reflow_text(joined));
  EXPECT_NE(result.text.find('\n'), std::string::npos);
  EXPECT_EQ(edit(words, 0, keys({kb::ctrl_b, kb::ctrl_z, kb::f10})).text, words);
}

TEST_F(EditorTest, EscWithoutChangesReturnsAtOnce) {
  const EditResult result = edit("abc", 0, keys({kb::esc, "y"}));
  EXPECT_EQ(result.text, "abc");
  EXPECT_EQ(result.end, EditEnd::abandoned);
  EXPECT_TRUE(rt.keys_left());  // the y was never read

  // Changed and changed back is unchanged.
  reset();
  const EditResult undone = edit("abc", 0, keys({"x", kb::ctrl_z, kb::esc}));
  EXPECT_EQ(undone.text, "abc");
  EXPECT_EQ(undone.end, EditEnd::abandoned);
}

TEST_F(EditorTest, EscAfterChangesAsksFirst) {
  for (std::string_view yes : {"Y", "y"}) {
    const EditResult result = edit("abc", 3, keys({"def", kb::esc, yes}));
    EXPECT_EQ(result.text, "abc");
    EXPECT_EQ(result.end, EditEnd::abandoned);
  }
  // Any other key goes back to editing; it is not typed.
  const EditResult kept = edit("abc", 3, keys({"d", kb::esc, "n", "e", kb::esc, kb::esc, kb::f10}));
  EXPECT_EQ(kept.text, "abcde");
  EXPECT_EQ(kept.end, EditEnd::finished);

  edit_until_keys_end("abc", 3, keys({"d", kb::esc}));
  EXPECT_EQ(inner(kMessageRow), "Abandon your changes? (Y/N)" + std::string(78 - 27, ' '));
  EXPECT_EQ(cursor().row, 10);
  EXPECT_EQ(cursor().col, 28);

  // After the answer the message comes back.
  edit_until_keys_end("abc", 3, keys({"d", kb::esc, "n"}));
  EXPECT_EQ(inner(kMessageRow).substr(0, kMessage.size()), kMessage);
}

// An editor given an abandon question of its own asks through it on every
// Esc, changed or not, with the text as it stands; its answer decides, and
// the editor's own question is not put.
TEST_F(EditorTest, EscAsksTheCallersQuestionWhenItHasOne) {
  std::vector<std::string> asked;
  bool answer = false;
  EditRequest r = request("abc", 3);
  r.abandon = [&](const std::string& text) {
    asked.push_back(text);
    return answer;
  };
  rt.push_keys(keys({kb::esc, "d", kb::esc, "e", kb::f10}));
  const EditResult kept = edit_text(rt, r);
  EXPECT_EQ(kept.text, "abcde");  // no key was taken as an answer
  EXPECT_EQ(kept.end, EditEnd::finished);
  EXPECT_EQ(asked, (std::vector<std::string>{"abc", "abcd"}));

  answer = true;
  asked.clear();
  rt.push_keys(keys({"d", kb::esc}));
  const EditResult abandoned = edit_text(rt, r);
  EXPECT_EQ(abandoned.text, "abc");
  EXPECT_EQ(abandoned.end, EditEnd::abandoned);
  EXPECT_EQ(asked, (std::vector<std::string>{"abcd"}));
}

TEST_F(EditorTest, StatusAndMessageLines) {
  edit_until_keys_end("first\n\tsecond", 7, "");
  // Line 2, after the tab: screen column 9.
  const std::string place = "Line 2  Col 9  Insert   ";
  EXPECT_EQ(inner(kStatusRow),
            "Suggested text for Decision" + std::string(78 - 27 - 30, ' ') + "cme1  " + place);
  EXPECT_EQ(inner(kMessageRow), std::string(kMessage) + std::string(78 - kMessage.size(), ' '));
  EXPECT_EQ(text_row(0), "first" + std::string(73, ' '));
  EXPECT_EQ(text_row(1), "        second" + std::string(64, ' '));
  EXPECT_EQ(text_row(2), std::string(78, ' '));
  EXPECT_EQ(cursor().row, 2);
  EXPECT_EQ(cursor().col, 8);

  edit_until_keys_end("first", 0, keys({kb::ins, kb::end}));
  EXPECT_EQ(inner(kStatusRow).substr(78 - 30), "cme1  Line 1  Col 6  Overwrite");
}

TEST_F(EditorTest, StatusLineOfANarrowWindowKeepsThePlace) {
  rt.open_window(2, 23, 78, "Edit", 0, 0, 5, 40);
  rt.push_keys("");
  EditRequest r = request("abc", 3);
  r.left_header = "Suggested decision";
  r.right_header = "86-123D.KVI";
  EXPECT_THROW(edit_text(rt, r), RunAborted);
  // 38 columns: the right part takes 37, which leaves no room for the left
  // header and a blank after it.
  EXPECT_EQ(rt.row_text(1).substr(3, 38), " 86-123D.KVI  Line 1  Col 4  Insert   ");

  // Narrower still: the right header is cut from its start, the place stays.
  rt.remove_window();
  rt.open_window(2, 23, 78, "Edit", 0, 0, 5, 30);
  EXPECT_THROW(edit_text(rt, r), RunAborted);
  EXPECT_EQ(rt.row_text(1).substr(3, 28), "VI  Line 1  Col 4  Insert   ");
}

TEST_F(EditorTest, LeftHeaderIsCutOnlyWhenTheLineIsFull) {
  // "Suggested text for Decision" is 27 characters; the right part is the
  // right header, two blanks and the 24 of the place.
  struct Case {
    std::string right_header;
    std::string left_shown;
  };
  const std::vector<Case> cases = {
      // 78 - 26 - 24 = 28 columns: the whole header and one blank.
      {"blood_gas_evidence_judge", "Suggested text for Decision "},
      // One more: the header loses its last letter, a blank stays.
      {"blood_gas_evidence_judge1", "Suggested text for Decisio "},
      {"cme1", "Suggested text for Decision" + std::string(78 - 27 - 30, ' ')},
  };
  for (const Case& c : cases) {
    rt.push_keys("");
    EditRequest r = request("abc", 0);
    r.right_header = c.right_header;
    EXPECT_THROW(edit_text(rt, r), RunAborted);
    EXPECT_EQ(inner(kStatusRow), c.left_shown + c.right_header + "  Line 1  Col 1  Insert   ")
        << c.right_header;
  }
}

TEST_F(EditorTest, WindowFollowsTheCursor) {
  // Down through 30 lines: the window scrolls by a line at a time.
  edit_until_keys_end(numbered_lines(30), 0, repeat(kb::down, 12));
  EXPECT_EQ(text_row(0).substr(0, 3), "L4 ");
  EXPECT_EQ(text_row(8).substr(0, 3), "L12");
  EXPECT_EQ(cursor().row, 9);

  // A long line scrolls sideways so that the cursor stays inside.
  std::string digits;
  for (int i = 0; i < 100; ++i) digits += static_cast<char>('0' + i % 10);
  edit_until_keys_end(digits + "\nshort", 100, "");
  EXPECT_EQ(text_row(0), digits.substr(23) + " ");
  EXPECT_EQ(text_row(1), std::string(78, ' '));
  EXPECT_EQ(cursor().col, 77);
  // Back on the short line the text shows from its start again.
  edit_until_keys_end(digits + "\nshort", 100, keys({kb::down}));
  EXPECT_EQ(text_row(1).substr(0, 6), "short ");
  EXPECT_EQ(cursor().col, 5);
}

TEST_F(EditorTest, ViewComesBackToTheLineStartsWhenTheCursorFitsThere) {
  // The cursor at the end of a line of 120 characters, then Ctrl-B: the
  // refilled lines all fit the window, and they show from their start.
  std::string words;
  for (int i = 0; i < 20; ++i) words += (i ? " word" : "word") + std::to_string(i % 10);
  ASSERT_EQ(words.size(), 119u);
  edit_until_keys_end(words, words.size(), keys({kb::ctrl_b}));
  const std::string refilled = reflow_text(words);
  const std::size_t break_at = refilled.find('\n');
  ASSERT_NE(break_at, std::string::npos);
  EXPECT_EQ(text_row(0).substr(0, break_at), refilled.substr(0, break_at));
  EXPECT_EQ(cursor().row, 2);
  EXPECT_EQ(static_cast<std::size_t>(cursor().col), refilled.size() - break_at - 1);

  // Down from the end of a long line to the end of a line of 60: the short
  // line shows whole, not from the long line's view.
  const std::string long_line(100, 'a');
  const std::string shorter(60, 'b');
  edit_until_keys_end(long_line + "\n" + shorter, 100, keys({kb::down}));
  EXPECT_EQ(text_row(1), shorter + std::string(18, ' '));
  EXPECT_EQ(cursor().col, 60);
}

// Typed into a long line of tabs and characters, the window shows the part
// of the line around the cursor as a whole expanded line would, and the
// status line the cursor's screen column; typing in the middle moves the
// tabs after the cursor to their new columns.
TEST_F(EditorTest, ALongLineWithTabsShowsThePartAroundTheCursor) {
  std::string typed;
  for (int i = 0; i < 600; ++i) typed += i % 37 == 5 ? '\t' : static_cast<char>('a' + i % 26);
  // Expands the tabs of a line of one-byte characters.
  const auto expanded = [](const std::string& line) {
    std::string out;
    for (const char c : line) {
      if (c == '\t') {
        out.append(8 - out.size() % 8, ' ');
      } else {
        out += c;
      }
    }
    return out;
  };
  std::string tab_keys;
  for (const char c : typed) tab_keys += c == '\t' ? std::string(kb::tab) : std::string(1, c);
  edit_until_keys_end("", 0, tab_keys);
  const std::string whole = expanded(typed);
  // The cursor at the end, in the last column of the window.
  EXPECT_EQ(text_row(0), whole.substr(whole.size() - 77) + " ");
  EXPECT_EQ(cursor().col, 77);
  EXPECT_NE(inner(kStatusRow).find("Col " + std::to_string(whole.size() + 1)), std::string::npos);

  // Typing at the line's start moves every tab after it.
  edit_until_keys_end(typed, 0, "xyz");
  const std::string edited = expanded("xyz" + typed);
  EXPECT_EQ(text_row(0), edited.substr(0, 78));
  edit_until_keys_end(typed, 0, keys({"xyz", kb::end}));
  EXPECT_EQ(text_row(0), edited.substr(edited.size() - 77) + " ");
}

TEST_F(EditorTest, HelpFileIsShownOverTheEditorAndClosed) {
  std::string help;
  for (int i = 1; i <= 60; ++i) help += "Help line " + std::to_string(i) + "\r\n";
  rt.memory_files().put("BLHELP.KVI", help);

  edit_until_keys_end("abc", 0, keys({kb::f1}));
  EXPECT_EQ(rt.current_window(), 82);
  EXPECT_NE(rt.row_text(2).find("Help line 1 "), std::string::npos);
  EXPECT_NE(rt.row_text(21).find("Help line 20"), std::string::npos);

  reset();
  rt.memory_files().put("BLHELP.KVI", help);
  edit_until_keys_end("abc", 0, keys({kb::f1, kb::pgdn}));
  EXPECT_NE(rt.row_text(2).find("Help line 21"), std::string::npos);

  for (std::string_view close : {kb::esc, kb::f1}) {
    reset();
    rt.memory_files().put("BLHELP.KVI", help);
    const EditResult result = edit("abc", 0, keys({kb::f1, kb::down, close, "X", kb::f10}));
    EXPECT_EQ(result.text, "Xabc");
    EXPECT_EQ(rt.current_window(), 5);
    EXPECT_EQ(text_row(0), "Xabc" + std::string(74, ' '));
  }
}

TEST_F(EditorTest, HelpFileFromTheInstalledCopyOrMissing) {
  rt.memory_files().put_installed("BLHELP.KVI", "Installed help\n");
  edit_until_keys_end("abc", 0, keys({kb::f1}));
  EXPECT_NE(rt.row_text(2).find("Installed help"), std::string::npos);

  reset();
  edit_until_keys_end("abc", 0, keys({kb::f1}));
  EXPECT_EQ(rt.current_window(), 82);
  EXPECT_NE(rt.row_text(2).find("The help file BLHELP.KVI was not found."), std::string::npos);
  EXPECT_EQ(rt.row_text(3).find("BLHELP"), std::string::npos);
}

TEST_F(EditorTest, RunAbortedCarriesTheTextBeingEdited) {
  EXPECT_EQ(edit_until_keys_end("abc", 3, keys({"de", kb::enter, "f"})), "abcde\nf");
  // Also from the help window and from the question.
  reset();
  EXPECT_EQ(edit_until_keys_end("abc", 0, keys({"x", kb::f1})), "xabc");
  reset();
  EXPECT_EQ(edit_until_keys_end("abc", 0, keys({"x", kb::esc})), "xabc");
}

}  // namespace
}  // namespace kovi
