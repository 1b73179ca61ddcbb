// The run-time services the program needs of its text-mode run time: numbered
// windows on a 25 by 80 screen, field output, the cursor, keys, files and the
// clock. Three implementations stand behind this interface: the interactive
// terminal, batch mode and an in-memory one for tests. It knows nothing of
// the application: what goes into which file is decided by the layers above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "platform/keys.h"

namespace kovi {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

struct Cursor {
  int row = 0;
  int col = 0;
};

struct Size {
  int rows = 0;
  int cols = 0;
};

// Thrown out of read_char when the run cannot go on waiting for a key: the
// batch input ended, or the terminal hung up or the program was told to stop
// (SIGHUP, SIGTERM, SIGINT; also while a file is read or the output waits).
// The layers above throw it too: the judge asked to stop (stop_key), or
// memory ran out (out_of_memory). This is not an ordinary failure: the
// program unwinds to its entry, which saves what it holds and ends. The editor puts the text it
// was editing into edited_text as the exception passes through it; the
// paragraph capture takes it from there into the fact base (and clears it),
// so what is left at the entry is the text of the decision editor.
struct RunAborted {
  enum class Reason { input_ended, hangup, stop_key, out_of_memory };
  Reason reason;
  std::optional<std::string> edited_text;
};

// Takes the pieces of a file's content in order; false when it wants no
// more (reading stops, or writing fails).
using PieceSink = std::function<bool(std::string_view piece)>;
// Makes a file's content, handing it to the sink piece by piece; false when
// it stopped before the end (the sink refused a piece).
using PieceSource = std::function<bool(const PieceSink& put)>;

// A file opened to be read at any place, by several threads at once.
struct PlacedFile {
  std::uint64_t size = 0;  // its bytes when it was opened
  // Reads `count` bytes at `offset` (all within size) into `to`; false with
  // the reason when they cannot be read.
  std::function<bool(std::uint64_t offset, char* to, std::size_t count, std::string* reason)> read;
  // Called now and then on the thread that opened the file while it is read:
  // ends the reading (it throws RunAborted) when a stop came from outside.
  std::function<void()> poll;
};
// Reads a PlacedFile; false with the reason when it could not be read.
using PlacedSink = std::function<bool(const PlacedFile& file, std::string* reason)>;

// When a file was last changed: seconds and nanoseconds since the epoch.
struct FileTime {
  long long seconds = 0;
  long nanoseconds = 0;
  auto operator<=>(const FileTime&) const = default;
};

// Files of the current folder.
class Files {
 public:
  virtual ~Files() = default;
  // The whole file; nullopt with the system's reason when it cannot be read.
  virtual std::optional<std::string> read(const std::string& name, std::string* error) = 0;
  // Writes a temporary file in the same folder and renames it over the
  // target, so that a failure never leaves a cut file nor destroys the old
  // one. False with the system's reason on failure.
  virtual bool write_atomic(const std::string& name, std::string_view content,
                            std::string* error) = 0;
  // Creates base + extension without ever replacing an existing file: when
  // that name is taken, base + "1" + extension, base + "2" + extension, ...
  // Gives the name used.
  virtual std::optional<std::string> write_new(const std::string& base,
                                               const std::string& extension,
                                               std::string_view content, std::string* error) = 0;
  // The file in pieces, in order, to `take`; reading stops early when
  // `take` refuses a piece (that is no failure). False with the system's
  // reason when the file cannot be opened or read. (By default: read whole.)
  virtual bool read_pieces(const std::string& name, const PieceSink& take, std::string* error) {
    std::optional<std::string> content = read(name, error);
    if (!content) return false;
    take(*content);
    return true;
  }
  // The file, to be read at any place, to `take`. False with the system's
  // reason when it cannot be opened, with take's reason when take fails,
  // and when the file changed while it was read (its size or times are not
  // those it had when it was opened). (By default: read whole, then read
  // from memory.)
  virtual bool read_placed(const std::string& name, const PlacedSink& take, std::string* error) {
    std::optional<std::string> content = read(name, error);
    if (!content) return false;
    const std::string& text = *content;
    PlacedFile file;
    file.size = text.size();
    file.read = [&text](std::uint64_t offset, char* to, std::size_t count, std::string*) {
      text.copy(to, count, static_cast<std::size_t>(offset));
      return true;
    };
    return take(file, error);
  }
  // As write_atomic, with the content made piece by piece as it is written,
  // so that it is never held whole. (By default: collected, then written.)
  virtual bool write_atomic_pieces(const std::string& name, const PieceSource& content,
                                   std::string* error) {
    std::string whole;
    const bool made = content([&](std::string_view piece) {
      whole.append(piece);
      return true;
    });
    if (!made) {
      if (error) *error = "the content could not be made";
      return false;
    }
    return write_atomic(name, whole, error);
  }
  // A data file installed with the program (the help file); nullopt if none.
  virtual std::optional<std::string> read_installed(const std::string& name) = 0;
  // Removes a file; false with the system's reason when it cannot.
  virtual bool remove(const std::string& name, std::string* error) = 0;
  // False when the folder refuses a name of that length.
  virtual bool name_fits(const std::string& name) { return name.size() <= kMaxNameLength; }
  // The name write_new would give now: base + extension, or the first
  // numbered one that is free.
  virtual std::string free_name(const std::string& base, const std::string& extension) = 0;
  // The system's folder for temporary files (a last place to save to), as a
  // prefix for names; nullopt when there is none.
  virtual std::optional<std::string> temporary_folder() { return std::nullopt; }
  // The names of the folder's files that begin with prefix, in no order
  // (by default none).
  virtual std::vector<std::string> names_starting(const std::string& prefix) {
    static_cast<void>(prefix);
    return {};
  }
  // When the regular file of that name was last changed; nullopt when there
  // is none (by default: never known).
  virtual std::optional<FileTime> modified(const std::string& name) {
    static_cast<void>(name);
    return std::nullopt;
  }
  // Gives the file the name base + extension, numbered as write_new numbers
  // it, never over a file (by default: written anew under that name, then
  // removed under its own). The name given, or nullopt with the reason (the
  // file then stays as it was, under its own name).
  virtual std::optional<std::string> rename_new(const std::string& name, const std::string& base,
                                                const std::string& extension, std::string* error) {
    const std::optional<std::string> content = read(name, error);
    if (!content) return std::nullopt;
    std::optional<std::string> renamed = write_new(base, extension, *content, error);
    if (renamed && !remove(name, error)) {
      std::string ignored;
      remove(*renamed, &ignored);
      return std::nullopt;
    }
    return renamed;
  }

