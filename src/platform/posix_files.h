// Files of a real folder. Writes never cut or destroy an existing file:
// write_atomic writes a temporary file beside the target (checking every
// write, fsync and close), renames it over the target and syncs the folder;
// on failure the temporary file goes and the old file stays. Reasons are the
// system's (strerror), such as "No space left on device".
//
// A file is read only when it is a regular file of a sane size: at most
// kMaxReadSize bytes read whole (the help file), kMaxPiecesSize read in
// pieces (the case file, which a large case may make long); a FIFO, a device
// or a link to one is refused at once, without waiting for a writer. Files
// are read and written in pieces of kPieceSize bytes. The temporary file of a write is named
// "." + the target's name + ".tmp" + the process id + "-" + a number, the
// target's name cut so that the whole fits the folder's name limit; a run
// killed before it could remove its temporary file leaves it, and
// remove_stale_temporaries takes away those whose process is gone.
//
// A large regular file being replaced is held open across the rename (read
// only, never through a link), so that the system frees its blocks only
// when that descriptor is closed, on the closer's thread rather than in the
// rename; finish_closing(), or the destructor, waits for it. The writing
// back of a large file (written in pieces or whole) is started step by step
// as it is written, on a thread of its own, which is done with the file
// before it is synced, so that the sync has little left to wait for. The
// new file's data is on the disk before the rename and the folder synced
// after it, as for any other file.
//
// A content written in pieces that grows past kPreallocateFrom bytes has
// its blocks reserved ahead of the writing (without changing the file's
// size), in steps as large as what is written so far, and is cut back to its
// written size before it is synced, which gives back the blocks reserved
// past its end. A reservation the system refuses (no room, or a file system
// that cannot) ends the reserving for that file and gives back at once what
// was reserved past the written end, and the writing goes on without it: a
// nearly full disk never fails a file that would fit. A cut that fails is
// a failure of that file's write.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_jobs.h"
#include "platform/runtime.h"
#include "platform/signals.h"

namespace kovi {

class PosixFiles : public Files {
 public:
  static constexpr std::size_t kMaxReadSize = 16u << 20;
  static constexpr unsigned long long kMaxPiecesSize = 4ULL << 30;
  static constexpr std::size_t kPieceSize = std::size_t{256} * 1024;
  // A file replaced of at least this many bytes is freed on the closer's
  // thread; a smaller one costs less to free than to hold open.
  static constexpr long long kFreedAsideSize = 1 << 20;
  // A content written in pieces has its blocks reserved ahead of the writing
  // once it has reached this many bytes; a smaller one costs no more calls.
  static constexpr off_t kPreallocateFrom = off_t{4} << 20;

  // The system calls that put bytes on the disk; tests replace them to make a
  // write fail as a full disk would.
  struct SystemCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    // Reserves the blocks of [offset, offset + length) without changing the
    // file's size.
    std::function<int(int fd, off_t offset, off_t length)> preallocate;
    // Sets the file's size, which gives back the blocks reserved past it.
    std::function<int(int fd, off_t size)> truncate;
  };
  static SystemCalls real_calls();

  // Names are taken relative to folder. Installed data files are looked for
  // in data_dir, then in share/kovi beside the folder of the executable
  // (<exe dir>/../share/kovi).
  PosixFiles(std::string folder, std::string data_dir, SystemCalls calls = real_calls());
  // The current folder, and the data folder the program was built for.
  PosixFiles();
  ~PosixFiles() override { finish_closing(); }
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  std::optional<std::string> read(const std::string& name, std::string* error) override;
  bool read_pieces(const std::string& name, const PieceSink& take, std::string* error) override;
  // pread at the offsets asked for; the file changed while it was read when
  // its size, modification or change time differ at the end.
  bool read_placed(const std::string& name, const PlacedSink& take, std::string* error) override;
  bool write_atomic(const std::string& name, std::string_view content, std::string* error) override;
  bool write_atomic_pieces(const std::string& name, const PieceSource& content,
                           std::string* error) override;
  std::optional<std::string> write_new(const std::string& base, const std::string& extension,
                                       std::string_view content, std::string* error) override;
  std::optional<std::string> read_installed(const std::string& name) override;
  bool remove(const std::string& name, std::string* error) override;
  bool name_fits(const std::string& name) override;
  std::string free_name(const std::string& base, const std::string& extension) override;
  std::optional<std::string> temporary_folder() override;
  std::vector<std::string> names_starting(const std::string& prefix) override;
  std::optional<FileTime> modified(const std::string& name) override;
  // A second link under the new name, then the old one removed: the file
  // itself is not copied. In a folder without hard links, copied.
  std::optional<std::string> rename_new(const std::string& name, const std::string& base,
                                        const std::string& extension, std::string* error) override;

