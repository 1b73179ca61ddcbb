// The kovi program on a real terminal: tmux runs it in a shell, the keys go
// in with send-keys, and the screen is read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "support/golden.h"

namespace kovi::e2e {
namespace {

// The output of a shell command, and whether it succeeded.
struct Shell {
  bool ok = false;
  std::string out;
};

Shell shell(const std::string& command) {
  Shell result;
  std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  result.ok = pclose(pipe) == 0;
  return result;
}

// One tmux server of its own (its own socket), with one 80 by 25 window
// that runs a shell in the case folder. The server goes with the object.
class Tmux {
 public:
  explicit Tmux(const fs::path& dir)
      : socket_("kovi-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
    started_ = shell(tmux() + " -f /dev/null new-session -d -s main -x 80 -y 25 -c " +
                     dir.string() + " 'env PS1=\"e2e-prompt$ \" TERM=screen sh'")
                   .ok;
  }
  ~Tmux() {
    if (started_) shell(tmux() + " kill-server");
  }
  bool started() const { return started_; }

  void type(const std::string& text) { shell(tmux() + " send-keys -t main -l '" + text + "'"); }
  void key(const std::string& name) { shell(tmux() + " send-keys -t main " + name); }
  std::string screen() { return shell(tmux() + " capture-pane -p -t main").out; }
  // The screen with its attributes, as escape sequences.
  std::string screen_with_attributes() { return shell(tmux() + " capture-pane -e -p -t main").out; }

  // Waits until the screen shows the text; false after a few seconds.
  bool wait_for(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  std::string tmux() const { return "tmux -L " + socket_; }

  static inline int count_ = 0;
  std::string socket_;
  bool started_ = false;
};

// Starts kovi at the shell's prompt and takes the typical road to the
// decision editor: the years confirmed, each paragraph as offered, nothing
// rebutted, two dependents.
::testing::AssertionResult typical_road_to_the_decision_editor(Tmux& tmux) {
  if (!tmux.wait_for("e2e-prompt$")) return ::testing::AssertionFailure() << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");
  const struct {
    const char* shown;
    const char* key;
    bool typed;  // a character typed, not a key named
  } steps[] = {
      {"Enter correct CME : 12", "Enter", false},
      {"Provide text for X-ray evidence", "F10", false},
      {"When completed press the F10 key", "F10", false},
      {"Provide text for rebuttal", "F10", false},
      {"Please enter the number of dependents", "2", true},
  };
  for (const auto& step : steps) {
    if (!tmux.wait_for(step.shown)) {
      return ::testing::AssertionFailure() << "no \"" << step.shown << "\"\n" << tmux.screen();
    }
    if (step.typed) {
      tmux.type(step.key);
    } else {
      tmux.key(step.key);
    }
  }
  if (!tmux.wait_for("Edit the decision before saving")) {
    return ::testing::AssertionFailure() << tmux.screen();
  }
  return ::testing::AssertionSuccess();
}

TEST(TmuxTest, ConsultationOnTheTerminalEndsWithTheDecisionFile) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");

  // The consultation window, titled with the case, and the years dialogue.
  ASSERT_TRUE(tmux.wait_for("86-ABC-123     HARLAN T. BRODY")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  tmux.key("Enter");
  // The text window with the X-ray paragraph.
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("All of the X-ray reports in the record are positive"));
  tmux.key("F10");
  // The multiple-selection menu of rebuttal with its help lines.
  ASSERT_TRUE(tmux.wait_for("Which of the following are true?")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Claimant does not have CWP"));
  EXPECT_TRUE(tmux.wait_for("When completed press the F10 key"));
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("2");
  // The decision editor, then F10 saves the decision.
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("86-123D.KVI"));
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type("echo status=$?");
  tmux.key("Enter");
  EXPECT_TRUE(tmux.wait_for("status=0")) << tmux.screen();
  EXPECT_TRUE(fs::exists(scratch.dir / "86-123D.KVI"));
  EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
  // The terminal is back as the shell had it: no window frame is left.
  EXPECT_EQ(tmux.screen().find("Edit the decision before saving"), std::string::npos);
}

// F4 in the decision editor: the answers in a list, one changed, and the
// new draft in the editor.
TEST(TmuxTest, ReviewOfTheAnswersChangesTheDependents) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(typical_road_to_the_decision_editor(tmux));

