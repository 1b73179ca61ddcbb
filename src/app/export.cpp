#include "app/export.h"

#include <optional>
#include <string_view>

#include "app/program.h"
#include "base/utf8.h"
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

// A file name as messages show it: a control character (C0, DEL, C1), a
// control that reorders text, or a byte that is not UTF-8 is written as
// "\x" and the hexadecimal of its bytes, so that a name never drives the
// terminal it is shown on.
std::string shown(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t n = utf8::char_length(name, i);
    const std::string_view bytes = name.substr(i, n);
    const char32_t c = utf8::decode(bytes).front();
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) ||
                         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
                         c >= utf8::kInvalidBase;
    if (!control) {
      out += bytes;
    } else {
      for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
      }
    }
    i += n;
  }
  return out;
}

}  // namespace

ExportEnd export_decision(Files& files, const std::string& decision_file) {
  const std::string target = docx_file_name(decision_file);
  if (is_docx_name(decision_file)) {
    return {
        kStatusBadInput, "",
        "kovi: " + shown(decision_file) + " is itself a .docx; name the decision file to export\n"};
  }
  std::string error;
  const std::optional<std::string> text = files.read(decision_file, &error);
  if (!text) {
    return {kStatusBadInput, "",
            "kovi: " + shown(decision_file) + " cannot be read: " + error + "\n"};
  }
  const std::optional<std::string> docx = decision_docx(*text);
  if (!docx) {
    return {kStatusBadInput, "", "kovi: " + shown(decision_file) + " is too large for a .docx\n"};
  }
  if (!files.write_atomic(target, *docx, &error)) {
    return {kStatusBadInput, "", "kovi: " + shown(target) + " cannot be written: " + error + "\n"};
  }
  return {0, "kovi: " + shown(decision_file) + " exported to " + shown(target) + "\n", ""};
}

}  // namespace kovi
