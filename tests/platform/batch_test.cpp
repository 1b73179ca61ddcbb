/*
 * Runs a BatchRuntime over two pipes and checks what reaches standard output, how key bytes turn
 * into codes, and how a run is aborted. SetUp gives the runtime the read end of one pipe and the
 * write end of the other; a test types into the first, calls the runtime, then drains the second
 * with output(). The bytes a read needs must be typed before it, because the same thread does
 * both.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/batch_runtime.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

// Batch mode on pipes: keys written into one, standard output read from the
// other.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(keys_), 0);
    ASSERT_EQ(pipe(output_), 0);
    // The write end stays open during a test, so a blocking read would hang once the pipe is
    // empty; this way the loop in output() ends at -1.
    fcntl(output_[0], F_SETFL, O_NONBLOCK);
    rt_ = std::make_unique<BatchRuntime>(keys_[0], output_[1], files_);
    std::string error;
    ASSERT_TRUE(rt_->start(&error)) << error;
  }
  void TearDown() override {
    rt_.reset();
    for (int fd : {keys_[0], keys_[1], output_[0], output_[1]}) {
      // end_input() leaves -1 for the end it closed, so that descriptor is not closed a second
      // time.
      if (fd >= 0) close(fd);
    }
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void end_input() {
    close(keys_[1]);
    keys_[1] = -1;
  }
  std::string output() {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(output_[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
  }
  RunAborted::Reason abort_reason() {
    try {
      rt_->read_char();
    } catch (const RunAborted& aborted) {
      return aborted.reason;
    }
    ADD_FAILURE() << "read_char gave a key";
    return RunAborted::Reason::input_ended;
  }

  int keys_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  MemoryFiles files_;
  std::unique_ptr<BatchRuntime> rt_;
};

TEST_F(BatchTest, WritesGoToStandardOutputInOrderAndFieldWritesDoNot) {
  rt_->open_window(1, 7, 7, "Title not printed", 14, 0, 11, 80);
  rt_->write(">> The claimant ");
  rt_->write_int(12);
  rt_->write_field(0, 0, 10, "menu item");
  rt_->write("[\"a\",\"b\"]");
  rt_->write("\n");
  type("yes\r");
  EXPECT_EQ(rt_->read_line(), "yes");
  EXPECT_EQ(output(), ">> The claimant 12[\"a\",\"b\"]\nyes\n");
  // The screen is kept all the same.
  EXPECT_EQ(rt_->screen().row_text(15).substr(0, 30), "│menu item imant 12[\"a\",\"b\"]");
}

TEST_F(BatchTest, KeysAreDecodedWithoutTimingAndTheEndOfInputAbortsTheRun) {
  type("a\x1b");
  EXPECT_EQ(rt_->read_char(), 'a');
  type("[A");  // comes later: still one sequence
  EXPECT_EQ(rt_->read_char(), 0);
  EXPECT_EQ(rt_->read_char(), 72);
  type(std::string(key_bytes::f10) + "\xc3\xa9" + "\x1b");
  end_input();
  EXPECT_EQ(rt_->read_char(), 0);
  EXPECT_EQ(rt_->read_char(), 68);
  EXPECT_TRUE(rt_->key_waiting());
  EXPECT_EQ(rt_->read_char(), 0xE9);
  EXPECT_EQ(rt_->read_char(), 27);  // the lone Esc at the end of input
  EXPECT_FALSE(rt_->key_waiting());
  EXPECT_EQ(abort_reason(), RunAborted::Reason::input_ended);
  EXPECT_EQ(abort_reason(), RunAborted::Reason::input_ended);
}

TEST_F(BatchTest, StopSignalAbortsTheWaitingKeyRead) {
  for (int number : {SIGTERM, SIGHUP, SIGINT}) {
    // The key pipe is open and empty, so without the signal the read would wait for ever.
    raise(number);
    EXPECT_EQ(abort_reason(), RunAborted::Reason::hangup) << number;
  }
}

}  // namespace
}  // namespace kovi