  tmux.key("F4");
  ASSERT_TRUE(tmux.wait_for("Review your answers")) << tmux.screen();
  const std::string list = tmux.screen();
  EXPECT_NE(list.find("Years of coal mine employment (the Claimant claimed 12)"), std::string::npos)
      << list;
  EXPECT_NE(list.find("none of the statements"), std::string::npos) << list;
  EXPECT_NE(list.find("Please enter the number of dependents"), std::string::npos) << list;
  // The list's own keys on the bottom line.
  EXPECT_NE(
      list.find("Enter Open  Arrows Move  F2 Reasons  F3 Trace  F4 Back  Esc Back  Ctrl-C Stop"),
      std::string::npos)
      << list;
  // The last row, and the whole question below the list.
  tmux.key("End");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  EXPECT_NE(scratch.file("86-123D.KVI").find("augmented by three dependents,"), std::string::npos);
}

// The keys that explain the consultation, on the terminal: the bottom line
// of keys at each reader, WHY at the years and at the X-ray conflict, the
// whole trace, the trace lines in the consultation window,
// and the reasons in the decision editor.
TEST(TmuxTest, WhyTheTraceTheReasonsAndTheKeyLine) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("xray-conflict");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");

  // The years: the line input's keys on the bottom line, then WHY.
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 22")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Enter Confirm  F2 Why  F3 Trace  F8 Restore  Esc Skip  Ctrl-C Stop"))
      << tmux.screen();
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("Why: Esc or F2 returns to the question")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("The claimant claimed 22 years of coal-mine employment"));
  EXPECT_TRUE(tmux.wait_for("employment, Sec. 727.203(a),"));
  EXPECT_TRUE(tmux.wait_for("Arrows PgUp PgDn Home End Scroll  F2 Close  Esc Close"));
  tmux.key("Escape");
  ASSERT_TRUE(tmux.wait_for("Enter Confirm  F2 Why")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Why this question:"), std::string::npos) << tmux.screen();
  tmux.key("Enter");

  // The conflict paragraph in its editor; the consultation window below it
  // shows the trace line of the readers on one row (it fits the window since
  // its doubled word went) and its second line under it.
  ASSERT_TRUE(tmux.wait_for("F1 Help  F2 Why  F3 Trace  F10 Done  Esc Skip  Ctrl-C Stop"))
      << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("Certified B Readers exists.")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Certified B Readers exists.   \u2502\n\u2502   All other evidence"),
            std::string::npos)
      << tmux.screen();
  // The whole trace so far, closed with F3.
  tmux.key("F3");
  ASSERT_TRUE(tmux.wait_for("Trace: Esc or F3 returns to the question")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for(">> The Claimant has claimed 22 years of CME"));
  EXPECT_TRUE(tmux.wait_for(">> 1 out of 2 are positive."));
  tmux.key("F3");
  ASSERT_TRUE(tmux.wait_for("Suggested text for Decision")) << tmux.screen();
  tmux.key("F10");

  // The judge's question: why, with the exhibits that conflict.
  ASSERT_TRUE(tmux.wait_for("Is the X-ray evidence positive?")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Enter Pick  F2 Why  F3 Trace  Esc Skip  Ctrl-C Stop"));
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("The X-ray readings conflict (1 of 2 positive: DX-7 positive, DX-8"))
      << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("which would entitle the claimant to benefits unless rebutted,"));
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("Enter Pick  F2 Why")) << tmux.screen();
  tmux.type("y");
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  tmux.key("F10");
  // The rebuttal menu's keys.
  ASSERT_TRUE(tmux.wait_for("Which of the following are true?")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Enter Mark  F2 Why  F3 Trace  F10 Done  Esc Skip  Ctrl-C Stop"));
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("1");

  // The decision editor: F2 shows the reasons, scrolled with PgDn.
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("F1 Help  F2 Reasons  F3 Trace  F4 Review  F10 Done  Esc Skip  Ctrl-C Stop"));
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("Reasons for the decision: Esc or F2 returns to the editor"))
      << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("REASONS FOR THE DECISION"));
  EXPECT_TRUE(tmux.wait_for("Outcome: benefits are awarded."));
  // The case file's values in words, not as stored.
  EXPECT_TRUE(tmux.wait_for("no date of death in the case file.")) << tmux.screen();
  tmux.key("PageDown");
  ASSERT_TRUE(tmux.wait_for("4. Established: a chest X-ray establishes pneumoconiosis"))
      << tmux.screen();
  tmux.key("PageDown");
  ASSERT_TRUE(tmux.wait_for("DX-8         0/0")) << tmux.screen();
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("Suggested decision")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  EXPECT_TRUE(fs::exists(scratch.dir / "86-0952R.KVI"));
  EXPECT_EQ(scratch.file("86-0952R.KVI"),
            golden::expected(golden("xray-conflict.reasons"), scratch.file("86-0952R.KVI")));
}

// The line of the screen that holds the text, with its attributes.
std::string line_with(const std::string& screen, const std::string& text) {
  const std::size_t at = screen.find(text);
  if (at == std::string::npos) return "";
  const std::size_t start = screen.rfind('\n', at);
  const std::size_t end = screen.find('\n', at);
  return screen.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos ? end : end - start - 1);
}

