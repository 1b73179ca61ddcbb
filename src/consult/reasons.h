// HOW: the reasons of the decision, from the record of the consultation, as
// a plain text of lines of at most 78 columns: the outcome and the route;
// each conclusion in the order reached, with what settled it and its
// citation; the weighing of each kind of evidence as a small table; every
// answer the judge gave; every question left unanswered, flagged, with the
// conclusion that rests on it; the paragraphs of the decision by key; and
// the whole trace of the consultation. A control character of a case value
// (C0, DEL, C1, a mark that turns the direction of text, a byte that is not
// UTF-8) is given the screen's one-column stand-in.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "consult/record.h"
#include "facts/fact_base.h"

namespace kovi {

inline constexpr std::size_t kReasonsWidth = 78;

// left_out: the paragraphs the fact base keeps that the decision leaves out
// (their conclusion no longer holds; see Context::paragraphs_left_out).
std::string reasons_report(const ConsultationRecord& record, const FactBase& facts,
                           std::string_view trace, const std::set<std::string>& left_out = {});

}  // namespace kovi
