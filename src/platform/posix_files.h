// Files of a real folder. Writes never cut or destroy an existing file:
// write_atomic writes a temporary file beside the target (checking every
// write, fsync and close), renames it over the target and syncs the folder;
// on failure the temporary file goes and the old file stays. Reasons are the
// system's (strerror), such as "No space left on device".
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace kovi {

class PosixFiles : public Files {
 public:
  // The system calls that put bytes on the disk; tests replace them to make a
  // write fail as a full disk would.
  struct SystemCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
  };
  static SystemCalls real_calls();

  // Names are taken relative to folder. Installed data files are looked for
  // in data_dir, then in share/kovi beside the folder of the executable
  // (<exe dir>/../share/kovi).
  PosixFiles(std::string folder, std::string data_dir, SystemCalls calls = real_calls());
  // The current folder, and the data folder the program was built for.
  PosixFiles();

  std::optional<std::string> read(const std::string& name, std::string* error) override;
  bool write_atomic(const std::string& name, std::string_view content, std::string* error) override;
  // Pieces of 256 KB, read into one buffer.
  bool read_pieces(const std::string& name, const PieceSink& take, std::string* error) override;
  // Each piece is written as it comes; the writing back to the disk starts
  // while later pieces are made, and the file is synced before its rename
  // as write_atomic does.
  bool write_atomic_pieces(const std::string& name, const PieceSource& content,
                           std::string* error) override;
  std::optional<std::string> write_new(const std::string& base, const std::string& extension,
                                       std::string_view content, std::string* error) override;
  std::optional<std::string> read_installed(const std::string& name) override;

 private:
  std::string path_of(const std::string& name) const;
  // Writes all of content to fd; false with errno's reason (fd stays open).
  bool write_all(int fd, std::string_view content, std::string* error);
  // Syncs and closes fd (closed in any case); false with errno's reason.
  bool sync_and_close(int fd, std::string* error);
  // Writes the content made by `write` (given the open temporary file; false
  // with the reason when it fails) to a temporary file beside the target and
  // renames it over the target.
  bool replace_file(const std::string& name,
                    const std::function<bool(int fd, std::string* error)>& write,
                    std::string* error);

  std::string folder_;
  std::string data_dir_;
  SystemCalls calls_;
  unsigned temp_counter_ = 0;
};

}  // namespace kovi
