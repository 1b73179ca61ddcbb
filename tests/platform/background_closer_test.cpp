#include "platform/background_closer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kovi {
namespace {

bool is_open(int fd) { return fcntl(fd, F_GETFD) >= 0 || errno != EBADF; }

std::vector<int> opened(int count) {
  std::vector<int> fds;
  for (int i = 0; i < count; ++i) fds.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
  return fds;
}

// Every descriptor given is closed by the time finish() returns, and the
// closer serves again after it; the destructor finishes as well.
TEST(BackgroundCloser, ClosesEveryDescriptorByFinishAndServesAgain) {
  std::vector<int> fds = opened(50);
  {
    BackgroundCloser closer;
    closer.finish();  // nothing given: nothing to wait for
    for (const int fd : fds) closer.close_later(fd);
    closer.finish();
    for (const int fd : fds) EXPECT_FALSE(is_open(fd)) << fd;

    fds = opened(3);
    for (const int fd : fds) closer.close_later(fd);
  }
  for (const int fd : fds) EXPECT_FALSE(is_open(fd)) << fd;
}

}  // namespace
}  // namespace kovi
