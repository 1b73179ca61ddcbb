// The files of the bundled example cases (examples/<name>/), for tests that
// run the program on them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace kovi {

// The file's content; empty when it cannot be read.
inline std::string example_file(const std::string& example, const std::string& name) {
  std::ifstream in(std::string(KOVI_SOURCE_DIR) + "/examples/" + example + "/" + name,
                   std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace kovi
