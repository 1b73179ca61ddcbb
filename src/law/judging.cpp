#include "law/judging.h"

#include <string>

#include "facts/exhibits.h"
#include "law/trace_lines.h"

namespace kovi {

bool judge_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                  const JudgingNames& names) {
  inquiry.write(trace::kConsidering);
  inquiry.write(exhibit_labels_term(exhibits));
  inquiry.write("\n");
  inquiry.write(trace::kCountsBefore);
  inquiry.write(std::to_string(counts.positive));
  inquiry.write(trace::kCountsOutOf);
  inquiry.write(std::to_string(counts.total));
  inquiry.write(trace::kCountsAfter);

  const Finding evidence{std::string(names.evidence)};
  if (counts.total > 0 && counts.positive == counts.total) {
    inquiry.offer_paragraph(evidence, "all");
    return true;
  }
  if (counts.positive == 0) {
    // Nothing weighed (an empty selection) gives no paragraph at all.
    if (counts.total > 0) inquiry.offer_paragraph(evidence, "none");
    return false;
  }
  // The exhibits conflict: there is no majority rule, the judge decides.
  inquiry.offer_paragraph({std::string(names.conflict)}, "text");
  return inquiry.establish({std::string(names.judge)});
}

}  // namespace kovi
