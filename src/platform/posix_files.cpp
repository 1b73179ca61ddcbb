#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

std::optional<std::string> read_file(const std::string& path, std::string* error) {
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    set_error(error, errno);
    return std::nullopt;
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      close(fd);
      set_error(error, saved);
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return content;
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

bool PosixFiles::write_all_and_close(int fd, std::string_view content, std::string* error) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = calls_.write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int saved = n < 0 ? errno : ENOSPC;  // no progress: the disk is full
      calls_.close(fd);
      set_error(error, saved);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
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

bool PosixFiles::write_atomic(const std::string& name, std::string_view content,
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
  if (!write_all_and_close(fd, content, error)) {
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
