// The interactive run time under a pseudo-terminal: the probe program
// (tests/programs/pty_probe.cpp) draws, the test types keys and reads back
// what was sent through a small VT parser.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/utf8.h"

namespace kovi {
namespace {

// Just enough of a terminal to follow what the drawer sends.
class Vt {
 public:
  Vt(int rows, int cols) : rows_(rows), cols_(cols) { clear(); }

  void feed(std::string_view bytes) {
    for (char ch : bytes) byte(static_cast<unsigned char>(ch));
  }
  std::string row(int r) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) utf8::append(out, at(r, c).ch);
    return out;
  }
  // The first n cells of a row.
  std::string row(int r, int n) const {
    std::string out;
    for (int c = 0; c < n; ++c) utf8::append(out, at(r, c).ch);
    return out;
  }
  int fg(int r, int c) const { return at(r, c).fg; }
  int bg(int r, int c) const { return at(r, c).bg; }
  bool alternate_screen = false;
  bool autowrap = true;
  int cursor_row = 0;
  int cursor_col = 0;

 private:
  struct Cell {
    char32_t ch = U' ';
    int fg = 39;
    int bg = 49;
  };
  const Cell& at(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)]; }
  void clear() { cells_.assign(static_cast<std::size_t>(rows_ * cols_), Cell{}); }

  void byte(unsigned char b) {
    if (state_ == 1) {  // after ESC
      state_ = b == '[' ? 2 : 0;
      params_.clear();
      return;
    }
    if (state_ == 2) {
      if (b >= 0x40 && b <= 0x7E) {
        state_ = 0;
        control(static_cast<char>(b));
      } else {
        params_.push_back(static_cast<char>(b));
      }
      return;
    }
    if (b == 0x1b) {
      state_ = 1;
      return;
    }
    if (b == '\r') {
      cursor_col = 0;
      return;
    }
    if (b == '\n') {
      if (cursor_row + 1 < rows_) ++cursor_row;
      return;
    }
    if (b < 0x20) return;
    if (b < 0x80) {
      print(b);
      return;
    }
    if (b >= 0xC0) {
      pending_.assign(1, static_cast<char>(b));
      need_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      return;
    }
    pending_.push_back(static_cast<char>(b));
    if (pending_.size() == need_) {
      print(utf8::decode(pending_).front());
      pending_.clear();
    }
  }
  void print(char32_t ch) {
    Cell& cell = cells_[static_cast<std::size_t>(cursor_row * cols_ + cursor_col)];
    cell = {ch, fg_, bg_};
    if (cursor_col + 1 < cols_) {
      ++cursor_col;
    } else if (autowrap) {
      cursor_col = 0;
      if (cursor_row + 1 < rows_) ++cursor_row;
    }
  }
  std::vector<int> numbers() const {
    std::vector<int> out;
    std::string p = params_;
    if (!p.empty() && p[0] == '?') p.erase(0, 1);
    int n = 0;
    bool any = false;
    for (char ch : p) {
      if (ch == ';') {
        out.push_back(any ? n : 0);
        n = 0;
        any = false;
      } else {
        n = n * 10 + (ch - '0');
        any = true;
      }
    }
    if (any || !out.empty()) out.push_back(any ? n : 0);
    return out;
  }
  void control(char final_byte) {
    const std::vector<int> n = numbers();
    const bool private_mode = !params_.empty() && params_[0] == '?';
    switch (final_byte) {
      case 'H':
        cursor_row = std::min((n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1, rows_ - 1);
        cursor_col = std::min((n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1, cols_ - 1);
        break;
      case 'J':
        if (!n.empty() && n[0] == 2) clear();
        break;
      case 'm':
        if (n.empty()) fg_ = 39, bg_ = 49;
        for (int code : n) {
          if (code == 0) fg_ = 39, bg_ = 49;
          if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg_ = code;
          if (code >= 40 && code <= 47) bg_ = code;
        }
        break;
      case 'h':
      case 'l':
        if (!private_mode) break;
        for (int code : n) {
          if (code == 1049) {
            alternate_screen = final_byte == 'h';
            clear();
          }
          if (code == 7) autowrap = final_byte == 'h';
        }
        break;
      default:
        break;
    }
  }

  int rows_;
  int cols_;
  std::vector<Cell> cells_;
  int state_ = 0;
  std::string params_;
  std::string pending_;
  std::size_t need_ = 0;
  int fg_ = 39;
  int bg_ = 49;
};

std::string probe_path() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, n > 0 ? static_cast<std::size_t>(n) : 0);
  return path.substr(0, path.rfind('/') + 1) + "pty_probe";
}

