// The kovi program where a run used to lose the judge's work, hang, or let
// bytes of a case file act on the terminal: out of memory, files that are
// no regular files, output nobody reads, signals in the first moments and
// while the program waits, a closed standard input, very long case numbers,
// control characters of every kind, and the temporary files of a run that
// was killed. Batch mode; the terminal's side is in hangup_test.cpp.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "facts/record_text.h"
#include "support/golden.h"
#include "support/key_bytes.h"

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

// How kovi is started.
struct Launch {
  enum class Input { file, pipe, closed };
  Input input = Input::file;
  std::string keys;            // the file's keys, or the first keys on the pipe
  bool output_unread = false;  // standard output a pipe of one page nobody reads
  long address_space_kb = 0;   // a limit on the address space (ulimit -v)
  int pending_signal = 0;      // blocked and pending when the program starts
};

// kovi running in the background in a scratch folder, in batch mode.
class Running {
 public:
  Running(const Scratch& scratch, const Launch& launch) : scratch_(scratch) {
    const fs::path in = scratch.io / "keys", out = scratch.io / "out", err = scratch.io / "err";
    write_file(in, launch.keys);
    int keys[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (launch.input == Launch::Input::pipe && pipe(keys) != 0) return;
    if (launch.output_unread) {
      if (pipe(output) != 0) return;
      fcntl(output[1], F_SETPIPE_SZ, 4096);
    }
    pid_ = fork();
    if (pid_ == 0) {
      const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int out_fd =
          launch.output_unread ? output[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err_fd < 0 || out_fd < 0 || chdir(scratch.dir.c_str()) != 0) _exit(120);
      dup2(out_fd, 1);
      dup2(err_fd, 2);
      switch (launch.input) {
        case Launch::Input::file: {
          const int in_fd = open(in.c_str(), O_RDONLY);
          if (in_fd < 0) _exit(120);
          dup2(in_fd, 0);
          close(in_fd);
          break;
        }
        case Launch::Input::pipe:
          dup2(keys[0], 0);
          close(keys[0]);
          close(keys[1]);
          break;
        case Launch::Input::closed:
          close(0);
          break;
      }
      if (launch.address_space_kb > 0) {
        const rlim_t bytes = static_cast<rlim_t>(launch.address_space_kb) * 1024;
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
      }
      if (launch.pending_signal != 0) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, launch.pending_signal);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        raise(launch.pending_signal);
      }
      setenv("TMPDIR", scratch.tmp.c_str(), 1);
      execl(KOVI_BINARY, KOVI_BINARY, static_cast<char*>(nullptr));
      _exit(121);
    }
    if (launch.input == Launch::Input::pipe) {
      close(keys[0]);
      keys_ = keys[1];
      send(launch.keys);
    }
    if (launch.output_unread) {
      close(output[1]);
      unread_ = output[0];  // held open, never read
    }
  }
  ~Running() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (keys_ >= 0) close(keys_);
    if (unread_ >= 0) close(unread_);
  }

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(keys_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void signal(int number) { kill(pid_, number); }
  pid_t pid() const { return pid_; }
  // True once the program catches SIGTERM: its handlers are in.
  bool wait_for_handlers() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string status = read_file("/proc/" + std::to_string(pid_) + "/status");
      const std::size_t at = status.find("SigCgt:");
      if (at != std::string::npos &&
          (std::stoull(status.substr(at + 7), nullptr, 16) & (1ull << (SIGTERM - 1))) != 0) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // True once the program reads from nothing and writes nothing for a while:
  // it waits (for a key, or for its output to be taken).
  void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
  // The exit status (128 + the signal that ended it); -1 when the program
  // has not ended within the time given (it is then killed).
  int wait(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string err() const { return read_file(scratch_.io / "err"); }

 private:
  const Scratch& scratch_;
  pid_t pid_ = -1;
  int keys_ = -1;
  int unread_ = -1;
  bool ended_ = false;
};

std::string answers(const std::string& example) {
  return read_file(example_dir(example) / "answers.keys");
}

// The typical road's answers up to the decision editor, which is then open.
std::string to_the_decision_editor() {
  const std::string keys = answers("typical-road");
  return keys.substr(0, keys.size() - kb::f10.size());
}

bool has_record(const std::string& text, const Record& record) {
  ParseError error;
  const auto records = parse_records(text, &error);
  return records && std::find(records->begin(), records->end(), record) != records->end();
}

// --- out of memory, and files that are no regular files ----------------------

TEST(HardeningTest, AHelpFileThatIsNoRegularFileIsRefusedNotRead) {
  // /dev/zero as the help file used to be read until memory ran out.
  Scratch scratch;
  scratch.copy_case("typical-road");
  fs::create_symlink("/dev/zero", scratch.dir / "BLHELP.KVI");
  Launch launch;
  launch.keys =
      to_the_decision_editor() + std::string(kb::f1) + std::string(kb::esc) + std::string(kb::f10);
#ifndef KOVI_ASAN
  launch.address_space_kb = 2000000;
#endif
  Running kovi(scratch, launch);
  EXPECT_EQ(kovi.wait(), 0) << kovi.err();
  EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
}

TEST(HardeningTest, ACaseFileThatIsNoRegularFileIsRefusedAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string err;
  };
  const std::vector<Case> cases = {
      // A FIFO without a writer: opening it used to wait for ever.
      {"a FIFO", [](const fs::path& p) { mkfifo(p.c_str(), 0644); },
       "kovi: blcase.kvi: not a regular file\n"},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "kovi: blcase.kvi: not a regular file\n"},
      // A case file may be long (a large case, read in pieces), but not
      // without end (a sparse file: nothing of it is read).
      {"too large",
       [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         out.seekp(static_cast<std::streamoff>((4ULL << 30) + 1));
         out.put('\n');
       },
       "kovi: blcase.kvi: larger than 4 GB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    c.make(scratch.dir / "blcase.kvi");
    Launch launch;
    launch.keys = kb::f10;
    Running kovi(scratch, launch);
    EXPECT_EQ(kovi.wait(std::chrono::milliseconds(5000)), 2);
    EXPECT_EQ(kovi.err(), c.err);
    EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"});
  }
}

