// The in-memory run time: scripted keys, a screen of cells that can be
// inspected, files in a map and a clock that can be set. The tests run the
// program on it; a consultation tried out of sight (where a case taken up
// was stopped) draws on it so that nothing of it shows.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/decoder.h"
#include "platform/model_runtime.h"
#include "platform/runtime.h"
#include "platform/screen_model.h"

namespace kovi {

// Files held in memory. A name can be made to fail on writing (as a full
// disk would), and the folder can hold an installed copy of data files.
class MemoryFiles : public Files {
 public:
  std::optional<std::string> read(const std::string& name, std::string* error) override;
  bool write_atomic(const std::string& name, std::string_view content, std::string* error) override;
  // Pieces of kPieceSize bytes, as a folder on a disk gives them.
  bool read_pieces(const std::string& name, const PieceSink& take, std::string* error) override;
  static constexpr std::size_t kPieceSize = 4096;
  // Written as the in-memory whole, the pieces counted (pieces_written).
  bool write_atomic_pieces(const std::string& name, const PieceSource& content,
                           std::string* error) override;
  std::optional<std::string> write_new(const std::string& base, const std::string& extension,
                                       std::string_view content, std::string* error) override;
  std::optional<std::string> read_installed(const std::string& name) override;
  std::string free_name(const std::string& base, const std::string& extension) override;
  bool remove(const std::string& name, std::string* error) override;
  // "/tmp/": the names under it are kept in the same map.
  std::optional<std::string> temporary_folder() override { return std::string("/tmp/"); }
  std::vector<std::string> names_starting(const std::string& prefix) override;
  // Each write (and put) stamps the file a second after the one before.
  std::optional<FileTime> modified(const std::string& name) override;

  void put(const std::string& name, std::string content) {
    files_[name] = std::move(content);
    stamp(name);
  }
  void set_modified(const std::string& name, FileTime time) { times_[name] = time; }
  void put_installed(const std::string& name, std::string content) {
    installed_[name] = std::move(content);
  }
  bool exists(const std::string& name) const { return files_.count(name) != 0; }
  // The content of a file; "" when there is none (check exists()).
  std::string get(const std::string& name) const;
  void fail_writes_to(const std::string& name) { failing_.insert(name); }
  // The pieces the last write_atomic_pieces of a name was given; 0 when the
  // name was never written so.
  int pieces_written(const std::string& name) const {
    const auto it = pieces_.find(name);
    return it == pieces_.end() ? 0 : it->second;
  }
  const std::map<std::string, std::string>& all() const { return files_; }

 private:
  void stamp(const std::string& name) { times_[name] = FileTime{++clock_, 0}; }

  std::map<std::string, std::string> files_;
  std::map<std::string, FileTime> times_;
  long long clock_ = 1'000'000'000;
  std::map<std::string, std::string> installed_;
  std::set<std::string> failing_;
  std::map<std::string, int> pieces_;
};

// The screen is kept by ModelRuntime, as in batch mode; this adds scripted
// keys, the transcript, files in memory and a clock that can be set.
class MemoryRuntime : public ModelRuntime {
 public:
  MemoryRuntime();

  // Keys, as the bytes a terminal sends (decoded as in batch mode: ESC [ and
  // ESC O always begin a sequence). When the keys run out, read_char throws
  // RunAborted{input_ended}.
  void push_keys(std::string_view bytes);
  bool keys_left() const { return !codes_.empty() || !pending_.empty(); }

  // Inspection.
  std::string row_text(int row) const { return screen_.row_text(row); }
  int attr_at(int row, int col) const { return screen_.attr_at(row, col); }
  // Everything written with write() to the screen, in order (what batch mode
  // puts on standard output).
  const std::string& transcript() const { return transcript_; }
  MemoryFiles& memory_files() { return files_; }
  void set_today(Date date) { today_ = date; }

  // Runtime
  int read_char() override;
  bool key_waiting() override;
  Date today() override { return today_; }

 protected:
  void write_screen(std::string_view text) override;

 private:
  KeyDecoder decoder_{KeyDecoder::Mode::batch};
  std::string pending_;    // bytes not yet decoded
  std::deque<int> codes_;  // decoded PC codes
  std::string transcript_;
  MemoryFiles files_;
  Date today_{2026, 12, 22};
};

}  // namespace kovi
