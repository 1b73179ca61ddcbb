// HOW: the reasons of the decision, from the record of the consultation, as
// a plain text of lines of at most 78 columns: the outcome and the route;
// each conclusion in the order reached, with what settled it and its
// citation; the weighing of each kind of evidence as a small table; every
// answer the judge gave; every question left unanswered, flagged, with the
// conclusion that rests on it; the paragraphs of the decision by key; and
// the whole trace of the consultation.
#pragma once

#include <string>
#include <string_view>

#include "consult/record.h"
#include "facts/fact_base.h"

namespace kovi {

inline constexpr std::size_t kReasonsWidth = 78;

std::string reasons_report(const ConsultationRecord& record, const FactBase& facts,
                           std::string_view trace);

}  // namespace kovi
