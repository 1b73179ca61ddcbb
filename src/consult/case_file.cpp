#include "consult/case_file.h"

#include <optional>
#include <vector>

#include "facts/case_record.h"
#include "facts/record_text.h"

namespace kovi {

bool load_case_file(Files& files, FactBase& facts, std::string* error) {
  const std::string name = kCaseFileName;
  std::string reason;
  std::optional<std::string> text = files.read(name, &reason);
  if (!text) {
    if (error) *error = name + ": " + reason;
    return false;
  }
  ParseError parse_error;
  std::optional<std::vector<Record>> records = parse_records(*text, &parse_error);
  if (!records) {
    if (error) *error = describe_parse_error(name, parse_error);
    return false;
  }
  for (Record& record : *records) facts.add_end(std::move(record));
  return true;
}

}  // namespace kovi
