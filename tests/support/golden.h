// Golden files: the expected output of a test kept whole in a file under
// tests/ (tests/e2e/golden, tests/document/golden). One switch rewrites them
// all: run the tests with KOVI_UPDATE_GOLDEN=1 in the environment and every
// golden comparison first writes what the code gives now into its file, then
// compares (and so passes). For a change that means to change the output;
// `git diff` then shows exactly what changed, to be read line by line before
// the files are committed.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace kovi::golden {

// True when KOVI_UPDATE_GOLDEN=1 asks for the golden files to be rewritten.
inline bool updating() {
  const char* value = std::getenv("KOVI_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// The golden file's content. When updating, the file is first replaced by
// `stored` (the output as the file keeps it), through a temporary file and
// a rename, so that tests comparing with the same file at once never read a
// cut one.
inline std::string expected(const std::filesystem::path& file, std::string_view stored) {
  if (updating()) {
    const std::filesystem::path temporary =
        file.string() + ".tmp" + std::to_string(static_cast<long>(getpid()));
    {
      std::ofstream out(temporary, std::ios::binary);
      out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    }
    std::filesystem::rename(temporary, file);
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace kovi::golden