TEST(HardeningTest, OutOfMemorySavesWhatTheRunHoldsAndEndsWithStatusOne) {
#ifdef KOVI_ASAN
  GTEST_SKIP() << "the sanitized build cannot run under a small address-space limit; the "
                  "normal build runs this test";
#else
  // A help file of 15 MB on one line needs more memory to show than the
  // run is given: F1 in the decision editor runs out of it.
  Scratch scratch;
  scratch.copy_case("typical-road");
  write_file(scratch.dir / "BLHELP.KVI", std::string(15 << 20, 'x'));
  Launch launch;
  launch.keys = to_the_decision_editor() + "Signed " + std::string(kb::f1) + std::string(kb::f10);
  launch.address_space_kb = 100000;
  Running kovi(scratch, launch);
  EXPECT_EQ(kovi.wait(), 1) << kovi.err();
  EXPECT_EQ(kovi.err(),
            "kovi: out of memory\n"
            "kovi: the fact base saved to 86-123F.SAV\n"
            "kovi: the decision being edited saved to 86-123D.SAV\n"
            "kovi: run kovi again here to take the case up, or kovi --resume\n");
  EXPECT_EQ(scratch.file("86-123D.SAV"), "Signed " + scratch.file("SUGGESTN.KVI"));
  EXPECT_EQ(scratch.file("86-123F.SAV"), scratch.file("86-123F.KVI"));
#endif
}

// --- stops from outside, wherever the program waits -------------------------------