// The escape sequences in front of the text on its line: how it is drawn.
std::string attributes_before(const std::string& screen, const std::string& text) {
  const std::string line = line_with(screen, text);
  const std::size_t at = line.find(text);
  if (at == std::string::npos) return "?";
  const std::size_t esc = line.rfind('\x1b', at);
  return esc == std::string::npos ? "" : line.substr(esc, at - esc);
}

// The miner's height as a judge sees it: its line input over the
// consultation window, a text that is no height asked again under the
// reason, WHY on it, and the answer in the trace.
TEST(TmuxTest, TheHeightLineInputAsksAgainWithTheReasonAndExplainsItself) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  std::string text = scratch.file("blcase.kvi");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("DX-12","1/1")",
                                                                     R"("DX-12","0/0")"},
                                 {R"("DX-13","2/1")", R"("DX-13","0/1")"},
                                 {R"("DX-20","","",)", R"("DX-20","2.40","90",)"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  write_file(scratch.dir / "blcase.kvi", text);
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("None of the X-ray reports")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Is there sufficient positive biopsy evidence ?")) << tmux.screen();
  tmux.type("n");
  ASSERT_TRUE(tmux.wait_for("Provide text for")) << tmux.screen();
  tmux.key("F10");

  ASSERT_TRUE(tmux.wait_for("The miner's height in inches :")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("the ventilatory table needs it")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Enter Confirm  F2 Why  F3 Trace  F8 Restore  Esc Skip  Ctrl-C Stop"));
  tmux.type("7o");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("No height: whole inches from 40 to 96, please")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("The miner's height in inches : 7o")) << tmux.screen();
  tmux.key("F2");
  ASSERT_TRUE(tmux.wait_for("Why: Esc or F2 returns to the question")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("The case file gives no height of the miner, and a ventilatory study"))
      << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Sec. 727.203(a)(2), by its row for the miner's height"));
  EXPECT_TRUE(tmux.wait_for("which would invoke the interim presumption, Sec. 727.203(a),"));
  tmux.key("Escape");
  ASSERT_TRUE(tmux.wait_for("Enter Confirm  F2 Why")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Why this question:"), std::string::npos) << tmux.screen();
  tmux.type("70");
  tmux.key("Enter");
  // The values decide: the ventilatory paragraph of the studies that qualify.
  ASSERT_TRUE(tmux.wait_for("All of the ventilatory reports")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("No height:"), std::string::npos) << tmux.screen();
  tmux.key("F3");
  ASSERT_TRUE(tmux.wait_for("Trace: Esc or F3 returns to the question")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for(">> The miner's height: 70 inches")) << tmux.screen();
  tmux.key("F3");
  ASSERT_TRUE(tmux.wait_for("positive_ventilatory_evidence  Line")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Which of the following are true?")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  ASSERT_TRUE(fs::exists(scratch.dir / "86-123F.KVI"));
  EXPECT_NE(scratch.file("86-123F.KVI").find(R"(fact(["miner_height_found","70"]))"),
            std::string::npos);
}

// The rebuttal menu shows the row under the cursor as the other menus do
// and the marked rows with their mark; the dependents' menu says that a
// digit picks its row.
TEST(TmuxTest, TheRebuttalMenuHighlightsItsRowAndTheDependentsMenuNamesItsKeys) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("When completed press the F10 key")) << tmux.screen();
  const std::string first = "Claimant is doing usual CME";
  const std::string second = "Claimant is able to do usual CME";
  // The first row is current: drawn otherwise than the second.
  ASSERT_TRUE(tmux.wait_for(first)) << tmux.screen();
  std::string shown = tmux.screen_with_attributes();
  EXPECT_NE(attributes_before(shown, first), attributes_before(shown, second)) << shown;
  // Down, then Enter marks the second row; Down again leaves it marked.
  tmux.key("Down");
  tmux.key("Enter");
  tmux.key("Down");
  ASSERT_TRUE(tmux.wait_for("\u221A " + second)) << tmux.screen();
  const std::string third = "Claimant's disability did not arise";
  const std::string fourth = "Claimant does not have CWP";
  EXPECT_TRUE(tmux.wait_for("  " + third));
  shown = tmux.screen_with_attributes();
  // The third row is current; the first and the fourth look alike.
  EXPECT_NE(attributes_before(shown, third), attributes_before(shown, fourth)) << shown;
  EXPECT_EQ(attributes_before(shown, first), attributes_before(shown, fourth)) << shown;
  // Up and Enter unmark it: the selection is empty again.
  tmux.key("Up");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("  " + second)) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("Enter Pick  0-9 Pick  End 10  F2 Why  F3 Trace  Esc Skip  Ctrl-C Stop"))
      << tmux.screen();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  EXPECT_NE(scratch.file("86-123D.KVI").find("augmented by two dependents,"), std::string::npos);
  EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
}