  // The usual limit of a name in a folder.
  static constexpr std::size_t kMaxNameLength = 255;
};

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Windows. Positions count from row 0, column 0 inside the current
  // window's frame. The size includes the frame; frame attribute 0 means no
  // frame, any other a one-cell frame with the title centred in the top line.
  virtual void open_window(int number, int screen_attr, int frame_attr, std::string_view title,
                           int row, int col, int height, int width) = 0;
  // Blanks the current window (the whole screen if none); cursor top left.
  virtual void clear_window() = 0;
  // The current window goes, the screen under it returns, the previous one
  // is current.
  virtual void remove_window() = 0;
  // Number of the current window, 0 when none is open.
  virtual int current_window() const = 0;
  // Inner size of the current window (the screen when none is open).
  virtual Size window_size() const = 0;
  // Text shown in a field of that length (padded with blanks, cut at the
  // length); the cursor does not move.
  virtual void write_field(int row, int col, int length, std::string_view text) = 0;
  virtual void set_field_attr(int row, int col, int length, int attr) = 0;
  virtual void set_cursor(int row, int col) = 0;
  virtual Cursor get_cursor() const = 0;

  // Writes at the cursor of the current window (with wrapping at the right
  // edge and scrolling at the bottom, "\n" a new line).
  void write(std::string_view text) { write_screen(text); }
  void write_int(long long number);

  // One key: a character code, or 0 followed by a scan code for an extended
  // key. Characters beyond ASCII come as their Unicode code point. Throws
  // RunAborted when no key can come any more.
  virtual int read_char() = 0;
  // True when a key is waiting; reads nothing.
  virtual bool key_waiting() = 0;
  // One echoed line, read up to Enter (Backspace takes back a character);
  // the Enter is echoed as "\n".
  std::string read_line();

  // Keys that work wherever the program waits for a key, whatever reads it
  // (a stop key, windows that explain what is asked): every interceptor added
  // sees each key read with read_key before its reader does, the one added
  // last first, and may take it; the reader then waits for the next key.
  // While an interceptor handles a key, the keys it reads are its own.
  void add_key_interceptor(KeyInterceptor* interceptor);
  void remove_key_interceptor(KeyInterceptor* interceptor);
  // True when an interceptor took the key.
  bool intercept(const Key& key);
  // The keys the interceptors take, the one added last first; none while an
  // interceptor handles a key, since the keys read then are its own.
  std::vector<KeyHelp> interceptor_key_help() const;

  // The bottom line of the screen (row 24), which lies under every window:
  // the keys that work at the moment, in the attribute given. The text is
  // shown as it is, cut at the screen's width; "" leaves the line blank.
  void show_key_line(std::string_view text, int attr);
  const std::string& key_line() const { return key_line_; }
  int key_line_attr() const { return key_line_attr_; }

  virtual Files& files() = 0;
  // Year, month and day of the system clock.
  virtual Date today() = 0;

 protected:
  // Writes text at the cursor of the current window.
  virtual void write_screen(std::string_view text) = 0;
  // Puts the bottom line on the screen; a run time without a screen keeps
  // only the text.
  virtual void draw_key_line(std::string_view /*text*/, int /*attr*/) {}

 private:
  std::vector<KeyInterceptor*> interceptors_;
  bool intercepting_ = false;
  std::string key_line_;
  int key_line_attr_ = 7;
};

}  // namespace kovi
