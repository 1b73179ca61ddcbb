// The road a consultation takes over a fact base: which questions it puts,
// in the order it puts them, and which paragraphs of decision text it
// attaches. The rule table is walked as a consultation would run it, without
// asking anything and without adding a record: each finding is taken as the
// fact base records it, and the rules of every finding on the road are
// visited so that the questions and paragraphs beneath them are seen, also
// where the finding was settled long before. A paragraph or an answer kept
// in the fact base from a road that the consultation no longer takes (an
// answer changed later, a question answered after it was left open) is not
// on it.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

// A question on the road.
struct RoadQuestion {
  enum class Kind {
    single,    // a menu of one choice
    multiple,  // a menu of several choices (the rebuttal statements)
    yes_no,    // the "Is [...] a fact ?" line, for a finding without a menu
    years,     // the years of coal-mine employment (the finding `cme`)
  };
  Kind kind;
  std::string finding;  // the finding it settles
  bool answered;        // the fact base records an answer
};

// A paragraph offered for editing: the title of its window (empty for a
// paragraph a rule builds) and the text the editor starts from, filled as
// the editor shows it.
struct OfferedParagraph {
  std::string title;
  std::string text;
};

struct Road {
  // The questions in the order the consultation puts them, each once.
  std::vector<RoadQuestion> questions;
  // The names of the paragraphs attached.
  std::set<std::string> paragraphs;
  // The paragraphs offered for editing, by name.
  std::map<std::string, OfferedParagraph> offered;
};

// The road; nullopt when no consultation runs on this fact base (no case
// number or claimant, or a claim filed too late).
std::optional<Road> walk_road(const FactBase& facts);

// The names of the paragraphs on the road (walk_road's paragraphs).
std::optional<std::set<std::string>> attached_paragraphs(const FactBase& facts);

}  // namespace kovi