TEST(HardeningTest, AStopIsHonouredWhileTheOutputIsNotRead) {
  // Standard output a pipe of one page that nobody reads: the trace of the
  // consultation fills it and the program waits to write more.
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    Scratch scratch;
    scratch.copy_case("typical-road");
    std::string case_file = scratch.file("blcase.kvi");
    // Many readings: the list of exhibits the trace names runs long.
    for (int i = 0; i < 400; ++i) {
      case_file += "fact([\"x_ray_evidence\",\"DX-" + std::to_string(100 + i) +
                   "\",\"1/1\",\"1,2     \"])\n";
    }
    write_file(scratch.dir / "blcase.kvi", case_file);
    Launch launch;
    launch.input = Launch::Input::pipe;
    launch.keys = answers("typical-road");
    launch.output_unread = true;
    Running kovi(scratch, launch);
    ASSERT_TRUE(kovi.wait_for_handlers());
    kovi.settle();
    ASSERT_EQ(kovi.wait(std::chrono::milliseconds(1)), -1) << "the output was expected to wait";
    kovi.signal(number);
    EXPECT_EQ(kovi.wait(std::chrono::milliseconds(1500)), 129) << kovi.err();
    EXPECT_TRUE(kovi.err().starts_with("kovi: stopped from outside\n")) << kovi.err();
    EXPECT_TRUE(fs::exists(scratch.dir / "86-123F.SAV"));
  }
}

TEST(HardeningTest, ASignalThatCameBeforeTheProgramRanIsHonoured) {
  // SIGTERM pending (and blocked) when the program starts: the handlers are
  // in before anything else, and the signal is taken at once.
  Scratch scratch;
  scratch.copy_case("typical-road");
  Launch launch;
  launch.keys = answers("typical-road");
  launch.pending_signal = SIGTERM;
  Running kovi(scratch, launch);
  EXPECT_EQ(kovi.wait(), 129) << kovi.err();
  EXPECT_EQ(kovi.err(), "kovi: stopped from outside\n");
  EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"}) << "nothing was read yet";
}

TEST(HardeningTest, AClosedStandardInputIsInputThatEnded) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  Launch launch;
  launch.input = Launch::Input::closed;
  Running kovi(scratch, launch);
  EXPECT_EQ(kovi.wait(std::chrono::milliseconds(5000)), 3);
  EXPECT_EQ(kovi.err(), "kovi: keyboard input ended\n");
  EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"});
}

// --- names -----------------------------------------------------------------------

TEST(HardeningTest, ACaseNumberTooLongForFileNamesUsesTheKoviStem) {
  Scratch scratch;
  std::string case_file = read_file(example_dir("typical-road") / "blcase.kvi");
  const std::string long_number = "86-ABC-" + std::string(253, '7');
  case_file.replace(case_file.find("86-ABC-123     "), 15, long_number);
  {
    SCOPED_TRACE("a whole run");
    write_file(scratch.dir / "blcase.kvi", case_file);
    const Outcome run = run_kovi(scratch, answers("typical-road"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, closing("KOVI"));
    EXPECT_EQ(scratch.file("KOVID.KVI"), scratch.file("SUGGESTN.KVI"));
    EXPECT_TRUE(has_record(scratch.file("KOVIF.KVI"), make_fact({"case_number", long_number})));
  }
  {
    SCOPED_TRACE("a hang-up in the decision editor");
    Scratch stopped;
    write_file(stopped.dir / "blcase.kvi", case_file);
    Launch launch;
    launch.input = Launch::Input::pipe;
    launch.keys = to_the_decision_editor() + "Typed ";
    Running kovi(stopped, launch);
    ASSERT_TRUE(kovi.wait_for_handlers());
    kovi.settle();
    kovi.signal(SIGHUP);
    EXPECT_EQ(kovi.wait(), 129);
    EXPECT_EQ(kovi.err(),
              "kovi: stopped from outside\n"
              "kovi: the fact base saved to KOVIF.SAV\n"
              "kovi: the decision being edited saved to KOVID.SAV\n"
              "kovi: run kovi again here to take the case up, or kovi --resume\n");
    EXPECT_EQ(stopped.file("KOVID.SAV"), "Typed " + stopped.file("SUGGESTN.KVI"));
  }
}

TEST(HardeningTest, ControlCharactersOfEveryKindNeverReachTheTerminalRaw) {
  // A case number with a C1 control (U+0085), an override of the text's
  // direction (U+202E), a byte that is not UTF-8 and a letter that is.
  Scratch scratch;
  std::string case_file = read_file(example_dir("typical-road") / "blcase.kvi");
  const std::string number = "86-ABC-\xc2\x85\xe2\x80\xae\xff\xc3\xa9\x1b[2J";
  case_file.replace(case_file.find("86-ABC-123     "), 15, number);
  write_file(scratch.dir / "blcase.kvi", case_file);
  const Outcome run = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scratch.file("86-___\xc3\xa9_[2JD.KVI"), scratch.file("SUGGESTN.KVI"));
  EXPECT_EQ(run.err, closing("86-___\xc3\xa9_[2J"));

  // In a message, each stands as an escape.
  Scratch short_number;
  std::string late = read_file(example_dir("late-claim") / "blcase.kvi");
  late.replace(late.find("88-BLA-1102    "), 15, "8\xc2\x9b\xe2\x80\xae\xff");
  write_file(short_number.dir / "blcase.kvi", late);
  const Outcome refused = run_kovi(short_number, kb::f10);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "kovi: blcase.kvi: the case number \"8\\u009b\\u202e\\xff\" is too short to name the "
            "decision files (case_number needs at least six characters)\n");
}

