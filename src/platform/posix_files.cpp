#include "platform/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace kovi {

namespace {

#ifdef KOVI_DATA_DIR
constexpr const char* kDataDir = KOVI_DATA_DIR;
#else
constexpr const char* kDataDir = "";
#endif

// Attempts at finding a free name before giving up.
constexpr int kMaxNames = 10000;

// Closes a file opened for reading when the reading ends, whichever way.
class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(int fd) : fd_(fd) {}
  ~ClosedAtEnd() { ::close(fd_); }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  int fd_;
};

void set_error(std::string* error, int error_number) {
  if (error) *error = std::strerror(error_number);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename in folder last across a crash; a file system that cannot
// sync a folder has nothing more to do.
void sync_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Parses the process id out of a temporary file's name of this naming:
// "." name ".tmp" pid "-" number; 0 when the name is not one.
pid_t temporary_owner(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return 0;
  const std::size_t tmp = name.rfind(".tmp");
  if (tmp == std::string_view::npos || tmp < 2) return 0;
  const std::string_view rest = name.substr(tmp + 4);
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
  long long pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return 0;
    if (i < dash) {
      pid = pid * 10 + (c - '0');
      if (pid > 0x7FFFFFFF) return 0;
    }
  }
  return static_cast<pid_t>(pid);
}

// The steps in which the writing back of a file being written is started.
constexpr off_t kWritebackStep = 1 << 20;

// Starts writing back to the disk what has been written to fd between from
// and to, without waiting for it, so that the final fsync has less left to
// do. Only a hint: where the system cannot, the fsync does it all.
void start_writeback(int fd, off_t from, off_t to) {
#if defined(__linux__)
  sync_file_range(fd, from, to - from, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)from;
  (void)to;
#endif
}

// The permissions a replaced file keeps: the read and write bits of the
// regular file itself at path. nullopt for a new file, and for a name that
// is a symbolic link (the link is replaced, and the new file must not take
// the mode of whatever it pointed at); the new file then has 0666 less the
// umask. Never a setuid, setgid, sticky or execute bit: the files written
// are text and documents.
std::optional<mode_t> replaced_mode(const std::string& path) {
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return std::nullopt;
  return old.st_mode & static_cast<mode_t>(0666);
}

// The blocks of a large content written in pieces, reserved ahead of the
// writing in steps as large as what is written so far, so that the file
// system finds room for the file in a few large steps rather than page by
// page as it is written (about 5 ms less of the writing thread's time for a
// 64 MB file); the size of the file stays what is written, and the blocks
// past it are given back before the file is synced.
class Preallocation {
 public:
  Preallocation(const PosixFiles::SystemCalls& calls, int fd) : calls_(calls), fd_(fd) {}

  // Before a piece of size bytes is written at written: reserves the next
  // step when the piece goes past what is reserved. A refused reservation
  // ends the reserving and gives back what lies past written; false (with
  // the reason) only when that fails.
  bool before(off_t written, std::size_t size, std::string* error) {
    const auto piece = static_cast<off_t>(size);
    if (stopped_ || written < PosixFiles::kPreallocateFrom || written + piece <= reserved_) {
      return true;
    }
    const off_t length = std::max(written, piece);
    if (calls_.preallocate(fd_, written, length) == 0) {
      reserved_ = written + length;
      return true;
    }
    // A refused reservation may have taken some blocks before it stopped.
    stopped_ = true;
    reserved_ = 0;
    return cut(written, error);
  }

  // Once the content is written (written bytes): gives back the blocks
  // reserved past it; false with the reason when that fails.
  bool finish(off_t written, std::string* error) {
    return reserved_ <= written || cut(written, error);
  }

 private:
  bool cut(off_t size, std::string* error) {
    for (;;) {
      if (calls_.truncate(fd_, size) == 0) return true;
      if (errno != EINTR) break;
    }
    set_error(error, errno);
    return false;
  }

  const PosixFiles::SystemCalls& calls_;
  int fd_;
  off_t reserved_ = 0;  // the end of the blocks reserved
  bool stopped_ = false;
};

}  // namespace

