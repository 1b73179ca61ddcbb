#include "platform/case_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kovi {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each test, removed afterwards.
class CaseLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kovi-lock-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A process that holds the lock of the folder until told to end (a byte
  // on the pipe); its id.
  pid_t hold_in_another_process() {
    if (pipe(go_) != 0) return -1;
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      CaseLock lock(folder_, "blcase.kvi");
      const char state = lock.take(nullptr) == CaseLock::State::held ? 'h' : 'x';
      if (write(ready[1], &state, 1) != 1) _exit(1);
      char byte = 0;
      if (read(go_[0], &byte, 1) < 0) _exit(1);
      _exit(0);  // the lock goes with the process, its file stays
    }
    char state = 0;
    if (read(ready[0], &state, 1) != 1 || state != 'h') return -1;
    close(ready[0]);
    close(ready[1]);
    return pid;
  }
  void end_other(pid_t pid) {
    const char byte = 'x';
    EXPECT_EQ(write(go_[1], &byte, 1), 1);
    waitpid(pid, nullptr, 0);
    close(go_[0]);
    close(go_[1]);
  }

  std::string folder_;
  int go_[2] = {-1, -1};
};

TEST_F(CaseLockTest, OneRunAtATimeNamedByItsProcessAndNoLockOutlivesItsProcess) {
  const pid_t other = hold_in_another_process();
  ASSERT_GT(other, 0);
  {
    CaseLock lock(folder_, "blcase.kvi");
    pid_t holder = -1;
    EXPECT_EQ(lock.take(&holder), CaseLock::State::taken);
    EXPECT_EQ(holder, other);
  }
  EXPECT_TRUE(fs::exists(fs::path(folder_) / ".blcase.kvi.lock")) << "the holder's file stays";
  end_other(other);
  // Its process is gone: the file it left holds no lock.
  {
    CaseLock lock(folder_, "blcase.kvi");
    pid_t holder = -1;
    EXPECT_EQ(lock.take(&holder), CaseLock::State::held);
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(fs::file_size(fs::path(folder_) / ".blcase.kvi.lock"), 0u) << "nothing written";
  }
  EXPECT_FALSE(fs::exists(fs::path(folder_) / ".blcase.kvi.lock")) << "removed at the end";
}

// A lock file that is a link or a FIFO is never followed or waited on: no
// lock can be had, and the run goes on without one; what the link points
// at is left alone.
TEST_F(CaseLockTest, ALockFileThatIsNoRegularFileGivesNoLockAndIsLeftAlone) {
  const fs::path lock_file = fs::path(folder_) / ".blcase.kvi.lock";
  const fs::path target = fs::path(folder_) / "target";
  std::ofstream(target) << "someone's file";
  fs::create_symlink(target, lock_file);
  {
    CaseLock lock(folder_, "blcase.kvi");
    EXPECT_EQ(lock.take(nullptr), CaseLock::State::unusable);
  }
  EXPECT_TRUE(fs::is_symlink(lock_file));
  std::ifstream in(target);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "someone's file");
  fs::remove(lock_file);
  ASSERT_EQ(mkfifo(lock_file.c_str(), 0644), 0);
  {
    CaseLock lock(folder_, "blcase.kvi");
    EXPECT_EQ(lock.take(nullptr), CaseLock::State::unusable);
  }
  EXPECT_TRUE(fs::is_fifo(lock_file));
}

}  // namespace
}  // namespace kovi