  // A stop from outside that comes while a file is read ends the read with
  // RunAborted{hangup}, as a key read does. The watch must outlive the files.
  void watch_stops(SignalWatch* watch) { watch_ = watch; }
  // Removes the temporary files of this naming, owned by this user, whose
  // process is no longer there; gives how many went.
  int remove_stale_temporaries();
  // Waits until the files replaced are closed (their blocks freed).
  void finish_closing() {
    if (closer_) closer_->finish();
    if (writeback_) writeback_->finish();
  }

 private:
  std::string path_of(const std::string& name) const;
  // Opens path for reading when it is a regular file of at most limit
  // bytes; -1 with the reason otherwise.
  int open_regular(const std::string& path, unsigned long long limit, std::string* error) const;
  // The whole of a file opened by open_regular; the stop check before each
  // piece.
  std::optional<std::string> read_opened(int fd, std::string* error);
  std::optional<std::string> read_file(const std::string& path, std::string* error);
  // Throws RunAborted{hangup} when a stop from outside came.
  void check_stop();
  // The largest name the folder takes.
  std::size_t name_max(const std::string& folder) const;
  // Writes all of content to fd; false with errno's reason (fd stays open).
  bool write_all(int fd, std::string_view content, std::string* error);
  // Syncs and closes fd (closed in any case); false with errno's reason.
  bool sync_and_close(int fd, std::string* error);
  // Writes all of content to fd, syncs and closes it (fd is closed in any
  // case); false with errno's reason.
  bool write_all_and_close(int fd, std::string_view content, std::string* error);
  // Writes the content made by `write` to the temporary file fd at temp,
  // syncs and closes it; when that fails (or the content throws) the
  // temporary file goes.
  bool fill_temporary(int fd, const std::string& temp,
                      const std::function<bool(int fd, std::string* error)>& write,
                      std::string* error);
  // Writes the content made by `write` (given the open temporary file; false
  // with the reason when it fails) to a temporary file beside the target and
  // renames it over the target.
  bool replace_file(const std::string& name,
                    const std::function<bool(int fd, std::string* error)>& write,
                    std::string* error);

  // The file at path opened for reading, to be closed once it has been
  // replaced, when it is a regular file of at least kFreedAsideSize bytes;
  // -1 otherwise (none there, a link, another kind of file, a smaller one,
  // or one that cannot be opened).
  static int hold_replaced(const std::string& path);
  // Hands the descriptor of a replaced file to the closer's thread.
  void close_aside(int fd);
  // Starts writing back what has been written to fd between from and to,
  // on the writeback thread.
  void start_writeback_aside(int fd, off_t from, off_t to);
  // Returns once the writeback thread is done with every file: fd may be
  // synced and closed.
  void writeback_done() {
    if (writeback_) writeback_->wait();
  }

  std::string folder_;
  std::string data_dir_;
  SystemCalls calls_;
  unsigned temp_counter_ = 0;
  SignalWatch* watch_ = nullptr;
  // Made with the first file freed aside, and with the first writeback
  // started.
  std::unique_ptr<BackgroundJobs> closer_;
  std::unique_ptr<BackgroundJobs> writeback_;
};

}  // namespace kovi