// Esc in the decision editor on the terminal: the question says what Y
// does and where the edits go, whole; N goes back to editing with the text
// as it was, Y saves the draft as composed and keeps the edits.
TEST(TmuxTest, EscInTheDecisionEditorSaysWhatItDoesAndLosesNothing) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(typical_road_to_the_decision_editor(tmux));
  tmux.type("MY EDITS ");
  ASSERT_TRUE(tmux.wait_for("MY EDITS")) << tmux.screen();

  tmux.key("Escape");
  ASSERT_TRUE(tmux.wait_for("Abandon your edits and save the draft as composed? Your edits are"))
      << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("kept in 86-123D.SAV (Y/N)")) << tmux.screen();
  tmux.type("n");
  ASSERT_TRUE(tmux.wait_for("Edit this decision and then press F10")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Abandon your edits"), std::string::npos) << tmux.screen();
  EXPECT_FALSE(fs::exists(scratch.dir / "86-123D.SAV"));
  tmux.type("MORE ");
  ASSERT_TRUE(tmux.wait_for("MY EDITS MORE")) << tmux.screen();

  tmux.key("Escape");
  ASSERT_TRUE(tmux.wait_for("kept in 86-123D.SAV (Y/N)")) << tmux.screen();
  tmux.type("y");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("kovi: your edits of the draft kept in 86-123D.SAV")) << tmux.screen();
  EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
  EXPECT_EQ(scratch.file("86-123D.SAV"), "MY EDITS MORE " + scratch.file("SUGGESTN.KVI"));
}

// A consultation stopped on the terminal is offered to the next kovi in the
// folder: N goes on with the case file (and asks nothing more), Y takes the
// stopped one up where it stood, without touching blcase.kvi.
TEST(TmuxTest, AStoppedConsultationIsOfferedAtTheNextStart) {
  if (!shell("tmux -V").ok) GTEST_SKIP() << "tmux is not installed";
  Scratch scratch;
  scratch.copy_case("typical-road");
  const std::string case_file = scratch.file("blcase.kvi");
  Tmux tmux(scratch.dir);
  ASSERT_TRUE(tmux.started());
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  const auto start = [&] {
    tmux.type("clear; " + std::string(KOVI_BINARY));
    tmux.key("Enter");
  };
  start();
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  tmux.type("Typed before the stop. ");
  ASSERT_TRUE(tmux.wait_for("Typed before the stop.")) << tmux.screen();
  tmux.key("C-c");
  ASSERT_TRUE(tmux.wait_for("Stop now?")) << tmux.screen();
  tmux.type("y");
  ASSERT_TRUE(tmux.wait_for("run kovi again here to take the case up, or kovi --resume"))
      << tmux.screen();

  // N: the case file's consultation, from its first question.
  start();
  ASSERT_TRUE(tmux.wait_for("A stopped consultation of 86-ABC-123 was saved in 86-123F.SAV on"))
      << tmux.screen();
  EXPECT_TRUE(tmux.wait_for("take it up? (Y/N)")) << tmux.screen();
  tmux.type("n");
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("take it up?"), std::string::npos) << tmux.screen();
  tmux.key("Escape");
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Typed before the stop."), std::string::npos) << tmux.screen();
  tmux.type("Typed in the second run. ");
  ASSERT_TRUE(tmux.wait_for("Typed in the second run.")) << tmux.screen();
  tmux.key("C-c");
  ASSERT_TRUE(tmux.wait_for("Stop now?")) << tmux.screen();
  tmux.type("y");
  ASSERT_TRUE(tmux.wait_for("kovi: the fact base saved to 86-123F1.SAV")) << tmux.screen();

  // Y: the newest save taken up; the paragraph typed in it is kept.
  start();
  ASSERT_TRUE(tmux.wait_for("was saved in 86-123F1.SAV on")) << tmux.screen();
  tmux.type("y");
  ASSERT_TRUE(tmux.wait_for("Which of the following are true?")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("renamed 86-123F1.SAV.DONE")) << tmux.screen();
  EXPECT_EQ(scratch.file("blcase.kvi"), case_file);
  EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
  EXPECT_FALSE(fs::exists(scratch.dir / "86-123F1.SAV"));
  EXPECT_NE(scratch.file("86-123D.KVI").find("Typed in the second run."), std::string::npos);
  EXPECT_EQ(scratch.file("86-123D.KVI").find("Typed before the stop."), std::string::npos);
}

}  // namespace
}  // namespace kovi::e2e
