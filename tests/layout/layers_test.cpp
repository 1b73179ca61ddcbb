// The layers of src/ point one way: each folder includes only the folders
// below it. Every #include "..." under src/ is read and checked against the
// table of what may include what; a failure names the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kovi {
namespace {

namespace fs = std::filesystem;

// What each layer may include besides itself: the layers below it.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"base", {}},
    {"facts", {"base"}},
    {"platform", {"base"}},
    {"ui", {"platform", "base"}},
    {"law", {"facts", "base"}},
    {"consult", {"law", "ui", "platform", "facts", "base"}},
    {"document", {"law", "facts", "base"}},
    {"app", {"consult", "document", "law", "ui", "platform", "facts", "base"}},
};

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string target;  // as written between the quotes
};

std::vector<Include> includes_under(const fs::path& src) {
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      const std::size_t hash = text.find_first_not_of(" \t");
      if (hash == std::string::npos || text.compare(hash, 8, "#include") != 0) continue;
      const std::size_t open = text.find('"', hash);
      if (open == std::string::npos) continue;  // <...>: the standard library or POSIX
      const std::size_t close = text.find('"', open + 1);
      if (close == std::string::npos) continue;
      out.push_back({fs::relative(entry.path(), src).generic_string(), number,
                     text.substr(open + 1, close - open - 1)});
    }
  }
  return out;
}

std::string layer_of(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Why an include breaks the layering; empty when it does not.
std::string violation(const Include& include) {
  const std::string from = layer_of(include.file);
  const std::string to = layer_of(include.target);
  const auto allowed = kMayInclude.find(from);
  if (allowed == kMayInclude.end()) return "the file is in no layer (" + from + ")";
  if (kMayInclude.count(to) == 0) return "\"" + include.target + "\" is in no layer";
  if (to == from || allowed->second.count(to) != 0) return "";
  return from + "/ may not include " + to + "/";
}

TEST(Layers, EveryIncludePointsDownTheTable) {
  const std::vector<Include> includes = includes_under(fs::path(KOVI_SOURCE_DIR) / "src");
  ASSERT_GT(includes.size(), 100u) << "the sources were not found";
  for (const Include& include : includes) {
    const std::string why = violation(include);
    EXPECT_EQ(why, "") << "src/" << include.file << ":" << include.line << ": #include \""
                       << include.target << "\"";
  }
}

TEST(Layers, TheCheckCatchesAnIncludeThatPointsUp) {
  EXPECT_EQ(violation({"platform/runtime.h", 9, "facts/fact_base.h"}),
            "platform/ may not include facts/");
  EXPECT_EQ(violation({"law/rules.cpp", 3, "consult/establish.h"}), "law/ may not include consult/");
  // A folder within a layer belongs to it.
  EXPECT_EQ(violation({"law/part727/rules.cpp", 3, "consult/establish.h"}),
            "law/ may not include consult/");
  EXPECT_EQ(violation({"law/part727/rules.cpp", 3, "law/inquiry.h"}), "");
  EXPECT_EQ(violation({"document/compose.cpp", 5, "consult/context.h"}),
            "document/ may not include consult/");
  EXPECT_EQ(violation({"engine/driver.cpp", 1, "base/trim.h"}), "the file is in no layer (engine)");
  EXPECT_EQ(violation({"app/main.cpp", 2, "screen/terminal.h"}), "\"screen/terminal.h\" is in no layer");
  EXPECT_EQ(violation({"consult/years.cpp", 4, "ui/line_input.h"}), "");
  EXPECT_EQ(violation({"ui/editor.cpp", 4, "ui/editor_buffer.h"}), "");
}

}  // namespace
}  // namespace kovi
