#include "platform/case_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace kovi {

namespace {

// Attempts before giving up when the lock file keeps going away between
// being opened and being locked (each time another run has just ended).
constexpr int kAttempts = 100;

// The whole file, for fcntl's record locks.
struct flock whole_file(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The process that holds a lock on fd that excludes this one (0 when the
// system does not say which, as for a process of another pid namespace);
// nullopt when none does (any more).
std::optional<pid_t> lock_holder(int fd) {
  struct flock probe = whole_file(F_WRLCK);
  if (fcntl(fd, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) return std::nullopt;
  return probe.l_pid > 0 ? probe.l_pid : 0;
}

}  // namespace

CaseLock::CaseLock(const std::string& folder, const std::string& case_file)
    : name_("." + case_file + ".lock") {
  path_ = folder.empty() || folder == "." ? name_ : folder + "/" + name_;
}

CaseLock::~CaseLock() {
  if (fd_ < 0) return;
  // Removed only while it is the file this run locked: never one that a
  // later run made under the same name.
  struct stat mine {};
  struct stat named {};
  if (removable_ && fstat(fd_, &mine) == 0 && lstat(path_.c_str(), &named) == 0 &&
      same_file(mine, named)) {
    unlink(path_.c_str());
  }
  close(fd_);  // frees the lock
}

CaseLock::State CaseLock::take(pid_t* holder) {
  if (holder != nullptr) *holder = 0;
  if (fd_ >= 0) return State::held;
  State state = State::unusable;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (try_once(&state, holder)) return state;
  }
  return State::unusable;
}

bool CaseLock::try_once(State* state, pid_t* holder) {
  // Never through a link, and never waiting on a FIFO put under the name.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  bool writable = true;
  int fd = open(path_.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder or a lock file this run cannot write: it can still see
    // whether another run holds the lock.
    writable = false;
    fd = open(path_.c_str(), O_RDONLY | kFlags);
  }
  *state = State::unusable;
  if (fd < 0) return true;
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    close(fd);
    return true;
  }
  struct flock lock = whole_file(F_WRLCK);
  if (!writable || fcntl(fd, F_SETLK, &lock) != 0) {
    const bool busy = !writable || errno == EACCES || errno == EAGAIN;
    const std::optional<pid_t> other = busy ? lock_holder(fd) : std::nullopt;
    close(fd);
    // No locks on this file system (ENOLCK), or none held where this run
    // cannot take one.
    if (!busy || (!writable && !other)) return true;
    if (!other) return false;  // freed meanwhile: try again
    if (holder != nullptr) *holder = *other;
    *state = State::taken;
    return true;
  }
  // Locked; but a run that ended may have removed the file between the open
  // and the lock, and a third run may have made a new one under the name.
  struct stat named {};
  if (lstat(path_.c_str(), &named) != 0 || !same_file(opened, named)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  removable_ = true;
  *state = State::held;
  return true;
}

}  // namespace kovi
