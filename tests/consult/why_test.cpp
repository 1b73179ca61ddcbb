/*
 * Scripts whole keystroke sequences against the consultation and checks what the F2 and F3 windows
 * show in reply. A test queues its keys before the call, because the code under test reads them
 * without returning to the test. The runtime subclass takes a picture of the screen whenever a key
 * is about to be read, and the assertions compare those pictures afterwards. Facts, runtime,
 * context and explain keys are shared within one fixture object, which each test or table case
 * builds afresh.
 */
#include "consult/why.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consult/consult_fixture.h"
#include "consult/explain_keys.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"
#include "ui/windows.h"

namespace kovi {
namespace {

namespace kb = key_bytes;
using Rows = std::vector<std::string>;

// Opens the WHY window and closes it again, so that the key following it in a script reaches the
// prompt underneath.
const std::string kWhy = std::string(kb::f2) + std::string(kb::esc);

// Keeps the inside of each window of F2 or F3 as it shows when it opens,
// and the bottom line at every key.
class Windows : public MemoryRuntime {
 public:
  // The picture is taken before the base class hands out the key, so it holds what the user sees
  // while the program waits.
  int read_char() override {
    const int window = current_window();
    const bool shown = window == windows::kWhy.number || window == windows::kTrace.number;
    // Comparing with the window of the previous read gives one picture per opening. A second key
    // read inside the same window adds none, while closing and reopening the window with a read in
    // between adds another.
    if (shown && window != last_) {
      Rows rows;
      const Size size = window_size();
      const WindowSpec& spec = window == windows::kWhy.number ? windows::kWhy : windows::kTrace;
      // The extra 1 steps over the top row of the frame.
      for (int r = 0; r < size.rows; ++r) rows.push_back(inside(spec, spec.row + 1 + r));
      (window == windows::kWhy.number ? why : traces).push_back(rows);
    }
    key_lines.push_back(key_line());
    last_ = window;
    return MemoryRuntime::read_char();
  }

  std::vector<Rows> why;
  std::vector<Rows> traces;
  std::vector<std::string> key_lines;

