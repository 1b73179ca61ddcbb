// The case file as the real program reads it: a byte-order mark, a file with
// no record, and a line that cannot be a record in a file too large to hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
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

// How a run is started beyond its folder and keys.
struct Limits {
  long address_space_mb = 0;  // none when 0
  bool one_core = false;      // only the first core the tests may use
};

// kovi in batch mode with the keys (F10 unless given): the exit status,
// standard error in `err` and standard output in `out`.
int run_limited(const Scratch& scratch, const Limits& limits, std::string* err,
                std::string_view keys = kb::f10, std::string* out = nullptr) {
  const fs::path in = scratch.io / "keys", err_path = scratch.io / "err",
                 out_path = scratch.io / "out";
  write_file(in, keys);
  const pid_t pid = fork();
  if (pid == 0) {
    if (limits.one_core) {
      cpu_set_t usable;
      CPU_ZERO(&usable);
      if (sched_getaffinity(0, sizeof usable, &usable) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
          if (!CPU_ISSET(cpu, &usable)) continue;
          cpu_set_t one;
          CPU_ZERO(&one);
          CPU_SET(cpu, &one);
          sched_setaffinity(0, sizeof one, &one);
          break;
        }
      }
    }
    const long limit_mb = limits.address_space_mb;
    if (limit_mb > 0) {
      const rlimit limit{static_cast<rlim_t>(limit_mb) << 20, static_cast<rlim_t>(limit_mb) << 20};
      setrlimit(RLIMIT_AS, &limit);
    }
    const int in_fd = open(in.c_str(), O_RDONLY);
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
  if (out) *out = read_file(out_path);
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
    EXPECT_EQ(run_limited(scratch, Limits{limit_mb}, &err), 2) << err;
    EXPECT_EQ(err, "kovi: blcase.kvi:" + c.err + "\n");
    EXPECT_EQ(scratch.files(), std::set<std::string>{"blcase.kvi"});
  }
}

// A case file large enough to be read, and its fact file written, on several
// threads: 70,000 exhibit records after the typical road's case record.
std::string large_case(std::size_t bad_line = 0) {
  std::string text;
  std::size_t line = 0;
  std::istringstream typical(read_file(example_dir("typical-road") / "blcase.kvi"));
  for (std::string l; std::getline(typical, l);) {
    if (l.find("_evidence") != std::string::npos) continue;
    text += l + "\n";
    ++line;
  }
  for (int i = 0; i < 70000; ++i) {
    if (++line == bad_line) {
      text += "fact([\"x_ray_evidence\" \"DX\"])\n";
      continue;
    }
    const std::string n = std::to_string(i);
    switch (i % 3) {
      case 0:
        text += "fact([\"x_ray_evidence\",\"DX-" + n + "\",\"1/1\",\"1,2     \"])\n";
        break;
      case 1:
        text += "fact([\"ventilatory_evidence\",\"VS-" + n +
                "\",\"\",\"\",\"GOOD\",\"GOOD\",\"YES\",\"\",\"\",\"YES\"])\n";
        break;
      default:
        text += "fact([\"blood_gas_evidence\",\"BG-" + n + "\",\"\",\"\",\"\",\"\",\"YES\"])\n";
    }
  }
  return text;
}

// Read and written on several threads or on one core, a large case gives
// the same files, byte for byte, and a bad line deep in it the same error
// with the same line number.
TEST(CaseFileTest, ALargeCaseReadsTheSameOnOneCoreAndOnSeveral) {
  struct Run {
    int status = -1;
    std::string out, err, facts, decision, reasons;
  };
  const auto run = [](const std::string& case_text, bool one_core) {
    Scratch scratch;
    write_file(scratch.dir / "blcase.kvi", case_text);
    Run r;
    r.status = run_limited(scratch, Limits{0, one_core}, &r.err, typical_keys(), &r.out);
    r.facts = scratch.file("86-123F.KVI");
    r.decision = scratch.file("86-123D.KVI");
    r.reasons = scratch.file("86-123R.KVI");
    return r;
  };
  const std::string case_text = large_case();
  const Run several = run(case_text, false);
  const Run one = run(case_text, true);
  ASSERT_EQ(several.status, 0) << several.err;
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(several.out, one.out);
  EXPECT_EQ(several.err, one.err);
  EXPECT_TRUE(several.facts == one.facts) << "the fact files differ";
  EXPECT_EQ(several.decision, one.decision);
  EXPECT_TRUE(several.reasons == one.reasons) << "the reasons differ";
  // The case file's records, in their order, then the consultation's.
  EXPECT_NE(several.facts.find(case_text.substr(case_text.find("fact([\"x_ray_evidence\""))),
            std::string::npos);

  const std::string bad = large_case(50001);
  const Run bad_several = run(bad, false);
  const Run bad_one = run(bad, true);
  EXPECT_EQ(bad_several.status, 2);
  EXPECT_EQ(bad_several.err, "kovi: blcase.kvi:50001:24: expected ',' or ']'\n");
  EXPECT_EQ(bad_one.err, bad_several.err);
}

// The text with `line` put so that it starts at `start`: the lines before
// it up to a blank line that fills the gap, then the line, then the rest.
std::string with_line_at(const std::string& text, std::size_t start, const std::string& line) {
  const std::size_t cut = text.rfind('\n', start - 200) + 1;
  return text.substr(0, cut) + std::string(start - cut - 1, ' ') + "\n" + line + text.substr(cut);
}

// Read on several threads, where each part reads its own bytes at its
// offset (parts of 1 MB), a line that lies just at a part's edge gives the
// same error, or the same run, as read on one core.
TEST(CaseFileTest, ALineAtThePartsEdgesReadsAsOnOneCore) {
  constexpr std::size_t kPart = std::size_t{1} << 20;
  const std::string bad = "fact([\"a\"] x)\n";
  const std::string text = large_case();
  struct Case {
    const char* what;
    std::string case_text;
    int status;
  };
  const std::vector<Case> cases = {
      {"a bad line that ends at a part's edge", with_line_at(text, kPart - bad.size(), bad), 2},
      {"a bad line that starts at a part's edge", with_line_at(text, kPart, bad), 2},
      {"a bad line that starts a byte before", with_line_at(text, kPart - 1, bad), 2},
      {"a CR LF across the edge",
       with_line_at(text, 2 * kPart - 16, "fact([\"a\" \"b\"])\r\n"), 2},
      {"a Ctrl-Z a byte before the edge",
       with_line_at(text, kPart - 12, "fact([\"a\"])\x1a no record\n"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out[2], err[2];
    int status[2] = {-1, -1};
    for (const bool one_core : {false, true}) {
      Scratch scratch;
      write_file(scratch.dir / "blcase.kvi", c.case_text);
      status[one_core] =
          run_limited(scratch, Limits{0, one_core}, &err[one_core], typical_keys(), &out[one_core]);
    }
    EXPECT_EQ(status[0], c.status) << err[0];
    EXPECT_EQ(status[1], c.status) << err[1];
    EXPECT_EQ(err[0], err[1]);
    EXPECT_EQ(out[0], out[1]);
  }
}

}  // namespace
}  // namespace kovi::e2e
