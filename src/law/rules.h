// The rule table: when the interim presumption of 20 CFR Part 727 is
// invoked (by Sec. 727.204 or by a medical standard of Sec. 727.203(a)),
// whether it is rebutted (Sec. 727.203(b)), and whether the claim succeeds
// under Part 410 (Sec. 410.490). Each finding with rules has its
// alternatives in the order they are tried, each with the provision it
// applies; the first that holds settles the finding, and when none holds
// the rule does what it does on giving up (a refusal, a mark that keeps the
// finding from being asked, a trace line, a paragraph).
#pragma once

#include <span>
#include <string_view>

#include "facts/fact_base.h"
#include "law/inquiry.h"

namespace kovi {

struct Alternative {
  // The provision of Title 20 of the Code of Federal Regulations it applies,
  // e.g. "727.203(a)(1)"; empty for a test of the case record alone.
  std::string_view citation;
  // What it establishes, in plain words.
  std::string_view summary;
  // Tests it and, when it holds, does what follows from it.
  bool (*holds)(Inquiry&);
};

struct Rule {
  std::string_view finding;
  std::string_view citation;
  std::span<const Alternative> alternatives;
  // What the rule does when no alternative holds.
  void (*gives_up)(Inquiry&);
};

// The rules of the rule base of claims under Part 727, in the order a
// consultation first meets them, and the rule of a finding name (nullptr for
// a finding without rules). A consultation asks its own rule base
// (Inquiry::rule_base()).
std::span<const Rule> rule_table();
const Rule* find_rule(std::string_view finding);

// Succeeds when the rules of the inquiry's rule base derive the finding.
// Only one-element findings with rules are handled; for any other finding it
// fails at once, doing nothing.
bool apply_rules(Inquiry& inquiry, const Finding& finding);

}  // namespace kovi
