// The kovi program on a real terminal: tmux runs it in a shell, the keys go
// in with send-keys, and the screen is read back with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"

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
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  tmux.type(KOVI_BINARY);
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Enter correct CME : 12")) << tmux.screen();
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Provide text for X-ray evidence")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("When completed press the F10 key")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Provide text for rebuttal")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("2");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();

  tmux.key("F4");
  ASSERT_TRUE(tmux.wait_for("Review your answers")) << tmux.screen();
  const std::string list = tmux.screen();
  EXPECT_NE(list.find("Years of coal mine employment (the Claimant claimed 12)"), std::string::npos)
      << list;
  EXPECT_NE(list.find("none of the statements"), std::string::npos) << list;
  EXPECT_NE(list.find("Please enter the number of dependents"), std::string::npos) << list;
  // The last row, and the whole question below the list.
  tmux.key("End");
  tmux.key("Enter");
  ASSERT_TRUE(tmux.wait_for("Please enter the number of dependents")) << tmux.screen();
  tmux.type("3");
  ASSERT_TRUE(tmux.wait_for("Edit the decision before saving")) << tmux.screen();
  tmux.key("F10");
  ASSERT_TRUE(tmux.wait_for("e2e-prompt$")) << tmux.screen();
  EXPECT_NE(scratch.file("86-123D.KVI").find("augmented by 3 dependents,"), std::string::npos);
}

}  // namespace
}  // namespace kovi::e2e
