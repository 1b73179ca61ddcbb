#include "law/judging.h"

#include <string>

#include "facts/exhibits.h"
#include "law/trace_lines.h"

namespace kovi {

bool judge_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                  const JudgingNames& names, const Counts* in_record) {
  inquiry.write(trace::kConsidering);
  // The list and its line end in one piece: the trace keeps a list of many
  // labels as it is made and wraps its line once.
  inquiry.write_taken(exhibit_labels_term(exhibits, "\n"));
  inquiry.write(trace::kCountsBefore);
  inquiry.write(std::to_string(counts.positive));
  inquiry.write(trace::kCountsOutOf);
  inquiry.write(std::to_string(counts.total));
  inquiry.write(trace::kCountsAfter);

  const Finding evidence{std::string(names.evidence)};
  if (counts.total > 0 && counts.positive == counts.total) {
    const bool whole_record = in_record == nullptr || in_record->positive == in_record->total;
    inquiry.offer_paragraph(evidence, whole_record ? "all" : "all_that_count");
    return true;
  }
  if (counts.positive == 0) {
    // Nothing weighed (an empty selection) gives no paragraph at all.
    const bool whole_record = in_record == nullptr || in_record->positive == 0;
    if (counts.total > 0)
      inquiry.offer_paragraph(evidence, whole_record ? "none" : "none_that_count");
    return false;
  }
  // The exhibits conflict: there is no majority rule, the judge decides.
  inquiry.offer_paragraph({std::string(names.conflict)}, "text");
  return inquiry.establish({std::string(names.judge)});
}

}  // namespace kovi