// The modes a new pseudo-terminal starts with.
termios default_modes() {
  int master = -1, slave = -1;
  termios modes{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The probe running on the slave side of a pseudo-terminal. Started as a
// job, it runs as a shell runs a job with job control: in a process group of
// its own, in the foreground of the terminal, under a parent in its session
// that reports on a pipe each time it stops ('T') and goes on ('C'); a stop
// signal then really stops it (the kernel ignores one in a process group
// without such a parent).
class Probe {
 public:
  enum class Start { plain, job };

  // The VT keeps 30 by 100 cells, the largest size a test gives the terminal.
  Probe(int rows, int cols, Start start = Start::plain) : vt(30, 100), modes(default_modes()) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    const std::string path = probe_path();
    int report[2] = {-1, -1};
    if (start == Start::job && pipe(report) != 0) return;
    pid_ = forkpty(&master_, nullptr, &modes, &size);
    if (pid_ == 0) {
      if (start == Start::job) run_as_job(path, report[1]);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    target_ = pid_;
    if (start == Start::job) {
      close(report[1]);
      report_ = report[0];
      if (pid_ < 0 || read(report_, &target_, sizeof target_) != sizeof target_) target_ = -1;
    }
  }
  ~Probe() {
    if (pid_ > 0 && !reaped_) {
      if (target_ != pid_ && target_ > 0) kill(target_, SIGKILL);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (report_ >= 0) close(report_);
  }

  bool running() const { return pid_ > 0 && master_ >= 0 && target_ > 0; }
  void send(std::string_view keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void signal(int number) { kill(target_, number); }

  // Reads what the probe sends until done() holds (or the probe's side is
  // closed, or a generous guard against a hang runs out); gives the bytes.
  std::string read_until(const std::function<bool()>& done) {
    std::string bytes;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < guard) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
      vt.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    return bytes;
  }
  std::string read_to_end() {
    return read_until([this] { return closed_; });
  }
  // A job's next report ('T' stopped, 'C' going on); 0 when none comes.
  char next_report() {
    pollfd p{report_, POLLIN, 0};
    char c = 0;
    if (report_ < 0 || poll(&p, 1, 20000) <= 0 || read(report_, &c, 1) != 1) return 0;
    return c;
  }
  // The bytes the probe has read so far (from the terminal and its signal
  // pipe), to know that keys sent were taken.
  long bytes_read() const {
    const std::string path = "/proc/" + std::to_string(target_) + "/io";
    std::FILE* file = std::fopen(path.c_str(), "r");
    long rchar = -1;
    if (file) {
      if (std::fscanf(file, "rchar: %ld", &rchar) != 1) rchar = -1;
      std::fclose(file);
    }
    return rchar;
  }
  // Waits for the probe to end; its wait status. A probe whose side of the
  // terminal is still open after read_to_end() hangs (stopped, or waiting
  // for a line in the shell's modes) and is killed.
  int wait() {
    if (!closed_ && target_ > 0) kill(target_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }
  termios current_modes() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
  }

  Vt vt;
  termios modes;

 private:
  // In the child forkpty made (the session's leader): starts the probe in a
  // process group of its own in the foreground, tells its pid, reports its
  // stops and ends with its exit status. Only async-signal-safe calls.
  [[noreturn]] static void run_as_job(const std::string& path, int report) {
    const pid_t job = fork();
    if (job == 0) {
      close(report);
      struct sigaction ignore {};
      struct sigaction standard {};
      ignore.sa_handler = SIG_IGN;
      standard.sa_handler = SIG_DFL;
      sigaction(SIGTTOU, &ignore, nullptr);  // tcsetpgrp from the background
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpid());
      sigaction(SIGTTOU, &standard, nullptr);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (job < 0) _exit(126);
    setpgid(job, job);
    if (write(report, &job, sizeof job) != sizeof job) _exit(126);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED | WCONTINUED) < 0) _exit(126);
      const char c = WIFSTOPPED(status) ? 'T' : WIFCONTINUED(status) ? 'C' : 0;
      if (c == 0) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
      if (write(report, &c, 1) != 1) _exit(126);
    }
  }

  pid_t pid_ = -1;
  pid_t target_ = -1;  // the probe itself
  int master_ = -1;
  int report_ = -1;
  bool closed_ = false;
  bool reaped_ = false;
};

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The whole screen is drawn: its last cell, the bottom-right corner, came,
// and the cursor was put back in the keys window after it (a frame is read
// in pieces, and the cursor passes row 15 on the way down).
bool drawn(const Vt& vt) {
  return contains(vt.row(0), "Probe") && contains(vt.row(1), "ready") &&
         contains(vt.row(14), "Keys") && contains(vt.row(24), "┘") && vt.cursor_row == 15;
}

