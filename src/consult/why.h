// WHY: why the judge is asked what is asked at the moment, from the record
// of the consultation. First what is asked (the question, the years, the
// paragraph offered for editing; for a conflict of the exhibits, which
// exhibits conflict), then the chain of goals it serves up to the claim, one
// line each, in plain words with the citation:
//
//   The X-ray readings conflict (1 of 2 positive: DX-7 positive, DX-8
//     negative, both by ...): you are asked to resolve them.
//   That decides whether a chest X-ray establishes pneumoconiosis,
//     Sec. 727.203(a)(1),
//   which would invoke the interim presumption, Sec. 727.203(a),
//   which would entitle the claimant to benefits unless rebutted,
//     Sec. 727.203(b).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/lists.h"
#include "consult/record.h"

namespace kovi {

struct Why {
  std::string heading;  // "Why this question:" or "Why this paragraph:"
  Strings lines;        // what is asked, then the chain of goals
};

Why why_now(const ConsultationRecord& record);

// The rows of a window width characters wide: the heading, then each line
// indented by two, its wrapped rows by four.
std::vector<std::string> why_rows(const Why& why, std::size_t width);

// A weighing in one sentence, without its full stop: "The X-ray readings
// conflict (1 of 2 positive: DX-7 positive, DX-8 negative, both by ...)",
// "The blood gas studies weighed are all positive (2 of 2: ...)", "There
// are no X-ray readings".
std::string weighing_sentence(const WeighingReport& report);

// wrap_words, but "Sec." stays on the row of the provision it cites.
std::vector<std::string> wrap_cited(std::string_view line, std::size_t width, std::size_t indent);

// ", Sec. 727.203(a)" for a provision of the regulations, ", Part 727 and
// Part 410" for any other text, "" for none.
std::string cited(std::string_view citation);

}  // namespace kovi
