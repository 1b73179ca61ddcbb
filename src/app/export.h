// `kovi --export FILE`: the decision file FILE, such as one the judge edited
// in another editor, as a .docx beside it (FILE with ".docx" in place of its
// extension), written safely like the other files: a temporary file in the
// same folder, synced, then renamed over the old one. A FILE that is itself
// a .docx is refused, so that nothing is written over what it reads. Names in
// the messages show control characters and bytes that are not UTF-8 as "\x"
// escapes.
#pragma once

#include <string>

#include "platform/runtime.h"

namespace kovi {

struct ExportEnd {
  int status = 0;   // 0 written; 2 FILE unreadable, or the .docx not written
  std::string out;  // for standard output: where the .docx went
  std::string err;  // for standard error: the file and the system's reason
};

ExportEnd export_decision(Files& files, const std::string& decision_file);

}  // namespace kovi
