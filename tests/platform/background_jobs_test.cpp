#include "platform/background_jobs.h"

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

// Every descriptor given is closed by the time wait() or finish() returns,
// in the order given, and the jobs serve again after finish(); the
// destructor finishes as well.
TEST(BackgroundJobs, DoesEveryJobInOrderByWaitOrFinishAndServesAgain) {
  std::vector<int> fds = opened(50);
  std::vector<int> order;
  {
    BackgroundJobs jobs;
    jobs.wait();  // nothing given: nothing to wait for
    jobs.finish();
    for (const int fd : fds) {
      jobs.later([fd, &order] {
        order.push_back(fd);
        ::close(fd);
      });
    }
    jobs.wait();
    EXPECT_EQ(order, fds);
    for (const int fd : fds) EXPECT_FALSE(is_open(fd)) << fd;

    fds = opened(3);
    for (const int fd : fds) jobs.later([fd] { ::close(fd); });
    jobs.finish();
    for (const int fd : fds) EXPECT_FALSE(is_open(fd)) << fd;

    fds = opened(3);
    for (const int fd : fds) jobs.later([fd] { ::close(fd); });
  }
  for (const int fd : fds) EXPECT_FALSE(is_open(fd)) << fd;
}

}  // namespace
}  // namespace kovi
