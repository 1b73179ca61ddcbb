#include "platform/signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <string>

namespace kovi {
namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 1;
}

// Once a stop came, every wait on the pipe ends at once, however often the
// pipe is read: a reader that took the stop's byte (the output's wait while
// a frame is drawn) leaves it for the key wait after it. A resize is taken
// once.
TEST(SignalWatchTest, AStopKeepsThePipeReadableAndAResizeIsTakenOnce) {
  SignalWatch watch;
  std::string error;
  ASSERT_TRUE(watch.install(true, &error)) << error;
  EXPECT_FALSE(readable(watch.fd()));

  std::raise(SIGWINCH);
  EXPECT_TRUE(readable(watch.fd()));
  EXPECT_FALSE(watch.stop_requested());
  EXPECT_FALSE(readable(watch.fd())) << "its byte was read";
  EXPECT_TRUE(watch.take().resize) << "but the resize is kept for take()";
  EXPECT_FALSE(watch.take().resize);

  std::raise(SIGINT);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(watch.stop_requested());
    EXPECT_TRUE(readable(watch.fd())) << "read " << i + 1 << " times";
  }
  EXPECT_TRUE(watch.take().stop);
  EXPECT_TRUE(readable(watch.fd()));
}

}  // namespace
}  // namespace kovi
