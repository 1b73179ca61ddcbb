// A layout in a line per paragraph or caption row, for comparing whole
// readings at a glance:
//   paragraph: form letter (F flowing, P placed, C centred), the indent, "k"
//   when kept with the next, " ^N" for N empty lines before it, then each
//   piece as " column:text";
//   caption row: "row", " |" where the bar cuts it, each piece as above.
#pragma once

#include <string>
#include <vector>

#include "document/decision_layout.h"

namespace kovi {

inline std::string describe_pieces(const std::vector<Placed>& pieces) {
  std::string out;
  for (const Placed& piece : pieces) out += " " + std::to_string(piece.column) + ":" + piece.text;
  return out;
}

inline std::string describe(const Paragraph& paragraph) {
  static constexpr char kForms[] = {'F', 'P', 'C'};
  std::string out(1, kForms[static_cast<int>(paragraph.form)]);
  out += std::to_string(paragraph.indent);
  if (paragraph.keep_with_next) out += "k";
  if (paragraph.empty_lines_before > 0) out += " ^" + std::to_string(paragraph.empty_lines_before);
  return out + describe_pieces(paragraph.pieces);
}

inline std::string describe(const CaptionRow& row) {
  std::string out = "row" + describe_pieces(row.left);
  if (row.has_bar) out += " |" + describe_pieces(row.right);
  return out;
}

template <typename T>
std::vector<std::string> describe_all(const std::vector<T>& items) {
  std::vector<std::string> out;
  for (const T& item : items) out.push_back(describe(item));
  return out;
}

}  // namespace kovi
