#include "consult/case_file.h"

#include <optional>

#include "facts/case_record.h"
#include "facts/record_text.h"

namespace kovi {

bool load_case_file(Files& files, FactBase& facts, std::string* error) {
  const std::string name = kCaseFileName;
  // Read as the file's pieces come, into a base of their own that joins the
  // fact base once every line has been read: all or nothing.
  FactBaseReader reader;
  std::string reason;
  if (!files.read_pieces(name, [&](std::string_view piece) { return reader.add(piece); },
                         &reason)) {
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