TEST(Terminal, DrawsTheScreenSendsOnlyChangesAndRestoresTheModesOnSigterm) {
  Probe probe(30, 100);
  ASSERT_TRUE(probe.running());
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  EXPECT_EQ(probe.vt.cursor_col, 1);
  EXPECT_TRUE(probe.vt.alternate_screen);
  EXPECT_FALSE(probe.vt.autowrap);
  EXPECT_EQ(probe.vt.row(0, 81), "┌" + repeat("─", 36) + "Probe" + repeat("─", 37) + "┐ ");
  EXPECT_EQ(probe.vt.row(1, 7), "│ready ");
  // Window 5: 27 = bright cyan on blue; its frame 7 = light grey on black.
  EXPECT_EQ(probe.vt.fg(1, 1), 96);
  EXPECT_EQ(probe.vt.bg(1, 1), 44);
  EXPECT_EQ(probe.vt.fg(0, 0), 37);
  EXPECT_EQ(probe.vt.bg(0, 0), 40);
  // Window 1: 49 = blue on cyan; its frame 73 = bright blue on red.
  EXPECT_EQ(probe.vt.fg(15, 1), 34);
  EXPECT_EQ(probe.vt.bg(15, 1), 46);
  EXPECT_EQ(probe.vt.fg(24, 79), 94);
  EXPECT_EQ(probe.vt.bg(24, 79), 41);
  EXPECT_EQ(probe.vt.row(24, 80).substr(0, 3), "└");
  // Nothing beyond the 80 by 25 screen.
  EXPECT_EQ(probe.vt.row(25), std::string(100, ' '));
  EXPECT_EQ(probe.vt.row(10).substr(probe.vt.row(10).size() - 20), std::string(20, ' '));

  // A key that changes nothing sends nothing: the bytes after "n" and "p"
  // are the "P" in its colour alone (the cursor was already there and stays
  // after it).
  probe.send("np");
  const std::string bytes = probe.read_until([&] { return probe.vt.cursor_col == 2; });
  EXPECT_EQ(bytes, "\x1b[34;46mP");
  EXPECT_EQ(probe.vt.row(15, 3), "│P ");

  probe.send("\x1b[A\x03");
  probe.read_until([&] { return contains(probe.vt.row(15), "<3>"); });
  EXPECT_EQ(probe.vt.row(15, 11), "│P[72]<3>  ");

  probe.signal(SIGTERM);
  const std::string rest = probe.read_to_end();
  EXPECT_TRUE(contains(rest, "probe: hangup"));
  EXPECT_FALSE(probe.vt.alternate_screen);
  EXPECT_TRUE(probe.vt.autowrap);
  EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 4);
}

