// The rule base in plain words, for explaining a consultation: what each
// finding decides, and what it does for the goal it serves. WHY (the chain
// of goals a question serves, up to the claim) and the reasons of the
// decision (what settled each conclusion) are written from these words and
// the citations of the rule table, so that they say what the rules do
// without repeating their text.
#pragma once

#include <string_view>

#include "law/rules.h"

namespace kovi {

// What a finding decides, as a clause that follows "whether" ("a chest
// X-ray establishes pneumoconiosis"), with the provision it applies: the
// citation of its rule, or for a finding that is asked, the provision of
// the question.
struct FindingWords {
  std::string_view decides;
  std::string_view citation;
};

// A record of the table of a rule base's words: what a finding decides,
// and the provision of a finding that has no rule of its own (a finding
// with rules takes the citation of its rule).
struct FindingWordsRecord {
  std::string_view finding;
  std::string_view decides;
  std::string_view citation;
};

// The words of a finding; for a finding the table does not know, its name.
// (These two lookups are those of the rule base of claims under Part 727; a
// consultation asks its own rule base, law/rule_base.h.)
FindingWords finding_words(std::string_view finding);

// What a finding does for the goal it serves, as a phrase that follows
// "That" or "which" ("would invoke the interim presumption"), with the
// provision; and whether the chain of goals stops there (a question that
// only completes an outcome already reached). Empty words: the finding is
// its goal in other words, and the chain goes on with the goal's own link.
struct GoalLink {
  std::string words;
  std::string_view citation;
  bool last = false;
};

// The link from a finding to its goal, while the goal's rule tries the
// alternative given (nullptr: the rule has given up, or the finding is not
// asked by a rule). Without words of its own, a finding "bears on whether"
// the goal holds, under the alternative's provision.
GoalLink goal_link(std::string_view finding, std::string_view goal, const Alternative* trying);

// A record of the table of links: what a finding does for a goal while the
// goal's rule tries the alternative of that citation (kAnyAlternative for
// any, kNoAlternative when the rule has given up or none is tried).
struct GoalLinkRecord {
  std::string_view finding;
  std::string_view goal;
  std::string_view alternative;
  std::string_view words;
  std::string_view citation;  // "" for the alternative's own
  bool last = false;
};
inline constexpr std::string_view kAnyAlternative;
inline constexpr std::string_view kNoAlternative = "-";

}  // namespace kovi
