/*
 * Keeps files in maps and feeds scripted keys to a run time whose screen is a model. Pushed bytes
 * go through the decoder into a queue of codes, which read_char empties from the front. Both
 * write_atomic and write_new check the name's length and the failing names before they store and
 * stamp anything, so a refused write leaves the old content and time as they were.
 */
#include "platform/memory_runtime.h"

#include <vector>

namespace kovi {

namespace {

// The reason a full disk gives.
constexpr const char* kNoSpace = "No space left on device";

}  // namespace

std::optional<std::string> MemoryFiles::read(const std::string& name, std::string* error) {
  const auto it = files_.find(name);
  if (it == files_.end()) {
    if (error) *error = "No such file or directory";
    return std::nullopt;
  }
  return it->second;
}

bool MemoryFiles::write_atomic(const std::string& name, std::string_view content,
                               std::string* error) {
  if (!name_fits(name)) {
    if (error) *error = "File name too long";
    return false;
  }
  if (failing_.count(name) != 0) {
    if (error) *error = kNoSpace;
    return false;
  }
  files_[name] = std::string(content);
  stamp(name);
  return true;
}

bool MemoryFiles::write_atomic_pieces(const std::string& name, const PieceSource& content,
                                      std::string* error) {
  // The reference stays valid while the content is made, since a std::map does not move its
  // elements on insertion. The count restarts with each write and includes a piece the sink then
  // refuses.
  int& pieces = pieces_[name];
  pieces = 0;
  const PieceSource counted = [&](const PieceSink& put) {
    return content([&](std::string_view piece) {
      ++pieces;
      return put(piece);
    });
  };
  // The qualified call runs the base's version; an unqualified one would come back to this
  // override without end.
  return Files::write_atomic_pieces(name, counted, error);
}

std::string MemoryFiles::free_name(const std::string& base, const std::string& extension) {
  std::string name = base + extension;
  // With a.txt and a1.txt present, base "a" and extension ".txt" give a2.txt.
  for (int number = 1; exists(name); ++number) {
    name = base;
    name += std::to_string(number);
    name += extension;
  }
  return name;
}

bool MemoryFiles::read_pieces(const std::string& name, const PieceSink& take, std::string* error) {
  const auto it = files_.find(name);
  if (it == files_.end()) {
    if (error) *error = "No such file or directory";
    return false;
  }
  const std::string_view content = it->second;
  // A file of 10000 bytes comes as 4096, 4096 and 1808; an empty one gives no piece. A sink that
  // returns false ends the reading, which still counts as a success.
  for (std::size_t at = 0; at < content.size(); at += kPieceSize) {
    if (!take(content.substr(at, kPieceSize))) break;
  }
  return true;
}

std::optional<std::string> MemoryFiles::write_new(const std::string& base,
                                                  const std::string& extension,
                                                  std::string_view content, std::string* error) {
  const std::string name = free_name(base, extension);
  if (!name_fits(name)) {
    if (error) *error = "File name too long";
    return std::nullopt;
  }
  if (failing_.count(name) != 0) {
    if (error) *error = kNoSpace;
    return std::nullopt;
  }
  files_[name] = std::string(content);
  stamp(name);
  return name;
}

bool MemoryFiles::remove(const std::string& name, std::string* error) {
  if (files_.erase(name) == 0) {
    if (error) *error = "No such file or directory";
    return false;
  }
  times_.erase(name);
  return true;
}

std::vector<std::string> MemoryFiles::names_starting(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& [name, content] : files_) {
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

std::optional<FileTime> MemoryFiles::modified(const std::string& name) {
  if (!exists(name)) return std::nullopt;
  const auto it = times_.find(name);
  return it == times_.end() ? FileTime{} : it->second;
}

std::optional<std::string> MemoryFiles::read_installed(const std::string& name) {
  const auto it = installed_.find(name);
  if (it == installed_.end()) return std::nullopt;
  return it->second;
}

std::string MemoryFiles::get(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

// The base keeps a reference to files_, which it does not use while it is
// being built.
MemoryRuntime::MemoryRuntime() : ModelRuntime(files_) {}

void MemoryRuntime::push_keys(std::string_view bytes) {
  std::vector<int> codes;
  decoder_.feed(bytes, codes);
  codes_.insert(codes_.end(), codes.begin(), codes.end());
  // Copied so that keys_left() also counts a key whose bytes are still incomplete.
  pending_ = decoder_.held();
}

int MemoryRuntime::read_char() {
  // Held bytes are settled only once the queue is empty, so a later push_keys can still complete
  // them: ESC pushed alone and then "[A" make one key.
  if (codes_.empty() && decoder_.holding()) {
    // The scripted keys are all there is: what is held is decoded as at the
    // end of batch input.
    std::vector<int> codes;
    decoder_.no_more_bytes(codes);
    codes_.insert(codes_.end(), codes.begin(), codes.end());
    pending_.clear();
  }
  if (codes_.empty()) throw RunAborted{RunAborted::Reason::input_ended, std::nullopt};
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

bool MemoryRuntime::key_waiting() {
  return keys_left();
}

void MemoryRuntime::write_screen(std::string_view text) {
  // The transcript keeps text that later writes cover on the screen.
  transcript_.append(text);
  ModelRuntime::write_screen(text);
}

}  // namespace kovi
