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
#include <fstream>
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

TEST(HangupTest, SigIntIsAStopFromOutsideLikeTheOthers) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.signal(SIGINT);
  EXPECT_EQ(kovi.wait_exit(), 129);
  EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
  EXPECT_NE(kovi.output().find("kovi: stopped from outside"), std::string::npos);
  // Never taken for the Ctrl-C key, which asks first.
  EXPECT_EQ(kovi.output().find("Stop now?"), std::string::npos);
  EXPECT_TRUE(kovi.canonical_with_echo());
}

// A stop that comes while a frame is being drawn, to a terminal that takes
// nothing for the moment (the output waits): the wait for the output notices
// it first, and the key wait that follows must still end the run, not wait
// for a key. Full redraws (SIGWINCH) fill the terminal's buffer while the
// test reads nothing; then SIGINT.
TEST(HangupTest, AStopThatComesWhileAFrameIsDrawnIsHonoured) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(stop);
    Scratch scratch;
    scratch.copy_case("typical-road");
    PtyKovi kovi(scratch.dir);
    ASSERT_TRUE(kovi.started());
    ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
    for (int i = 0; i < 300; ++i) {
      kovi.signal(SIGWINCH);
      usleep(2000);
    }
    kovi.signal(stop);
    usleep(300000);
    EXPECT_EQ(kovi.wait_exit(), 129);
    EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
    EXPECT_EQ(kovi.output().find("Stop now?"), std::string::npos);
  }
}

// A second kovi started on a terminal in a folder whose case is open in
// another: the message comes at once in the shell, the screen is never
// taken, and the first run goes on undisturbed.
TEST(HangupTest, ASecondRunOnATerminalSaysWhoHasTheCaseAndLeavesTheScreenAlone) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  PtyKovi first(scratch.dir);
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(first.wait_for("Enter correct CME")) << first.output();
  PtyKovi second(scratch.dir);
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait_exit(), 4);
  EXPECT_NE(second.output().find("kovi: blcase.kvi is open in another kovi (process "),
            std::string::npos)
      << second.output();
  EXPECT_EQ(second.output().find("\x1b[?1049h"), std::string::npos) << "the screen was taken";
  EXPECT_TRUE(second.canonical_with_echo());
  first.send(std::string(kb::enter) + std::string(kb::f10) + std::string(kb::f10) +
             std::string(kb::f10) + "2");
  ASSERT_TRUE(first.wait_for("Edit the decision before saving")) << first.output();
  first.send(kb::f10);
  EXPECT_EQ(first.wait_exit(), 0);
  EXPECT_EQ(scratch.files(), decision_files("86-123"));
}

// Ctrl-C asks, with the name the answers would be saved to; another key
// goes on where it was, Y stops with status 130 after saving.
TEST(HangupTest, CtrlCAsksToStopAndYSavesAsOnAHangUp) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  write_file(scratch.dir / "86-123F.SAV", "an earlier save");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.send(kb::ctrl_c);
  ASSERT_TRUE(kovi.wait_for("Stop now? Your answers are kept in 86-123F1.SAV (Y/N)"))
      << kovi.output();
  kovi.send("n");
  // Back in the years dialogue: Enter confirms it, and the paragraph opens.
  kovi.send(kb::enter);
  ASSERT_TRUE(kovi.wait_for("Provide text for X-ray")) << kovi.output();
  kovi.send(std::string(kb::enter) + "Kept_words");
  ASSERT_TRUE(kovi.wait_for("Kept_words")) << kovi.output();
  kovi.send(kb::ctrl_c);
  ASSERT_TRUE(kovi.wait_for("(Y/N)")) << kovi.output();
  kovi.send("Y");
  EXPECT_EQ(kovi.wait_exit(), 130);
  EXPECT_EQ(scratch.file("86-123F.SAV"), "an earlier save");
  const std::string saved = scratch.file("86-123F1.SAV");
  EXPECT_TRUE(has_record(saved, make_fact({"cme", "12"}))) << saved;
  EXPECT_NE(saved.find("Kept_words"), std::string::npos) << saved;
  const std::size_t left = kovi.output().rfind(kLeaveScreen);
  ASSERT_NE(left, std::string::npos);
  EXPECT_NE(kovi.output().find("kovi: stopped with Ctrl-C", left), std::string::npos);
  EXPECT_NE(kovi.output().find("kovi: the fact base saved to 86-123F1.SAV", left),
            std::string::npos);
  EXPECT_TRUE(kovi.canonical_with_echo());
}

