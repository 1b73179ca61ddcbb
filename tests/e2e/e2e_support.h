// Running the real kovi program in a scratch folder: copies of the example
// cases, the program's output and exit status, the files it leaves.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_words.h"
#include "base/reflow.h"
#include "platform/runtime.h"

// The sanitized build, whose address sanitizer reserves more address space
// than a limit on it leaves: the tests that run under a limit skip there.
#if defined(__SANITIZE_ADDRESS__)
#define KOVI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVI_ASAN 1
#endif
#endif

namespace kovi::e2e {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void write_file(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline fs::path example_dir(const std::string& example) {
  return fs::path(KOVI_SOURCE_DIR) / "examples" / example;
}

// The files a run that writes its decision leaves in the case folder besides
// the case file: the draft, the fact file, the decision, the decision for a
// word processor and the reasons of the decision.
inline std::set<std::string> decision_files(const std::string& stem) {
  return {"blcase.kvi",    "SUGGESTN.KVI",  stem + "F.KVI",
          stem + "D.KVI",  stem + "D.docx", stem + "R.KVI"};
}

inline fs::path golden(const std::string& name) {
  return fs::path(KOVI_SOURCE_DIR) / "tests" / "e2e" / "golden" / name;
}

// A scratch folder for one run: `dir` is where kovi runs, `io` holds its
// input and output. Removed with everything in it at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "kovi-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    dir = root_ / "case";
    io = root_ / "io";
    tmp = root_ / "tmp";
    fs::create_directories(dir);
    fs::create_directories(io);
    fs::create_directories(tmp);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // The example's case file (and nothing else) in the folder.
  void copy_case(const std::string& example) const {
    fs::copy_file(example_dir(example) / "blcase.kvi", dir / "blcase.kvi");
  }
  // The names of the files in the folder.
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  std::string file(const std::string& name) const { return read_file(dir / name); }

  fs::path dir;
  fs::path io;
  fs::path tmp;  // the system's temporary folder for the run (TMPDIR)

 private:
  fs::path root_;
};

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;
};

// A disk of `kib` KiB: a tmpfs mounted over the folder for the life of the
// object, for a disk that fills up. Only root can mount it: mounted() says
// whether it is there.
class SmallDisk {
 public:
  SmallDisk(const fs::path& dir, std::uintmax_t kib) : dir_(dir) {
    const std::string size = "size=" + std::to_string(kib) + "k";
    mounted_ = geteuid() == 0 && mount("tmpfs", dir_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  fs::path dir_;
  bool mounted_ = false;
};

// Where standard output goes: a file that is read afterwards, or a pipe
// whose reader has already gone (as with `kovi < keys | head -1`).
enum class Stdout { file, reader_gone };

// Runs kovi in the folder with the keys on standard input (batch mode: no
// terminal is involved); with an address space of `address_space` bytes at
// the most when that is not 0 (ulimit -v).
inline Outcome run_kovi(const Scratch& scratch, std::string_view keys,
                        const std::vector<std::string>& args = {},
                        Stdout stdout_to = Stdout::file, rlim_t address_space = 0) {
  const fs::path in = scratch.io / "keys", out = scratch.io / "out", err = scratch.io / "err";
  write_file(in, keys);
  write_file(out, "");
  int pipe_fds[2] = {-1, -1};
  if (stdout_to == Stdout::reader_gone) {
    if (pipe(pipe_fds) != 0) return {};
    close(pipe_fds[0]);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const int in_fd = open(in.c_str(), O_RDONLY);
    const int out_fd = stdout_to == Stdout::reader_gone
                           ? pipe_fds[1]
                           : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(scratch.dir.c_str()) != 0) _exit(120);
    setenv("TMPDIR", scratch.tmp.c_str(), 1);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (address_space > 0) {
      const rlimit limit{address_space, address_space};
      setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv;
    std::string program = KOVI_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(KOVI_BINARY, argv.data());
    _exit(121);
  }
  if (pipe_fds[1] >= 0) close(pipe_fds[1]);
  Outcome run;
  int wstatus = 0;
  if (pid > 0 && waitpid(pid, &wstatus, 0) == pid) {
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  run.out = read_file(out);
  run.err = read_file(err);
  return run;
}

// The local date as the program reads it.
inline Date local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// What the program says at the end of a run that wrote its decision.
inline std::string closing(const std::string& stem) {
  return "kovi: the decision saved to " + stem +
         "D.KVI\nkovi: the decision for a word processor saved to " + stem +
         "D.docx\nkovi: the reasons of the decision saved to " + stem +
         "R.KVI\nkovi: the fact file saved to " + stem +
         "F.KVI\nkovi: the draft saved to SUGGESTN.KVI\n";
}

// A golden decision with today's date put in for @TODAY@, @MONTH@ and @YEAR@.
inline std::string with_today(std::string text) {
  const Date today = local_today();
  const auto put = [&](std::string_view mark, const std::string& value) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
      at += value.size();
    }
  };
  put("@TODAY@", date_words(today).value_or("?"));
  put("@MONTH@", std::string(month_name(today.month)));
  put("@YEAR@", std::to_string(today.year));
  return text;
}

// The inverse of with_today: a decision of today with @TODAY@, @MONTH@ and
// @YEAR@ put back where the date of issue and the order's commencing month
// stand, as the golden decision keeps them.
inline std::string without_today(std::string text) {
  const Date today = local_today();
  const auto put = [&](const std::string& value, std::string_view mark) {
    for (std::size_t at = text.find(value); at != std::string::npos; at = text.find(value, at)) {
      text.replace(at, value.size(), mark);
      at += mark.size();
    }
  };
  put("DATE ISSUED: " + date_words(today).value_or("?"), "DATE ISSUED: @TODAY@");
  put("Month of " + std::string(month_name(today.month)) + " , " + std::to_string(today.year),
      "Month of @MONTH@ , @YEAR@");
  return text;
}

}  // namespace kovi::e2e
