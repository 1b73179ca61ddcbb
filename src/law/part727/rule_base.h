// The rule base of claims under 20 CFR Part 727 (law/part727/rule_base.cpp
// puts it together) and the tables it is made of, each in a file of this
// folder.
#pragma once

#include <span>
#include <string_view>

#include "law/rule_base.h"

namespace kovi::part727 {

const RuleBase& rule_base();

// The rule table (rules.cpp).
std::span<const Rule> rules();
// The question catalogue (questions.cpp).
std::span<const QuestionRecord> questions();
// The stock paragraphs (suggestions.cpp).
std::span<const SuggestionRecord> suggestions();
// The order of the findings section (findings_order.cpp).
std::span<const std::string_view> findings_order();
// The words that explain the rule base (goal_words.cpp).
std::span<const FindingWordsRecord> finding_words();
std::span<const GoalLinkRecord> goal_links();

}  // namespace kovi::part727
