// The table of the exhibits a weighing read, row by row, as both the reasons
// of the decision (a plain-text table under each weighing) and the exhibit
// list of the .docx (an appendix) show it: the exhibit, its kind, its
// reading or values, its reader (or a study's ratings and validity), and
// whether the weighing counted it and found it positive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/weighing_report.h"

namespace kovi {

struct ExhibitRow {
  std::string exhibit;
  std::string_view kind;  // "X-ray reading", "ventilatory study", "blood gas study"
  std::string values;     // the reading, or the study's values
  std::string reader;     // who read it, or the ratings and validity; empty for a blood gas study
  bool selected = false;  // counted by the weighing
  bool positive = false;  // by its own reading or flag
};

struct ExhibitTable {
  Evidence evidence = Evidence::x_ray;
  // The headings of the values and the reader columns ("Reading", "Reader");
  // no reader heading when the kind has no reader (a blood gas study).
  std::string_view values_heading;
  std::string_view reader_heading;
  std::vector<ExhibitRow> rows;  // the records listed, in case-record order
  std::size_t unlisted = 0;      // records of the kind beyond those listed
};

ExhibitTable exhibit_table(const WeighingReport& weighing);

// The weighings a finished consultation made, as its fact base shows them
// (the finding of each kind of evidence settled one way or the other), in
// the order X-ray readings, ventilatory studies, blood gas studies.
std::vector<WeighingReport> weighings_made(const FactBase& facts);

}  // namespace kovi
