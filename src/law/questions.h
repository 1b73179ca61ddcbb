// The question catalogue: the questions the consultation may put to the user.
// Each rule base has its own (law/rule_base.h); the lookups here are those of
// the rule base of claims under Part 727.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"
#include "law/fixed_strings.h"

namespace kovi {

enum class QuestionKind { single, multiple };

struct Question {
  std::string_view name;
  std::string_view text;
  Strings choices;
  QuestionKind kind;
};

// A record of a catalogue, as the table holds it.
struct QuestionRecord {
  std::string_view name;
  std::string_view text;
  FixedStrings choices;
  QuestionKind kind;

  Question question() const { return Question{name, text, choices.to_strings(), kind}; }
};

// The record with that finding name and kind.
std::optional<Question> lookup_question(std::string_view name, QuestionKind kind);
// The record with that finding name, of either kind.
std::optional<Question> lookup_question_any_kind(std::string_view name);
// Every record, in catalogue order.
std::vector<Question> all_questions();

}  // namespace kovi