PosixFiles::SystemCalls PosixFiles::real_calls() {
  return {[](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
          [](int fd) { return ::fsync(fd); }, [](int fd) { return ::close(fd); },
          [](int fd, off_t offset, off_t length) {
#if defined(__linux__)
            return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
#else
            (void)fd;
            (void)offset;
            (void)length;
            errno = EOPNOTSUPP;
            return -1;
#endif
          },
          [](int fd, off_t size) { return ::ftruncate(fd, size); }};
}

PosixFiles::PosixFiles(std::string folder, std::string data_dir, SystemCalls calls)
    : folder_(std::move(folder)), data_dir_(std::move(data_dir)), calls_(std::move(calls)) {}

PosixFiles::PosixFiles() : PosixFiles(".", kDataDir) {}

std::string PosixFiles::path_of(const std::string& name) const {
  if (folder_.empty() || folder_ == "." || (!name.empty() && name.front() == '/')) return name;
  return folder_ + "/" + name;
}

void PosixFiles::check_stop() {
  if (watch_ != nullptr && watch_->stop_requested()) {
    throw RunAborted{RunAborted::Reason::hangup, std::nullopt};
  }
}

int PosixFiles::open_regular(const std::string& path, unsigned long long limit,
                             std::string* error) const {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    set_error(error, errno);
    return -1;
  }
  struct stat info {};
  const char* refused = nullptr;
  if (fstat(fd, &info) != 0) {
    const int saved = errno;
    close(fd);
    set_error(error, saved);
    return -1;
  }
  if (S_ISDIR(info.st_mode)) {
    close(fd);
    set_error(error, EISDIR);
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    refused = "not a regular file";
  } else if (static_cast<unsigned long long>(info.st_size) > limit) {
    refused = limit == kMaxReadSize ? "larger than 16 MB" : "larger than 4 GB";
  }
  if (refused != nullptr) {
    close(fd);
    if (error) *error = refused;
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> PosixFiles::read_opened(int fd, std::string* error) {
  const ClosedAtEnd closing(fd);
  std::string content;
  char buffer[65536];
  for (;;) {
    check_stop();
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      set_error(error, errno);
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
    if (content.size() > kMaxReadSize) {  // it grew while it was read
      if (error) *error = "larger than 16 MB";
      return std::nullopt;
    }
  }
  return content;
}

std::optional<std::string> PosixFiles::read_file(const std::string& path, std::string* error) {
  const int fd = open_regular(path, kMaxReadSize, error);
  if (fd < 0) return std::nullopt;
  return read_opened(fd, error);
}

std::optional<std::string> PosixFiles::read(const std::string& name, std::string* error) {
  return read_file(path_of(name), error);
}

bool PosixFiles::read_pieces(const std::string& name, const PieceSink& take, std::string* error) {
  const int fd = open_regular(path_of(name), kMaxPiecesSize, error);
  if (fd < 0) return false;
#if defined(POSIX_FADV_SEQUENTIAL)
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  const ClosedAtEnd closing(fd);
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
  unsigned long long total = 0;
  for (;;) {
    check_stop();
    const ssize_t n = ::read(fd, buffer.get(), kPieceSize);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      set_error(error, errno);
      return false;
    }
    total += static_cast<unsigned long long>(n);
    if (total > kMaxPiecesSize) {  // it grew while it was read
      if (error) *error = "larger than 4 GB";
      return false;
    }
    if (!take(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) break;
  }
  return true;
}

namespace {

constexpr const char* kChanged = "changed while it was read";

bool same_version(const struct stat& before, const struct stat& after) {
  return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
         before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
         before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

// Reads count bytes at offset; a file that ends before them has shrunk.
bool read_exactly(int fd, std::uint64_t offset, char* to, std::size_t count, std::string* reason) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, to, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      set_error(reason, errno);
      return false;
    }
    if (n == 0) {
      if (reason) *reason = kChanged;
      return false;
    }
    to += n;
    count -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

bool PosixFiles::read_placed(const std::string& name, const PlacedSink& take, std::string* error) {
  const int fd = open_regular(path_of(name), kMaxPiecesSize, error);
  if (fd < 0) return false;
  const ClosedAtEnd closing(fd);
  struct stat before {};
  if (fstat(fd, &before) != 0) {
    set_error(error, errno);
    return false;
  }
  check_stop();
  PlacedFile file;
  file.size = static_cast<std::uint64_t>(before.st_size);
  file.read = [fd](std::uint64_t offset, char* to, std::size_t count, std::string* reason) {
    return read_exactly(fd, offset, to, count, reason);
  };
  file.poll = [this] { check_stop(); };
  if (!take(file, error)) return false;
  struct stat after {};
  if (fstat(fd, &after) != 0) {
    set_error(error, errno);
    return false;
  }
  if (!same_version(before, after)) {
    if (error) *error = kChanged;
    return false;
  }
  return true;
}

bool PosixFiles::remove(const std::string& name, std::string* error) {
  const std::string path = path_of(name);
  if (unlink(path.c_str()) != 0) {
    set_error(error, errno);
    return false;
  }
  sync_folder(folder_of(path));
  return true;
}

std::size_t PosixFiles::name_max(const std::string& folder) const {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : kMaxNameLength;
}

bool PosixFiles::name_fits(const std::string& name) {
  const std::string path = path_of(name);
  return base_name(path).size() <= name_max(folder_of(path));
}

std::string PosixFiles::free_name(const std::string& base, const std::string& extension) {
  std::string name = base + extension;
  struct stat info {};
  for (int number = 1; number <= kMaxNames && lstat(path_of(name).c_str(), &info) == 0; ++number) {
    name = base;
    name += std::to_string(number);
    name += extension;
  }
  return name;
}

std::optional<std::string> PosixFiles::temporary_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::vector<std::string> PosixFiles::names_starting(const std::string& prefix) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder_.empty() ? "." : folder_.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

std::optional<FileTime> PosixFiles::modified(const std::string& name) {
  struct stat info {};
  if (stat(path_of(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileTime{static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec};
}

std::optional<std::string> PosixFiles::rename_new(const std::string& name, const std::string& base,
                                                  const std::string& extension,
                                                  std::string* error) {
  const std::string from = path_of(name);
  std::string target = base + extension;
  for (int number = 1; number <= kMaxNames;) {
    if (link(from.c_str(), path_of(target).c_str()) == 0) {
      if (unlink(from.c_str()) != 0) {
        set_error(error, errno);
        unlink(path_of(target).c_str());
        return std::nullopt;
      }
      sync_folder(folder_of(from));
      return target;
    }
    if (errno == EPERM || errno == ENOTSUP) {
      return Files::rename_new(name, base, extension, error);
    }
    if (errno != EEXIST && errno != EINTR) break;
    if (errno == EEXIST) target = base + std::to_string(number++) + extension;
  }
  set_error(error, errno);
  return std::nullopt;
}

int PosixFiles::remove_stale_temporaries() {
  const std::string folder = folder_.empty() ? "." : folder_;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  const uid_t me = geteuid();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const pid_t owner = temporary_owner(name);
    if (owner <= 0 || owner == getpid()) continue;
    // Gone: no process of that number (a process of another user answers
    // EPERM and counts as there).
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info {};
    std::string path = folder;
    path += '/';
    path += name;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != me) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

bool PosixFiles::write_all(int fd, std::string_view content, std::string* error) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = calls_.write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      set_error(error, n < 0 ? errno : ENOSPC);  // no progress: the disk is full
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixFiles::sync_and_close(int fd, std::string* error) {
  if (calls_.fsync(fd) != 0) {
    const int saved = errno;
    calls_.close(fd);
    set_error(error, saved);
    return false;
  }
  if (calls_.close(fd) != 0) {
    set_error(error, errno);
    return false;
  }
  return true;
}

bool PosixFiles::write_all_and_close(int fd, std::string_view content, std::string* error) {
  if (!write_all(fd, content, error)) {
    calls_.close(fd);
    return false;
  }
  return sync_and_close(fd, error);
}

bool PosixFiles::fill_temporary(int fd, const std::string& temp,
                                const std::function<bool(int fd, std::string* error)>& write,
                                std::string* error) {
  bool written = false;
  try {
    written = write(fd, error);
  } catch (...) {  // memory ran out while the content was made: nothing is left behind
    writeback_done();
    calls_.close(fd);
    unlink(temp.c_str());
    throw;
  }
  writeback_done();
  if (!written) {
    calls_.close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (!sync_and_close(fd, error)) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool PosixFiles::replace_file(const std::string& name,
                              const std::function<bool(int fd, std::string* error)>& write,
                              std::string* error) {
  const std::string path = path_of(name);
  const std::string folder = folder_of(path);
  const std::optional<mode_t> kept_mode = replaced_mode(path);

  std::string temp;
  int fd = -1;
  const std::string target = base_name(path);
  const std::size_t limit = name_max(folder);
  for (int attempt = 0; attempt < kMaxNames && fd < 0; ++attempt) {
    const std::string tail =
        ".tmp" + std::to_string(getpid()) + "-" + std::to_string(temp_counter_++);
    // The target's name cut (at a character's start) so that the whole
    // temporary name fits the folder's limit whenever the target's does.
    std::size_t keep = target.size();
    if (1 + keep + tail.size() > limit) {
      keep = limit > tail.size() + 2 ? limit - tail.size() - 2 : 1;
      while (keep > 1 && (static_cast<unsigned char>(target[keep]) & 0xC0) == 0x80) --keep;
    }
    temp = folder;
    temp += "/.";
    temp.append(target, 0, keep);
    temp += tail;
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (fd < 0) {
    set_error(error, errno);
    return false;
  }
  if (kept_mode) fchmod(fd, *kept_mode);
  if (!fill_temporary(fd, temp, write, error)) return false;
  // The file being replaced, held so that its blocks are freed aside.
  const int replaced = hold_replaced(path);
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    if (replaced >= 0) ::close(replaced);
    unlink(temp.c_str());
    set_error(error, saved);
    return false;
  }
  if (replaced >= 0) close_aside(replaced);
  sync_folder(folder);
  return true;
}

int PosixFiles::hold_replaced(const std::string& path) {
  // Only a regular file is opened at all (a device is never opened; a FIFO
  // put in its place meanwhile opens at once without a writer and is
  // refused by its kind), and only the file that is there, not through a
  // link.
  struct stat seen {};
  if (lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_size < kFreedAsideSize) {
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat held {};
  if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_ino != seen.st_ino ||
      held.st_dev != seen.st_dev) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void PosixFiles::close_aside(int fd) {
  try {
    if (!closer_) closer_ = std::make_unique<BackgroundJobs>();
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return;
  }
  closer_->later([fd] { ::close(fd); });
}

void PosixFiles::start_writeback_aside(int fd, off_t from, off_t to) {
  try {
    if (!writeback_) writeback_ = std::make_unique<BackgroundJobs>();
  } catch (const std::bad_alloc&) {
    start_writeback(fd, from, to);
    return;
  }
  writeback_->later([fd, from, to] { start_writeback(fd, from, to); });
}

bool PosixFiles::write_atomic(const std::string& name, std::string_view content,
                              std::string* error) {
  return replace_file(
      name,
      [&](int fd, std::string* reason) {
        // A large content in steps, the writing back of each started as
        // the next is written.
        std::size_t done = 0;
        while (content.size() - done > static_cast<std::size_t>(kWritebackStep)) {
          const std::size_t step = static_cast<std::size_t>(kWritebackStep);
          if (!write_all(fd, content.substr(done, step), reason)) return false;
          start_writeback_aside(fd, static_cast<off_t>(done), static_cast<off_t>(done + step));
          done += step;
        }
        return write_all(fd, content.substr(done), reason);
      },
      error);
}

bool PosixFiles::write_atomic_pieces(const std::string& name, const PieceSource& content,
                                     std::string* error) {
  return replace_file(
      name,
      [&](int fd, std::string* reason) {
        off_t written = 0;
        off_t synced = 0;
        bool failed = false;
        Preallocation ahead(calls_, fd);
        const bool made = content([&](std::string_view piece) {
          if (!ahead.before(written, piece.size(), reason) || !write_all(fd, piece, reason)) {
            failed = true;
            return false;
          }
          written += static_cast<off_t>(piece.size());
          if (written - synced >= kWritebackStep) {
            start_writeback_aside(fd, synced, written);
            synced = written;
          }
          return true;
        });
        if (!made && !failed && reason) *reason = "the content could not be made";
        return made && !failed && ahead.finish(written, reason);
      },
      error);
}

std::optional<std::string> PosixFiles::write_new(const std::string& base,
                                                 const std::string& extension,
                                                 std::string_view content, std::string* error) {
  std::string name = base + extension;
  int fd = -1;
  for (int number = 1; number <= kMaxNames;) {
    fd = open(path_of(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || (errno != EEXIST && errno != EINTR)) break;
    if (errno == EEXIST) {
      name = base;
      name += std::to_string(number++);
      name += extension;
    }
  }
  if (fd < 0) {
    set_error(error, errno);
    return std::nullopt;
  }
  const std::string path = path_of(name);
  if (!write_all_and_close(fd, content, error)) {
    unlink(path.c_str());
    return std::nullopt;
  }
  sync_folder(folder_of(path));
  return name;
}

std::optional<std::string> PosixFiles::read_installed(const std::string& name) {
  if (!data_dir_.empty()) {
    if (std::optional<std::string> text = read_file(data_dir_ + "/" + name, nullptr)) return text;
  }
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return std::nullopt;
  const std::string bin = folder_of(std::string(exe, static_cast<std::size_t>(n)));
  return read_file(bin + "/../share/kovi/" + name, nullptr);
}

}  // namespace kovi
