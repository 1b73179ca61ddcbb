// The manual page: groff formats it without a warning, man shows its
// sections, and cmake --install puts it in share/man/man1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e/e2e_support.h"

namespace kovi::e2e {
namespace {

struct Command {
  bool ok = false;
  std::string out;
};

// Runs a shell command; its standard output and error together.
Command shell(const std::string& command) {
  Command result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  result.ok = pclose(pipe) == 0;
  return result;
}

bool available(const std::string& program) {
  return shell("command -v " + program + " >/dev/null").ok;
}

const std::string kPage = std::string(KOVI_SOURCE_DIR) + "/doc/kovi.1";

TEST(ManPage, FormatsWithoutWarnings) {
  if (!available("groff")) GTEST_SKIP() << "groff is not installed";
  const Command run = shell("groff -man -Tutf8 -ww -z " + kPage);
  EXPECT_TRUE(run.ok);
  EXPECT_EQ(run.out, "") << "groff warns";
}

TEST(ManPage, ManShowsTheKeysTheFilesAndTheExitStatuses) {
  if (!available("man")) GTEST_SKIP() << "man is not installed";
  const Command run = shell("MANWIDTH=80 MANPAGER=cat man -l " + kPage + " | col -b");
  ASSERT_TRUE(run.ok) << run.out;
  for (const char* text : {"KOVI(1)", "NAME", "kovi - draft a Decision and Order", "SYNOPSIS",
                           "KEYS", "FILES", "EXIT STATUS", "blcase.kvi", "SUGGESTN.KVI",
                           "stemR.KVI", "F2", "F3", "Ctrl-C", "129", "Sec. 727.203(a)",
                           // the lock and its status; what the environment gives
                           ".blcase.kvi.lock", "open in another kovi", "ENVIRONMENT", "TMPDIR",
                           "kovi --help shows the usage",
                           // what --export and --resume may end with
                           "--resume", "--export", "kovi: out of memory"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

TEST(ManPage, IsInstalledInShareManMan1) {
  if (!available("cmake")) GTEST_SKIP() << "cmake is not installed";
  Scratch scratch;
  const fs::path build = fs::path(KOVI_BINARY).parent_path();
  const Command run =
      shell("cmake --install " + build.string() + " --prefix " + scratch.io.string());
  ASSERT_TRUE(run.ok) << run.out;
  EXPECT_EQ(read_file(scratch.io / "share" / "man" / "man1" / "kovi.1"), read_file(kPage));
  EXPECT_TRUE(fs::exists(scratch.io / "bin" / "kovi"));
}

}  // namespace
}  // namespace kovi::e2e
