// `kovi --export FILE`: the decision file FILE, such as one the judge edited
// in another editor, as a .docx beside it (FILE with ".docx" in place of its
// extension), written safely like the other files: a temporary file in the
// same folder, synced, then renamed over the old one. A FILE that is itself
// a .docx is refused, so that nothing is written over what it reads. Names in
// the messages show control characters and bytes that are not UTF-8 as "\x"
// escapes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/docx.h"
#include "facts/fact_base.h"
#include "platform/runtime.h"

namespace kovi {

struct ExportEnd {
  int status = 0;   // 0 written; 2 FILE unreadable, or the .docx not written
  std::string out;  // for standard output: where the .docx went
  std::string err;  // for standard error: the file and the system's reason
};

ExportEnd export_decision(Files& files, const std::string& decision_file);

// How writing a decision's .docx ended.
enum class DocxWritten { written, too_large, out_of_memory, not_written };

// Writes the .docx of a decision text (with the exhibit list after it when
// there is one) to `name`, made and written piece by piece through the
// atomic writer, so that neither the package nor its document is ever held
// whole; a .docx begun and not finished is never left behind. `error` has
// the system's reason when it was not written.
DocxWritten write_docx(Files& files, const std::string& name, std::string_view text,
                       const DocxTable* exhibits, std::string* error);

// The exhibit list of the .docx: the exhibits the weighings of the
// consultation read, as the reasons list them (exhibit, kind, reading or
// values, reader, counted); nullopt when no weighing was made. The export
// adds it when the fact file of FILE's stem lies beside FILE (FILE without
// its extension and a final "D", then "F.KVI": 86-123D.KVI gives
// 86-123F.KVI).
std::optional<DocxTable> exhibit_list(const FactBase& facts);
std::string fact_file_beside(const std::string& decision_file);

}  // namespace kovi