 private:
  // The cells inside the window's frame on a screen row, trailing blanks
  // removed.
  std::string inside(const WindowSpec& spec, int row) const {
    // Screen columns and byte offsets are counted separately, since a character outside ASCII
    // takes several bytes but is counted here as one column.
    std::string out;
    const std::string text = row_text(row);
    std::size_t pos = 0;
    for (int col = 0; col < kScreenCols && pos < text.size(); ++col) {
      const auto b = static_cast<unsigned char>(text[pos]);
      // The length comes from the UTF-8 lead byte: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3.
      // Cutting by single bytes would split such characters and shift the columns after them.
      const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // Both frame columns are left out: with col 0 and width 80, columns 1 to 78 are kept.
      if (col > spec.col && col < spec.col + spec.width - 1) out += text.substr(pos, n);
      pos += n;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  // Holds -1 until the first read, so a window already open at that point counts as newly opened.
  int last_ = -1;
};

// The order of the members matters: the context is built from the facts and the runtime, and the
// explain keys from the context, so each must be declared after what it uses.
struct Explained {
  FactBase facts;
  Windows rt;
  Context ctx{facts, rt};
  ExplainKeys keys{ctx};

  // The consultation window has to be open first, as it is the one that becomes current again when
  // an explaining window closes.
  Explained() { open_window(rt, windows::kConsultation, "79-BLA-0001    JOHN Q. MINER"); }
  void case_facts(const std::vector<Strings>& records) {
    for (const Strings& record : records) facts.add_end(make_fact(record));
  }
};

TEST(Why, TheXRayConflictUpToTheClaim) {
  Explained e;
  // Three readings are on file, but the explanation counts 1 of 2 positive: DX-9, whose last field
  // is blank, is not among them although it reads 2/2.
  e.case_facts({{"date_of_death", testing::blank_date()},
                {"years_cme_claimed", "22"},
                {"miner", testing::field30("CLETUS R. MAYNARD")},
                {"x_ray_evidence", "DX-7", "1/1", "1,2     "},
                {"x_ray_evidence", "DX-8", "0/0", "1,2     "},
                {"x_ray_evidence", "DX-9", "2/2", "        "}});
  // Years, the conflict paragraph, then WHY at the judge's question.
  e.rt.push_keys(std::string(kb::enter) + std::string(kb::f10) + kWhy + "y" + std::string(kb::f10) +
                 std::string(kb::f10) + std::string(kb::f10) + "1");
  EXPECT_TRUE(e.ctx.establish({"eligible"}));
  // An assertion rather than an expectation, because the next check indexes the first picture.
  ASSERT_EQ(e.rt.why.size(), 1u);
  // A new statement is indented by two blanks and its wrapped remainder by four, which keeps the
  // two apart.
  EXPECT_EQ(e.rt.why[0],
            (Rows{"Why this question:",
                  "  The X-ray readings conflict (1 of 2 positive: DX-7 positive, DX-8",
                  "    negative, both by readers who are Board Certified Radiologists and",
                  "    Certified B Readers): you are asked to resolve them.",
                  "  That decides whether a chest X-ray establishes pneumoconiosis,",
                  "    Sec. 727.203(a)(1),",
                  "  which would invoke the interim presumption, Sec. 727.203(a),",
                  "  which would entitle the claimant to benefits unless rebutted,",
                  "    Sec. 727.203(b)."}));
}

// What WHY says at each kind of prompt, line by line (unwrapped).
TEST(Why, AtEachKindOfPrompt) {
  // One prompt and the explanation expected there. The keys must lead up to the prompt, open and
  // close WHY once, and then answer whatever is still asked.
  struct Case {
    const char* name;
    std::vector<Strings> facts;
    Finding finding;
    bool ask;  // put as a question by a rule, not established
    std::string keys;
    Strings lines;
  };
  const std::vector<Case> cases = {
      {"the years",
       {{"years_cme_claimed", "12"}, {"miner", testing::field30("A")}},
       {"cme_10_or_more"},
       false,
       kWhy + std::string(kb::enter),
       {"The claimant claimed 12 years of coal-mine employment: you are asked to confirm the "
        "figure or enter the years found.",
        "That decides whether the miner had 10 or more years of coal-mine employment, Sec. "
        "727.203(a)."}},
      {"a catalogue question on its own",
       {},
       {"eligible_410_subpart_d"},
       false,
       kWhy + "n" + std::string(kb::f10),
       {"You are asked: \"Is the claimant entitled under Part 410, subpart D?\"",
        "That decides whether the claimant is entitled under Part 410, subpart D, Sec. "
        "410.401-410.476."}},
      {"the paragraph of a rebuttal statement",
       {},
       {"rebutted"},
       false,
       std::string(kb::down) + std::string(kb::enter) + std::string(kb::f10) + kWhy +
           std::string(kb::f10),
       {"You are asked to edit the paragraph \"Provide text for rebuttal\", which the decision "
        "files under Claimant is able to do usual CME, or comparable gainful work.",
        "It states that \"Claimant is able to do usual CME, or comparable gainful work\", Sec. "
        "727.203(b)(2),",
        "which would rebut the interim presumption, Sec. 727.203(b)."}},
      {"the yes/no question of a finding no rule settles",
       // Fewer than 10 years and no miner to name in the paragraph.
       {{"years_cme_claimed", "9"}},
       {"cme_10_or_more"},
       false,
       std::string(kb::enter) + kWhy + "no\r",
       {"You are asked whether [\"cme_10_or_more\"] is a fact: no rule and no question of the "
        "catalogue settle it.",
        "That decides whether the miner had 10 or more years of coal-mine employment, Sec. "
        "727.203(a)."}},
      {"the dependents",
       {},
       {"no_of_dependents"},
       true,
       kWhy + "3",
       {"You are asked: \"Please enter the number of dependents\""}},
  };
  for (const Case& c : cases) {
    Explained e;
    e.case_facts(c.facts);
    e.rt.push_keys(c.keys);
    if (c.ask) {
      e.ctx.ask(c.finding);
    } else {
      e.ctx.establish(c.finding);
    }
    // A key left over would mean that a prompt the script counts on did not appear, so WHY might
    // have been pressed at another one.
    EXPECT_FALSE(e.rt.keys_left()) << c.name;
    ASSERT_EQ(e.rt.why.size(), 1u) << c.name;
    // The rows joined back into their lines.
    Strings lines;
    // Starts at 1 to pass over the heading row.
    for (std::size_t i = 1; i < e.rt.why[0].size(); ++i) {
      const std::string& row = e.rt.why[0][i];
      // The four-blank test has to come first, since such a row also begins with two blanks. It
      // appends to the line before it, so the first row after the heading must be a two-blank one.
      if (row.starts_with("    ")) {
        lines.back() += " " + row.substr(4);
      } else {
        lines.push_back(row.substr(2));
      }
    }
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

TEST(Why, WithNothingSoughtAndTheWindowClosingKeys) {
  Explained e;
  e.rt.push_keys(std::string(kb::f2) + std::string(kb::f2) + std::string(kb::f2) +
                 std::string(kb::esc) + "x");
  // F2 and Esc are dealt with inside read_key, so one call uses up all five keys and returns the
  // x.
  EXPECT_EQ(read_key(e.rt).ch, U'x');
  // F2 opened it and F2 closed it, then F2 opened it again and Esc closed it.
  ASSERT_EQ(e.rt.why.size(), 2u);
  EXPECT_EQ(e.rt.why[0],
            (Rows{"Why this question:", "  No finding is being sought at the moment."}));
  EXPECT_EQ(e.rt.why[1], e.rt.why[0]);
  EXPECT_EQ(e.rt.current_window(), windows::kConsultation.number);
  EXPECT_EQ(e.rt.transcript(), "") << "the window writes nothing";
}

TEST(Trace, TheWholeTraceWrappedAtBlanksFromItsEnd) {
  Explained e;
  std::string written;
  for (int i = 1; i <= 30; ++i) written += ">> line " + std::to_string(i) + "\n";
  // This line has 3 + 40 + 1 + 40 = 84 characters, too many for one row, and breaks at its blank.
  // With the 30 short lines that makes 32 rows.
  written += ">> " + std::string(40, 'a') + " " + std::string(40, 'b') + "\n";
  e.ctx.write(written);
  // F3 opens, closes and reopens the window. Home is then read inside the second opening, so it
  // adds no picture, and two are expected.
  e.rt.push_keys(std::string(kb::f3) + std::string(kb::f3) + std::string(kb::f3) +
                 std::string(kb::home) + std::string(kb::esc) + "x");
  EXPECT_EQ(read_key(e.rt).ch, U'x');
  ASSERT_EQ(e.rt.traces.size(), 2u);
  // 22 rows inside: the last 22 of the 32 rows.
  const Rows& rows = e.rt.traces[0];
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows.front(), ">> line 11");
  EXPECT_EQ(rows[20], ">> " + std::string(40, 'a'));
  // The remainder is indented by three blanks, the width of the ">> " mark above it.
  EXPECT_EQ(rows[21], "   " + std::string(40, 'b'));
  EXPECT_EQ(e.rt.transcript(), written) << "written as it was";
  EXPECT_EQ(e.ctx.trace().text(), written);
}

TEST(Trace, WithNothingWrittenYet) {
  Explained e;
  e.rt.push_keys(std::string(kb::f3) + std::string(kb::esc) + "x");
  EXPECT_EQ(read_key(e.rt).ch, U'x');
  ASSERT_EQ(e.rt.traces.size(), 1u);
  EXPECT_EQ(e.rt.traces[0][0], "Nothing has been written to the consultation window yet.");
}

TEST(ExplainKeys, AreOnTheBottomLineOfEveryReader) {
  Explained e;
  e.rt.push_keys(std::string(kb::esc));
  EXPECT_FALSE(e.ctx.establish({"eligible_410_subpart_d"}));
  // The first recorded bottom line belongs to the read that fetched Esc, so it shows the prompt
  // before it was skipped.
  EXPECT_EQ(e.rt.key_lines.front(), "Enter Pick  F2 Why  F3 Trace  Esc Skip  Ctrl-C Stop");
}

}  // namespace
}  // namespace kovi
