// The case file as the real program reads it: a byte-order mark, a file with
// no record, and a line that cannot be a record in a file too large to hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/key_bytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define KOVI_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVI_ASAN 1
#endif
#endif

namespace kovi::e2e {
namespace {

namespace kb = key_bytes;

const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string typical_keys() {
  return read_file(example_dir("typical-road") / "answers.keys");
}

// kovi in batch mode with F10 as its keys, its address space limited to
// `limit_mb` (none when 0): the exit status, standard error in `err`.
int run_limited(const Scratch& scratch, long limit_mb, std::string* err) {
  const fs::path in = scratch.io / "keys", err_path = scratch.io / "err";
  write_file(in, kb::f10);
  const pid_t pid = fork();
  if (pid == 0) {
    if (limit_mb > 0) {
      const rlimit limit{static_cast<rlim_t>(limit_mb) << 20, static_cast<rlim_t>(limit_mb) << 20};
      setrlimit(RLIMIT_AS, &limit);
    }
    const int in_fd = open(in.c_str(), O_RDONLY);
    const int out_fd = open("/dev/null", O_WRONLY);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (chdir(scratch.dir.c_str()) != 0) _exit(126);
    execl(KOVI_BINARY, KOVI_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  *err = read_file(err_path);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CaseFileTest, ACaseFileWithoutARecordIsRefusedAndNothingIsWritten) {
  const std::vector<std::string> texts = {
      "", "\n", "\n\n \t\r\n\n", kByteOrderMark, kByteOrderMark + "\r\n  \n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    Scratch scratch;
    write_file(scratch.dir / "blcase.kvi", text);
    const Outcome run = run_kovi(scratch, typical_keys());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kovi: blcase.kvi: the case file holds no record\n");
    EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"});
  }
}

TEST(CaseFileTest, AByteOrderMarkAtTheStartIsSkipped) {
  Scratch plain;
  plain.copy_case("typical-road");
  const Outcome without = run_kovi(plain, typical_keys());
  ASSERT_EQ(without.status, 0) << without.err;

  Scratch marked;
  const std::string case_text = read_file(example_dir("typical-road") / "blcase.kvi");
  write_file(marked.dir / "blcase.kvi", kByteOrderMark + case_text);
  const Outcome with = run_kovi(marked, typical_keys());
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(with.out, without.out);
  EXPECT_EQ(marked.file("86-123D.KVI"), plain.file("86-123D.KVI"));
  EXPECT_EQ(marked.file("86-123F.KVI"), plain.file("86-123F.KVI"));

  // Only at the start: a mark before a later line is no blank.
  Scratch later;
  write_file(later.dir / "blcase.kvi", case_text + kByteOrderMark + "insmode\n");
  const Outcome refused = run_kovi(later, typical_keys());
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err.rfind("kovi: blcase.kvi:18:1: expected a record kind", 0), 0u) << refused.err;
}

// Line 18 is 2 GiB of NUL bytes (a sparse file: nothing of it is on the
// disk), or the start of a record that goes wrong early and then runs on.
// The line is refused as soon as it cannot be a record, in a run given far
// less memory than the line's size, and nothing is written.
TEST(CaseFileTest, ALineThatCannotBeARecordIsRefusedBeforeItIsReadWhole) {
  struct Case {
    std::string start;  // the line's first bytes, NUL bytes after them
    std::string err;
  };
  const std::vector<Case> cases = {
      {"", "18:1: expected a record kind (insmode, lineinpstate, lineinpflag, fact, logtext, "
           "nofact, ruleexists)"},
      {"fact([\"a\"] ", "18:12: expected ')'"},
      {"fact([\"a\\q", "18:9: unknown escape \\q in a string"},
      {"insmode()", "18:10: unexpected text after the record"},
  };
  const std::string case_text = read_file(example_dir("typical-road") / "blcase.kvi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    Scratch scratch;
    {
      std::ofstream out(scratch.dir / "blcase.kvi", std::ios::binary);
      out << case_text << c.start;
      out.seekp(static_cast<std::streamoff>(case_text.size() + c.start.size() + (2ULL << 30)));
      out.put('\n');
    }
#ifdef KOVI_ASAN
    const long limit_mb = 0;  // the sanitizer's shadow memory needs the address space
#else
    const long limit_mb = 512;
#endif
    std::string err;
    EXPECT_EQ(run_limited(scratch, limit_mb, &err), 2) << err;
    EXPECT_EQ(err, "kovi: blcase.kvi:" + c.err + "\n");
    EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"});
  }
}

}  // namespace
}  // namespace kovi::e2e
