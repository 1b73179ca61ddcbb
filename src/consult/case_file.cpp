#include "consult/case_file.h"

#include <optional>

#include "facts/case_record.h"
#include "facts/record_text.h"

namespace kovi {

bool load_case_file(Files& files, FactBase& facts, std::string* error) {
  const std::string name = kCaseFileName;
  // Read into a base of their own that joins the fact base once every line
  // has been read: all or nothing. On one core as the file's pieces come; on
  // more, each helper thread reads the parts it reads the lines of.
  FactBaseReader reader;
  std::string reason;
  const bool read =
      reader.threads() == 0
          ? files.read_pieces(name, [&](std::string_view piece) { return reader.add(piece); },
                              &reason)
          : files.read_placed(name,
                              [&](const PlacedFile& file, std::string* why) {
                                return reader.read_at(file.size, file.read, file.poll, why);
                              },
                              &reason);
  if (!read) {
    if (error) *error = name + ": " + reason;
    return false;
  }
  ParseError parse_error;
  std::optional<FactBase> loaded = reader.finish(&parse_error);
  if (!loaded) {
    if (error) *error = describe_parse_error(name, parse_error);
    return false;
  }
  // An empty text, or one of blank lines only, is no case.
  if (loaded->empty()) {
    if (error) *error = name + ": the case file holds no record";
    return false;
  }
  facts.append(std::move(*loaded));
  return true;
}

}  // namespace kovi
