// The judging step shared by the three weighings of the medical exhibits.
// Each weighing names its own findings; the step is the same for X-rays,
// ventilatory studies and blood gas studies.
#pragma once

#include <string_view>

#include "law/inquiry.h"
#include "law/weighing.h"

namespace kovi {

// The names under which a weighing files its conclusions.
struct JudgingNames {
  std::string_view evidence;  // the evidence finding: "all" and "none" paragraphs
  std::string_view conflict;  // the paragraph that discusses a conflict ("text")
  std::string_view judge;     // the judge's finding, asked when the exhibits conflict
};

// Writes the exhibits considered and the counts, then: all positive offers
// the "all" paragraph and succeeds; none positive offers the "none"
// paragraph (only when something was weighed) and fails; a conflict offers
// the conflict paragraph and succeeds exactly when the judge's finding is
// established. in_record, when given, counts every record of the kind, also
// those the selection set aside: where they do not bear out "all of the
// reports in the record" (or "none"), the paragraph offered speaks of the
// reports that count ("all_that_count", "none_that_count").
bool judge_counts(Inquiry& inquiry, const ExhibitStrings& exhibits, Counts counts,
                  const JudgingNames& names, const Counts* in_record = nullptr);

}  // namespace kovi