// A late claim's refusal stays in sight until a key; at the end, after the
// terminal is given back, the program says where the work went.
TEST(HangupTest, TheRefusalWaitsForAKeyAndTheEndSaysWhereTheWorkWent) {
  Scratch scratch;
  scratch.copy_case("late-claim");
  write_file(scratch.dir / "88-1102D.KVI", "the decision of an earlier run\n");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("For now, you are on your own with")) << kovi.output();
  ASSERT_TRUE(kovi.wait_for("Press any key to see the decision.")) << kovi.output();
  usleep(200000);
  EXPECT_EQ(kovi.output().find("Edit the decision before saving"), std::string::npos)
      << "the decision editor waits for the key";
  kovi.send("x");
  ASSERT_TRUE(kovi.wait_for("Edit the decision before saving")) << kovi.output();
  kovi.send(kb::f10);
  EXPECT_EQ(kovi.wait_exit(), 0);
  const std::size_t left = kovi.output().rfind(kLeaveScreen);
  ASSERT_NE(left, std::string::npos);
  const std::string after = kovi.output().substr(left);
  for (const char* line :
       {"kovi: the decision saved to 88-1102D.KVI", "kovi: the fact file saved to 88-1102F.KVI",
        "kovi: the draft saved to SUGGESTN.KVI",
        "kovi: the earlier decision kept as 88-1102D.BAK"}) {
    EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
  }
  EXPECT_EQ(scratch.file("88-1102D.BAK"), "the decision of an earlier run\n");
}

// A message longer than its window: its end (the reason) and the way out
// stay in the window.
TEST(HangupTest, ALongMessageKeepsItsReasonAndTheWayOutInSight) {
  Scratch scratch;
  std::string case_file = read_file(example_dir("late-claim") / "blcase.kvi");
  case_file.replace(case_file.find("090987  "), 8, std::string(3000, '9') + " words");
  write_file(scratch.dir / "blcase.kvi", case_file);
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Press any key to see the decision.")) << kovi.output();
  // The decision cannot be composed: the message comes at once.
  kovi.send("x");
  EXPECT_TRUE(kovi.wait_for("words\" is not a date")) << kovi.output();
  EXPECT_TRUE(kovi.wait_for("use it as blcase.kvi")) << kovi.output();
  EXPECT_TRUE(kovi.wait_for("Press any key to end.")) << kovi.output();
  kovi.send("x");
  EXPECT_EQ(kovi.wait_exit(), 1);
}

// A direction override and a C1 control in the case record are drawn as
// stand-ins; the letters around them as they are.
TEST(HangupTest, ControlCharactersOfTheCaseAreDrawnAsStandIns) {
  Scratch scratch;
  std::string case_file = read_file(example_dir("typical-road") / "blcase.kvi");
  case_file.replace(case_file.find("HARLAN T. BRODY               "), 30,
                    "H\xe2\x80\xae"
                    "ARL\xc2\x9b"
                    "31m\xc3\x89");
  write_file(scratch.dir / "blcase.kvi", case_file);
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  EXPECT_NE(kovi.output().find("H\xef\xbf\xbd"
                               "ARL\xef\xbf\xbd"
                               "31m\xc3\x89"),
            std::string::npos)
      << kovi.output();
  EXPECT_EQ(kovi.output().find("\xe2\x80\xae"), std::string::npos);
  EXPECT_EQ(kovi.output().find("\xc2\x9b"), std::string::npos);
  kovi.signal(SIGTERM);
  EXPECT_EQ(kovi.wait_exit(), 129);
}

