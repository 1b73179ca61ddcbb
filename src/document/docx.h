// The decision as a word-processor document: an Office Open XML package
// (.docx) made from the decision text as decision_layout.h reads it. US
// Letter pages with one-inch margins, Times New Roman at 12 points, the page
// number centred in the footer. The caption is a table of two columns meeting
// at the bar, each row a line of the text, each piece of text at its column;
// lines of dots are set so that they reach the bar. Flowing paragraphs fill
// the width of the page; a tab stop of the text is half an inch; centred
// titles are bold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/zip.h"

namespace kovi {

// A table set after the decision, from a new page (the exhibit list): its
// title, the headings of its columns with their shares of the width, its
// rows of cells and lines of notes under it. Cells show as decision text
// does (visible_text).
struct DocxColumn {
  std::string heading;
  int share = 1;
};
struct DocxTable {
  std::string title;
  std::vector<DocxColumn> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> notes;
};

// The bytes of the .docx, with the appendix after the decision when there
// is one, held whole (the program writes decision_docx_pieces; this is the
// whole document the tests and benchmarks compare); nullopt only when the
// decision is too large for a zip archive (4 GiB).
std::optional<std::string> decision_docx(std::string_view decision_text,
                                         const DocxTable* appendix = nullptr);

// The same .docx handed to `put` piece by piece as it is made, so that
// neither the package nor its document is ever held whole (the decision is
// laid out twice: once to measure the document, once to write it).
ZipEnd decision_docx_pieces(std::string_view decision_text, const DocxTable* appendix,
                            const ZipSink& put);

// The main part of the package, word/document.xml.
std::string decision_document_xml(std::string_view decision_text,
                                  const DocxTable* appendix = nullptr);

// The name of the .docx beside a decision file: its extension (the last "."
// of its last path component and what follows, unless that "." begins the
// component) replaced by ".docx", or ".docx" added: "86-123D.KVI" gives
// "86-123D.docx".
std::string docx_file_name(std::string_view decision_file);

}  // namespace kovi