// --- what a run killed outright leaves -----------------------------------------------

TEST(HardeningTest, TemporaryFilesOfARunThatIsGoneAreRemoved) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  // A process that is gone: a child that has ended and been waited for.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string stale = ".86-123F.KVI.tmp" + std::to_string(gone) + "-0";
  const std::string alive = ".86-123F.KVI.tmp" + std::to_string(getpid()) + "-0";
  for (const std::string& name :
       {stale, alive, std::string(".notes.tmp"), std::string("x.tmp1-0")}) {
    write_file(scratch.dir / name, "left behind");
  }
  const Outcome run = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(scratch.dir / stale));
  EXPECT_TRUE(fs::exists(scratch.dir / alive)) << "its process is still there";
  EXPECT_TRUE(fs::exists(scratch.dir / ".notes.tmp")) << "not of the program's naming";
  EXPECT_TRUE(fs::exists(scratch.dir / "x.tmp1-0"));
}

// --- files and permissions ----------------------------------------------------------------

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 07777;
  return st.st_mode & 07777;
}

// An output whose name is a symbolic link is replaced by a file of its own
// with 0666 less the umask, whatever the link pointed at (a setuid program,
// a world-writable file); the files pointed at stay as they were.
TEST(HardeningTest, AnOutputNamedByALinkNeverTakesTheModeOfItsTarget) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  const fs::path setuid = scratch.io / "setuid-program";
  const fs::path open_file = scratch.io / "world-writable";
  write_file(setuid, "a program");
  write_file(open_file, "a file");
  chmod(setuid.c_str(), 04755);
  chmod(open_file.c_str(), 0777);
  fs::create_symlink(setuid, scratch.dir / "86-123D.KVI");
  fs::create_symlink(setuid, scratch.dir / "86-123D.docx");
  fs::create_symlink(open_file, scratch.dir / "86-123R.KVI");
  fs::create_symlink(open_file, scratch.dir / "SUGGESTN.KVI");
  const mode_t mask = umask(022);
  const Outcome run = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* name : {"86-123D.KVI", "86-123D.docx", "86-123R.KVI", "SUGGESTN.KVI",
                           "86-123F.KVI", "86-123D.BAK"}) {
    EXPECT_EQ(mode_of(scratch.dir / name), 0644u) << name;
  }
  // The same for the .docx of --export.
  fs::remove(scratch.dir / "86-123D.docx");
  fs::create_symlink(setuid, scratch.dir / "86-123D.docx");
  const Outcome exported = run_kovi(scratch, "", {"--export", "86-123D.KVI"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(mode_of(scratch.dir / "86-123D.docx"), 0644u);
  umask(mask);
  EXPECT_EQ(mode_of(setuid), 04755u);
  EXPECT_EQ(mode_of(open_file), 0777u);
  EXPECT_EQ(read_file(setuid), "a program");
  EXPECT_EQ(read_file(open_file), "a file");
}

// --- one run at a time in a case folder ------------------------------------------------------

constexpr const char* kLockFile = ".blcase.kvi.lock";

// Waits until the run holds the lock of its folder and waits for a key.
bool holds_the_lock(Running& kovi, const Scratch& scratch) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(scratch.dir / kLockFile)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kovi.settle();
  return true;
}