// A disk that stays full: the decision editor stays open with the reason on
// its message line, and F10 tries again once there is room.
TEST(HangupTest, AFullDiskKeepsTheDecisionEditorOpenUntilThereIsRoom) {
  Scratch scratch;
  const SmallDisk disk(scratch.dir, 256);
  if (!disk.mounted()) {
    GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
  }
  scratch.copy_case("typical-road");
  PtyKovi kovi(scratch.dir);
  ASSERT_TRUE(kovi.started());
  ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
  kovi.send(std::string(kb::enter) + std::string(kb::f10) + std::string(kb::f10) +
            std::string(kb::f10) + "2");
  ASSERT_TRUE(kovi.wait_for("Edit the decision before saving")) << kovi.output();
  kovi.send("Signed_by_hand ");
  ASSERT_TRUE(kovi.wait_for("Signed_by_hand")) << kovi.output();
  {
    // What takes the room that is left; removed once the editor says so.
    std::ofstream filler(scratch.dir / "filler", std::ios::binary);
    const std::string page(4096, 'f');
    while (filler.write(page.data(), static_cast<std::streamsize>(page.size())) && filler.flush()) {
    }
  }
  kovi.send(kb::f10);
  ASSERT_TRUE(kovi.wait_for("86-123D.KVI: No space left on device - F10 tries again"))
      << kovi.output();
  EXPECT_FALSE(fs::exists(scratch.dir / "86-123D.KVI"));
  fs::remove(scratch.dir / "filler");
  kovi.send(kb::f10);
  EXPECT_EQ(kovi.wait_exit(), 0);
  EXPECT_EQ(scratch.file("86-123D.KVI"), "Signed_by_hand " + scratch.file("SUGGESTN.KVI"));
}

// A stop after the decision editor first opened keeps the text typed in it,
// wherever the stop comes: at the review's question, in the review's list,
// in a question put again before any answer changed. Ctrl-C and Y, and each
// signal from outside.
TEST(HangupTest, AStopDuringTheReviewKeepsTheEditsOfTheDraft) {
  struct Place {
    const char* name;
    std::string keys;        // after F4 in the decision editor
    std::string_view shown;  // what the screen shows once they are taken
  };
  const std::vector<Place> places = {
      {"the review's question", "", "Review answers?"},
      {"the review's list", "y", "Review your answers"},
      {"a question put again", "y\r", "Enter correct CME"},
  };
  struct Stop {
    const char* name;
    int signal;  // 0: Ctrl-C, then Y
    int status;
  };
  const std::vector<Stop> stops = {{"Ctrl-C", 0, 130},
                                   {"SIGTERM", SIGTERM, 129},
                                   {"SIGHUP", SIGHUP, 129},
                                   {"SIGINT", SIGINT, 129}};
  for (const Place& place : places) {
    for (const Stop& stop : stops) {
      SCOPED_TRACE(std::string(place.name) + ", " + stop.name);
      Scratch scratch;
      scratch.copy_case("typical-road");
      PtyKovi kovi(scratch.dir);
      ASSERT_TRUE(kovi.started());
      ASSERT_TRUE(kovi.wait_for("Enter correct CME")) << kovi.output();
      kovi.send(std::string(kb::enter) + std::string(kb::f10) + std::string(kb::f10) +
                std::string(kb::f10) + "2");
      ASSERT_TRUE(kovi.wait_for("Edit the decision before saving")) << kovi.output();
      kovi.send("MY EDITS ");
      ASSERT_TRUE(kovi.wait_for("MY EDITS")) << kovi.output();
      kovi.send(std::string(kb::f4) + place.keys);
      ASSERT_TRUE(kovi.wait_for(place.shown)) << kovi.output();
      if (stop.signal == 0) {
        kovi.send(kb::ctrl_c);
        ASSERT_TRUE(kovi.wait_for("Stop now?")) << kovi.output();
        kovi.send("y");
      } else {
        kovi.signal(stop.signal);
      }
      EXPECT_EQ(kovi.wait_exit(), stop.status);
      EXPECT_EQ(scratch.file("86-123D.SAV"), "MY EDITS " + scratch.file("SUGGESTN.KVI"));
      EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
      EXPECT_FALSE(fs::exists(scratch.dir / "86-123D.KVI"));
      EXPECT_NE(kovi.output().find("kovi: the decision being edited saved to 86-123D.SAV"),
                std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kovi::e2e