TEST(Terminal, LoneEscIsAKeyOnItsOwnAndEscThenALetterIsTwo) {
  Probe probe(25, 80);
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  probe.send("\x1b");
  probe.read_until([&] { return contains(probe.vt.row(15), "E"); });
  probe.send("\x1bx");
  probe.read_until([&] { return contains(probe.vt.row(15), "<120>"); });
  EXPECT_EQ(probe.vt.row(15, 9), "│EE<120> ");
  probe.send("q");
  probe.read_to_end();
  EXPECT_FALSE(probe.vt.alternate_screen);
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Terminal, SmallTerminalAsksForALargerOneDropsKeysTypedBlindAndResizeRedraws) {
  Probe probe(20, 60);
  probe.read_until([&] { return contains(probe.vt.row(0), "80 columns by 25 rows"); });
  EXPECT_EQ(probe.vt.row(0, 56), "Please make the terminal at least 80 columns by 25 rows.");
  // Keys typed while the screen cannot be seen are dropped: a letter, an
  // extended key and a lone ESC, which the decoder would otherwise hold and
  // give as Esc after the resize.
  const long before = probe.bytes_read();
  ASSERT_GE(before, 0);
  const std::string blind = "p\x1b[A\x1b";
  probe.send(blind);
  probe.read_until([&] { return probe.bytes_read() >= before + static_cast<long>(blind.size()); });
  ASSERT_EQ(probe.bytes_read(), before + static_cast<long>(blind.size()));
  probe.resize(25, 80);
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  // The first key typed with the screen in sight is the first one taken.
  probe.send("p");
  probe.read_until([&] { return probe.vt.cursor_col == 2; });
  EXPECT_EQ(probe.vt.row(15, 9), "│P       ");
  probe.signal(SIGHUP);
  probe.read_to_end();
  EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4);
}

TEST(Terminal, RequestForALargerTerminalFitsANarrowOne) {
  // 30 columns: the request is put in two lines at a blank, nothing is cut.
  Probe probe(10, 30);
  probe.read_until([&] { return contains(probe.vt.row(1), "rows."); });
  EXPECT_EQ(probe.vt.row(0, 30), "Please make the terminal at   ");
  EXPECT_EQ(probe.vt.row(1, 30), "least 80 columns by 25 rows.  ");
  // Wider but still too small: asked again in the new width.
  probe.resize(10, 60);
  const std::string blank(30, ' ');
  probe.read_until(
      [&] { return contains(probe.vt.row(0), "rows.") && probe.vt.row(1, 30) == blank; });
  EXPECT_EQ(probe.vt.row(0, 60), "Please make the terminal at least 80 columns by 25 rows.    ");
  probe.resize(25, 80);
  probe.read_until([&] { return drawn(probe.vt); });
  EXPECT_TRUE(drawn(probe.vt));
  probe.send("q");
  probe.read_to_end();
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Terminal, CrashRestoresTheTerminalBeforeTheProgramDies) {
  Probe probe(25, 80);
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  probe.send("k");
  probe.read_to_end();
  EXPECT_FALSE(probe.vt.alternate_screen);
  EXPECT_TRUE(probe.vt.autowrap);
  EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));
  const int status = probe.wait();
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGABRT);
}