// Two runs at once in one folder: the second says which run has the case
// open and ends with status 4, having read and written nothing; the first
// goes on as if alone, and at its end no lock file is left.
TEST(HardeningTest, ASecondRunInTheFolderEndsWithStatusFourAndWritesNothing) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  write_file(scratch.dir / "86-123D.KVI", "the decision of an earlier run\n");
  Launch launch;
  launch.input = Launch::Input::pipe;
  Running first(scratch, launch);
  ASSERT_TRUE(holds_the_lock(first, scratch));
  const std::set<std::string> before = scratch.files();
  const Outcome second = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(second.status, 4);
  EXPECT_EQ(second.err, "kovi: blcase.kvi is open in another kovi (process " +
                            std::to_string(first.pid()) + ")\n");
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(scratch.files(), before);
  EXPECT_EQ(scratch.file("86-123D.KVI"), "the decision of an earlier run\n");
  // --help and --export take no lock: they read no case file.
  EXPECT_EQ(run_kovi(scratch, "", {"--help"}).status, 0);

  first.send(answers("typical-road"));
  EXPECT_EQ(first.wait(), 0) << first.err();
  std::set<std::string> written = decision_files("86-123");
  written.insert("86-123D.BAK");
  EXPECT_EQ(scratch.files(), written) << "the lock file goes with the run";
  // The next run is alone again.
  const Outcome next = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(scratch.files(), written);
}

