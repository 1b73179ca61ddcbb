#include "app/export.h"

#include <optional>
#include <string_view>

#include "app/program.h"
#include "document/docx.h"

namespace kovi {

namespace {

// Its .docx would be the file itself: FILE ends in ".docx" (in any case, as
// some file systems do not tell the cases apart).
bool is_docx_name(std::string_view name) {
  constexpr std::string_view kDocx = ".docx";
  if (name.size() < kDocx.size()) return false;
  const std::string_view tail = name.substr(name.size() - kDocx.size());
  for (std::size_t i = 0; i < kDocx.size(); ++i) {
    const char c = tail[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kDocx[i]) return false;
  }
  return true;
}

}  // namespace

ExportEnd export_decision(Files& files, const std::string& decision_file) {
  const std::string target = docx_file_name(decision_file);
  if (is_docx_name(decision_file)) {
    return {kStatusBadInput, "",
            "kovi: " + decision_file + " is itself a .docx; name the decision file to export\n"};
  }
  std::string error;
  const std::optional<std::string> text = files.read(decision_file, &error);
  if (!text)
    return {kStatusBadInput, "", "kovi: " + decision_file + " cannot be read: " + error + "\n"};
  const std::optional<std::string> docx = decision_docx(*text);
  if (!docx) {
    return {kStatusBadInput, "", "kovi: " + decision_file + " is too large for a .docx\n"};
  }
  if (!files.write_atomic(target, *docx, &error)) {
    return {kStatusBadInput, "", "kovi: " + target + " cannot be written: " + error + "\n"};
  }
  return {0, "kovi: " + decision_file + " exported to " + target + "\n", ""};
}

}  // namespace kovi
