// The kovi program under a pseudo-terminal, stopped from outside: by SIGHUP
// in the middle of the consultation and in the decision editor, and by the
// terminal going away. What it held is saved to .SAV files and the terminal
// is given back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/e2e_support.h"
#include "facts/record_text.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

// kovi on the slave side of a pseudo-terminal of 25 by 80; the test holds
// the master side, as a terminal emulator would.
class PtyKovi {
 public:
  explicit PtyKovi(const fs::path& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(120);
      setenv("TERM", "xterm", 1);
      execl(KOVI_BINARY, KOVI_BINARY, static_cast<char*>(nullptr));
      _exit(121);
    }
  }
  ~PtyKovi() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  bool started() const { return pid_ > 0; }

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Reads what the program draws until the text shows up (or a few seconds
  // pass, or the terminal closes).
  bool wait_for(std::string_view text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text, mark_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !read_some(100)) return false;
    }
    mark_ = output_.find(text, mark_) + text.size();
    return true;
  }
  void signal(int number) { kill(pid_, number); }
  // Lets the terminal go, as a closed terminal window does.
  void hang_up() {
    close(master_);
    master_ = -1;
  }
  // The exit status (128 + the signal that ended it), reading the rest of
  // the output meanwhile.
  int wait_exit() {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (master_ >= 0 && read_some(50)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      if (master_ < 0 || !read_some(10)) usleep(10000);
    }
    return -1;
  }
  const std::string& output() const { return output_; }
  // The terminal's modes as the program left them.
  bool canonical_with_echo() const {
    termios modes{};
    if (tcgetattr(master_, &modes) != 0) return false;
    return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
  }

 private:
  bool read_some(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return true;
    char buffer[8192];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // the slave side is closed: the program is gone
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
  std::size_t mark_ = 0;
};

bool has_record(const std::string& text, const Record& record) {
  ParseError error;
  const auto records = parse_records(text, &error);
  if (!records) return false;
  return std::find(records->begin(), records->end(), record) != records->end();
}

constexpr std::string_view kLeaveScreen = "\x1b[?1049l";

TEST(HangupTest, SigHupInTheConsultationSavesWhatWasAnswered) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.send(kb::enter);
  ASSERT_TRUE(kovi.wait_for("Provide text for X-ray")) << kovi.output();
  // A new line of the paragraph, so that the echo shows whole.
  kovi.send(std::string(kb::enter) + "Typed_before_the_hang-up");
  ASSERT_TRUE(kovi.wait_for("Typed_before_the_hang-up")) << kovi.output();
  kovi.signal(SIGHUP);
  EXPECT_EQ(kovi.wait_exit(), 129);

  EXPECT_EQ(scratch.files(), (std::set<std::string>{"blcase.kvi", "86-123F.SAV"}));
  const std::string saved = scratch.file("86-123F.SAV");
  EXPECT_TRUE(has_record(saved, make_fact({"cme", "12"}))) << saved;
  EXPECT_NE(saved.find("Typed_before_the_hang-up"), std::string::npos) << saved;
  // The terminal was given back before the message.
  const std::size_t left = kovi.output().rfind(kLeaveScreen);
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(kovi.output().find("kovi: the fact base saved to 86-123F.SAV", left), std::string::npos)
      << kovi.output();
  EXPECT_TRUE(kovi.canonical_with_echo());
}

TEST(HangupTest, SigHupInTheDecisionEditorSavesTheTextBeingEdited) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  fs::copy_file(example_dir("typical-road") / "blcase.kvi", scratch.dir / "86-123F.SAV");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  // Answers typed ahead are taken in order.
  kovi.send(std::string(kb::enter) + std::string(kb::f10) + std::string(kb::f10) +
            std::string(kb::f10) + "2");
  ASSERT_TRUE(kovi.wait_for("Edit the decision before saving")) << kovi.output();
  kovi.send("Signed_in_haste");
  ASSERT_TRUE(kovi.wait_for("Signed_in_haste")) << kovi.output();
  kovi.signal(SIGHUP);
  EXPECT_EQ(kovi.wait_exit(), 129);

  // The earlier save stays; the new one takes the next number.
  EXPECT_EQ(scratch.file("86-123F.SAV"), read_file(example_dir("typical-road") / "blcase.kvi"));
  EXPECT_EQ(scratch.file("86-123F1.SAV"), scratch.file("86-123F.KVI"));
  EXPECT_EQ(scratch.file("86-123D.SAV"), "Signed_in_haste" + scratch.file("SUGGESTN.KVI"));
  EXPECT_FALSE(fs::exists(scratch.dir / "86-123D.KVI"));
  EXPECT_NE(kovi.output().find("kovi: the decision being edited saved to 86-123D.SAV"),
            std::string::npos);
  EXPECT_TRUE(kovi.canonical_with_echo());
}

TEST(HangupTest, ClosedTerminalSavesTheFactBase) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.send(kb::enter);
  ASSERT_TRUE(kovi.wait_for("Provide text for X-ray")) << kovi.output();
  kovi.hang_up();
  EXPECT_EQ(kovi.wait_exit(), 129);
  EXPECT_TRUE(has_record(scratch.file("86-123F.SAV"), make_fact({"cme", "12"})));
  EXPECT_FALSE(fs::exists(scratch.dir / "86-123D.SAV"));
}

TEST(HangupTest, SigTermIsAStopFromOutsideToo) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.signal(SIGTERM);
  EXPECT_EQ(kovi.wait_exit(), 129);
  EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
  EXPECT_TRUE(kovi.canonical_with_echo());
}

}  // namespace
}  // namespace kovi::e2e