TEST(Terminal, SigquitFromOutsideRestoresTheTerminalAndQuits) {
  // Started with SIGQUIT at its default, whatever the test program inherited
  // (a background job of a non-interactive shell has it ignored).
  struct sigaction default_action {};
  struct sigaction inherited {};
  default_action.sa_handler = SIG_DFL;
  sigaction(SIGQUIT, &default_action, &inherited);
  Probe probe(25, 80);
  sigaction(SIGQUIT, &inherited, nullptr);
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  probe.signal(SIGQUIT);
  probe.read_to_end();
  EXPECT_FALSE(probe.vt.alternate_screen);
  EXPECT_TRUE(probe.vt.autowrap);
  EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));
  const int status = probe.wait();
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, SIGQUIT);

  // Started with SIGQUIT ignored (as a background job is), it goes on.
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGQUIT, &ignore, &before);
  Probe ignoring(25, 80);
  sigaction(SIGQUIT, &before, nullptr);
  ignoring.read_until([&] { return drawn(ignoring.vt); });
  ASSERT_TRUE(drawn(ignoring.vt));
  ignoring.signal(SIGQUIT);
  ignoring.send("p");
  ignoring.read_until([&] { return contains(ignoring.vt.row(15), "P"); });
  EXPECT_EQ(ignoring.vt.row(15, 3), "│P ");
  ignoring.send("q");
  ignoring.read_to_end();
  const int ignored_status = ignoring.wait();
  EXPECT_TRUE(WIFEXITED(ignored_status) && WEXITSTATUS(ignored_status) == 0);
}

bool raw(const termios& modes) {
  return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (modes.c_iflag & ICRNL) == 0;
}

TEST(Terminal, StopFromOutsideGivesTheTerminalBackAndGoingOnRedrawsIt) {
  Probe probe(25, 80, Probe::Start::job);
  ASSERT_TRUE(probe.running());
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  probe.send("p");
  probe.read_until([&] { return probe.vt.cursor_col == 2; });
  ASSERT_EQ(probe.vt.row(15, 3), "│P ");
  for (const int number : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    SCOPED_TRACE(strsignal(number));
    probe.signal(number);
    probe.read_until([&] { return !probe.vt.alternate_screen; });
    ASSERT_EQ(probe.next_report(), 'T');
    EXPECT_FALSE(probe.vt.alternate_screen);
    EXPECT_TRUE(probe.vt.autowrap);
    EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));

    // Going on: the modes again, and the whole screen, since the terminal's
    // contents are not known (the VT cleared it on the way back).
    probe.signal(SIGCONT);
    ASSERT_EQ(probe.next_report(), 'C');
    probe.read_until([&] { return drawn(probe.vt) && probe.vt.cursor_col == 2; });
    EXPECT_TRUE(drawn(probe.vt));
    EXPECT_TRUE(probe.vt.alternate_screen);
    EXPECT_FALSE(probe.vt.autowrap);
    EXPECT_EQ(probe.vt.row(15, 3), "│P ");
    EXPECT_TRUE(raw(probe.current_modes()));
  }
  // Keys are taken as before.
  probe.send("\x1a");
  probe.read_until([&] { return contains(probe.vt.row(15), "<26>"); });
  EXPECT_EQ(probe.vt.row(15, 7), "│P<26> ");
  probe.send("q");
  probe.read_to_end();
  EXPECT_TRUE(same_modes(probe.current_modes(), probe.modes));
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Terminal, StopSignalTheProgramWasStartedToIgnoreStaysIgnored) {
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTSTP, &ignore, &before);
  Probe probe(25, 80, Probe::Start::job);
  sigaction(SIGTSTP, &before, nullptr);
  ASSERT_TRUE(probe.running());
  probe.read_until([&] { return drawn(probe.vt); });
  ASSERT_TRUE(drawn(probe.vt));
  probe.signal(SIGTSTP);
  probe.send("p");
  probe.read_until([&] { return probe.vt.cursor_col == 2; });
  EXPECT_EQ(probe.vt.row(15, 3), "│P ");
  EXPECT_TRUE(probe.vt.alternate_screen);
  EXPECT_TRUE(raw(probe.current_modes()));
  probe.send("q");
  probe.read_to_end();
  const int status = probe.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace kovi
