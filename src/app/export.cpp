#include "app/export.h"

#include <new>
#include <optional>
#include <string_view>

#include "app/program.h"
#include "base/utf8.h"
#include "consult/exhibit_table.h"
#include "document/docx.h"
#include "facts/record_text.h"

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

std::string counted(const ExhibitRow& row) {
  if (!row.selected) return "no";
  return row.positive ? "yes, positive" : "yes, not positive";
}

// The fact file beside the decision file, when it lies there and reads.
std::optional<FactBase> facts_beside(Files& files, const std::string& decision_file) {
  const std::string name = fact_file_beside(decision_file);
  if (name.empty()) return std::nullopt;
  std::string ignored;
  const std::optional<std::string> text = files.read(name, &ignored);
  if (!text) return std::nullopt;
  ParseError error;
  return read_fact_base(*text, &error);
}

}  // namespace

std::string fact_file_beside(const std::string& decision_file) {
  const std::size_t slash = decision_file.rfind('/');
  const std::size_t component = slash == std::string::npos ? 0 : slash + 1;
  std::string name = decision_file;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > component) name.resize(dot);
  // A stem of one character at least, then "D".
  if (name.size() < component + 2 || name.back() != 'D') return "";
  name.back() = 'F';
  return name + ".KVI";
}

std::optional<DocxTable> exhibit_list(const FactBase& facts) {
  const std::vector<WeighingReport> weighings = weighings_made(facts);
  if (weighings.empty()) return std::nullopt;
  DocxTable list;
  list.title = "EXHIBIT LIST";
  list.columns = {{"Exhibit", 4}, {"Kind", 6}, {"Reading or values", 6},
                  {"Reader, or ratings and validity", 8}, {"Counted", 7}};
  for (const WeighingReport& weighing : weighings) {
    const ExhibitTable table = exhibit_table(weighing);
    for (const ExhibitRow& row : table.rows) {
      list.rows.push_back(
          {row.exhibit, std::string(row.kind), row.values, row.reader, counted(row)});
    }
    if (table.unlisted > 0) {
      list.notes.push_back("... and " + std::to_string(table.unlisted) + " more " +
                           std::string(evidence_name(weighing.evidence)) + ", not listed (" +
                           std::to_string(weighing.selected_total) + " counted in all, " +
                           std::to_string(weighing.positive_total) + " of them positive).");
    }
  }
  if (list.rows.empty()) list.notes.insert(list.notes.begin(), "No exhibit was weighed.");
  return list;
}

ExportEnd export_decision(Files& files, const std::string& decision_file) {
  const std::string target = docx_file_name(decision_file);
  if (is_docx_name(decision_file)) {
    return {
        kStatusBadInput, "",
        "kovi: " + shown(decision_file) + " is itself a .docx; name the decision file to export\n"};
  }
  // Memory that runs out anywhere (the decision is held once, its .docx is
  // made and written piece by piece) ends the export with its message.
  try {
    std::string error;
    std::optional<std::string> text = files.read(decision_file, &error);
    if (!text) {
      return {kStatusBadInput, "",
              "kovi: " + shown(decision_file) + " cannot be read: " + error + "\n"};
    }
    text->shrink_to_fit();  // what the reading grew beyond the file is given back
    const std::optional<FactBase> facts = facts_beside(files, decision_file);
    const std::optional<DocxTable> exhibits = facts ? exhibit_list(*facts) : std::nullopt;
    switch (write_docx(files, target, *text, exhibits ? &*exhibits : nullptr, &error)) {
      case DocxWritten::written:
        break;
      case DocxWritten::out_of_memory:
        return {kStatusBadInput, "", "kovi: out of memory\n"};
      case DocxWritten::too_large:
        return {kStatusBadInput, "",
                "kovi: " + shown(decision_file) + " is too large for a .docx\n"};
      case DocxWritten::not_written:
        return {kStatusBadInput, "",
                "kovi: " + shown(target) + " cannot be written: " + error + "\n"};
    }
  } catch (const std::bad_alloc&) {
    return {kStatusBadInput, "", "kovi: out of memory\n"};
  }
  return {0, "kovi: " + shown(decision_file) + " exported to " + shown(target) + "\n", ""};
}

DocxWritten write_docx(Files& files, const std::string& name, std::string_view text,
                       const DocxTable* exhibits, std::string* error) {
  ZipEnd end = ZipEnd::written;
  bool out_of_memory = false;
  // Memory that runs out while the .docx is made stops the pieces, so that
  // the writer removes its temporary file.
  const PieceSource docx = [&](const PieceSink& put) {
    try {
      end = decision_docx_pieces(text, exhibits, put);
    } catch (const std::bad_alloc&) {
      out_of_memory = true;
      return false;
    }
    return end == ZipEnd::written;
  };
  const bool written = files.write_atomic_pieces(name, docx, error);
  if (out_of_memory) return DocxWritten::out_of_memory;
  if (end == ZipEnd::too_large) return DocxWritten::too_large;
  return written ? DocxWritten::written : DocxWritten::not_written;
}

}  // namespace kovi
