#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kovi {

namespace {

#ifdef KOVI_DATA_DIR
constexpr const char* kDataDir = KOVI_DATA_DIR;
#else
constexpr const char* kDataDir = "";
#endif

// Attempts at finding a free name before giving up.
constexpr int kMaxNames = 10000;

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

int open_for_reading(const std::string& path, std::string* error) {
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) set_error(error, errno);
  return fd;
}

// Reads up to size bytes into data; the count read (0 at the end of the
// file), or -1 with errno set.
ssize_t read_some(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, data, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// The whole file, read straight into a string of the size the file has
// (and more, should it grow while it is read).
std::optional<std::string> read_file(const std::string& path, std::string* error) {
  const int fd = open_for_reading(path, error);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  const std::size_t expected =
      fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  std::string content(expected + 1, '\0');  // one byte more shows the end
  std::size_t done = 0;
  for (;;) {
    if (done == content.size()) content.resize(content.size() + content.size() / 2 + 65536);
    const ssize_t n = read_some(fd, content.data() + done, content.size() - done);
    if (n == 0) break;
    if (n < 0) {
      const int saved = errno;
      close(fd);
      set_error(error, saved);
      return std::nullopt;
    }
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  content.resize(done);
  return content;
}

// The size of the pieces a file is read in and of the steps in which the
// writing back of a file being written is started.
constexpr std::size_t kPieceSize = 256 * 1024;
constexpr off_t kWritebackStep = 8 << 20;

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

}  // namespace

PosixFiles::SystemCalls PosixFiles::real_calls() {
  return {[](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
          [](int fd) { return ::fsync(fd); }, [](int fd) { return ::close(fd); }};
}

PosixFiles::PosixFiles(std::string folder, std::string data_dir, SystemCalls calls)
    : folder_(std::move(folder)), data_dir_(std::move(data_dir)), calls_(std::move(calls)) {}

PosixFiles::PosixFiles() : PosixFiles(".", kDataDir) {}

std::string PosixFiles::path_of(const std::string& name) const {
  if (folder_.empty() || folder_ == "." || (!name.empty() && name.front() == '/')) return name;
  return folder_ + "/" + name;
}

std::optional<std::string> PosixFiles::read(const std::string& name, std::string* error) {
  return read_file(path_of(name), error);
}

bool PosixFiles::read_pieces(const std::string& name, const PieceSink& take, std::string* error) {
  const int fd = open_for_reading(path_of(name), error);
  if (fd < 0) return false;
#if defined(POSIX_FADV_SEQUENTIAL)
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize);
  for (;;) {
    const ssize_t n = read_some(fd, buffer.get(), kPieceSize);
    if (n == 0) break;
    if (n < 0) {
      const int saved = errno;
      close(fd);
      set_error(error, saved);
      return false;
    }
    if (!take(std::string_view(buffer.get(), static_cast<std::size_t>(n)))) break;
  }
  close(fd);
  return true;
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

bool PosixFiles::replace_file(const std::string& name,
                              const std::function<bool(int fd, std::string* error)>& write,
                              std::string* error) {
  const std::string path = path_of(name);
  const std::string folder = folder_of(path);
  // A new file gets the usual permissions; a replaced one keeps its own.
  struct stat old {};
  const bool replacing = stat(path.c_str(), &old) == 0;

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < kMaxNames && fd < 0; ++attempt) {
    temp = folder + "/." + base_name(path) + ".tmp" + std::to_string(getpid()) + "-" +
           std::to_string(temp_counter_++);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST && errno != EINTR) break;
  }
  if (fd < 0) {
    set_error(error, errno);
    return false;
  }
  if (replacing) fchmod(fd, old.st_mode & 07777);
  if (!write(fd, error)) {
    calls_.close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (!sync_and_close(fd, error)) {
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    unlink(temp.c_str());
    set_error(error, saved);
    return false;
  }
  sync_folder(folder);
  return true;
}

bool PosixFiles::write_atomic(const std::string& name, std::string_view content,
                              std::string* error) {
  return replace_file(
      name, [&](int fd, std::string* reason) { return write_all(fd, content, reason); }, error);
}

bool PosixFiles::write_atomic_pieces(const std::string& name, const PieceSource& content,
                                     std::string* error) {
  return replace_file(
      name,
      [&](int fd, std::string* reason) {
        off_t written = 0;
        off_t synced = 0;
        bool failed = false;
        const bool made = content([&](std::string_view piece) {
          if (!write_all(fd, piece, reason)) {
            failed = true;
            return false;
          }
          written += static_cast<off_t>(piece.size());
          if (written - synced >= kWritebackStep) {
            start_writeback(fd, synced, written);
            synced = written;
          }
          return true;
        });
        if (!made && !failed && reason) *reason = "the content could not be made";
        return made && !failed;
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
    if (errno == EEXIST) name = base + std::to_string(number++) + extension;
  }
  if (fd < 0) {
    set_error(error, errno);
    return std::nullopt;
  }
  const std::string path = path_of(name);
  if (!write_all(fd, content, error)) {
    calls_.close(fd);
    unlink(path.c_str());
    return std::nullopt;
  }
  if (!sync_and_close(fd, error)) {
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