// A run killed outright leaves its lock file, but no lock: the kernel freed
// it with the process, and the next run takes it and removes the file.
TEST(HardeningTest, TheLockFileOfAKilledRunHoldsNoLock) {
  Scratch scratch;
  scratch.copy_case("typical-road");
  {
    Launch launch;
    launch.input = Launch::Input::pipe;
    Running killed(scratch, launch);
    ASSERT_TRUE(holds_the_lock(killed, scratch));
    killed.signal(SIGKILL);
    EXPECT_EQ(killed.wait(), 128 + SIGKILL);
  }
  ASSERT_TRUE(fs::exists(scratch.dir / kLockFile));
  const Outcome run = run_kovi(scratch, answers("typical-road"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(scratch.files(), decision_files("86-123"));
}

// The decision being replaced is kept as it is when it is replaced, not as
// it was when the run began: a decision written meanwhile by another means
// (another editor, or another run once the lock file was taken away) is
// kept as D.BAK, never lost.
TEST(HardeningTest, TheDecisionReplacedIsKeptAsItIsAtThatMoment) {
  const std::string all = answers("typical-road");
  {
    SCOPED_TRACE("written by another editor while the decision editor waits");
    Scratch scratch;
    scratch.copy_case("typical-road");
    write_file(scratch.dir / "86-123D.KVI", "the decision when the run began\n");
    Launch launch;
    launch.input = Launch::Input::pipe;
    launch.keys = to_the_decision_editor();
    Running run(scratch, launch);
    ASSERT_TRUE(holds_the_lock(run, scratch));
    write_file(scratch.dir / "86-123D.KVI", "the decision written meanwhile\n");
    run.send(kb::f10);
    EXPECT_EQ(run.wait(), 0) << run.err();
    EXPECT_EQ(scratch.file("86-123D.BAK"), "the decision written meanwhile\n");
    EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
    EXPECT_NE(run.err().find("kovi: the earlier decision kept as 86-123D.BAK\n"),
              std::string::npos);
  }
  {
    SCOPED_TRACE("another run, the lock file taken away");
    Scratch scratch;
    scratch.copy_case("typical-road");
    Launch launch;
    launch.input = Launch::Input::pipe;
    launch.keys = to_the_decision_editor();  // two dependents
    Running waiting(scratch, launch);
    ASSERT_TRUE(holds_the_lock(waiting, scratch));
    fs::remove(scratch.dir / kLockFile);
    std::string three = all;
    three.replace(three.size() - kb::f10.size() - 1, 1, "3");  // the dependents
    const Outcome other = run_kovi(scratch, three);
    ASSERT_EQ(other.status, 0) << other.err;
    const std::string others_decision = scratch.file("86-123D.KVI");
    ASSERT_NE(others_decision.find("augmented by three dependents"), std::string::npos);
    waiting.send(kb::f10);
    EXPECT_EQ(waiting.wait(), 0) << waiting.err();
    EXPECT_EQ(scratch.file("86-123D.BAK"), others_decision) << "the other run's decision is kept";
    EXPECT_NE(scratch.file("86-123D.KVI").find("augmented by two dependents"), std::string::npos);
    std::set<std::string> written = decision_files("86-123");
    written.insert("86-123D.BAK");
    EXPECT_EQ(scratch.files(), written);
  }
}

// --- Ctrl-C in batch mode ------------------------------------------------------------------

TEST(HardeningTest, ByteThreeAsksToStopAndYStopsWithStatus130) {
  struct Case {
    const char* name;
    std::string keys;
    int status;
    std::string err;
    std::set<std::string> files;
  };
  const std::string all = answers("typical-road");
  const std::set<std::string> three = decision_files("86-123");
  const std::vector<Case> cases = {
      {"Y in the years dialogue",
       std::string(kb::ctrl_c) + "Y",
       130,
       "kovi: stopped with Ctrl-C\nkovi: the fact base saved to 86-123F.SAV\n"
       "kovi: run kovi again here to take the case up, or kovi --resume\n",
       {"blcase.kvi", "86-123F.SAV"}},
      {"y in the decision editor",
       to_the_decision_editor() + "Typed " + std::string(kb::ctrl_c) + "y",
       130,
       "kovi: stopped with Ctrl-C\nkovi: the fact base saved to 86-123F.SAV\n"
       "kovi: the decision being edited saved to 86-123D.SAV\n"
       "kovi: run kovi again here to take the case up, or kovi --resume\n",
       {"blcase.kvi", "SUGGESTN.KVI", "86-123F.KVI", "86-123F.SAV", "86-123D.SAV"}},
      // Any other key goes on where it was: the same decision as without.
      {"n in a menu",
       all.substr(0, all.size() - 6) + std::string(kb::ctrl_c) + "n" + all.substr(all.size() - 6),
       0, closing("86-123"), three},
      {"Esc in the first editor",
       std::string(kb::enter) + std::string(kb::ctrl_c) + std::string(kb::esc) + all.substr(1), 0,
       closing("86-123"), three},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch scratch;
    scratch.copy_case("typical-road");
    const Outcome run = run_kovi(scratch, c.keys);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(scratch.files(), c.files);
    if (c.status == 0) {
      EXPECT_EQ(run.out, golden::expected(golden("typical-road.out"), run.out))
          << "the question writes nothing";
      EXPECT_EQ(scratch.file("86-123D.KVI"), scratch.file("SUGGESTN.KVI"));
    } else {
      EXPECT_TRUE(
          has_record(scratch.file("86-123F.SAV"), make_fact({"case_number", "86-ABC-123     "})));
    }
  }
}

}  // namespace
}  // namespace kovi::e2e
