// The question catalogue: the questions the consultation may put to the user.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {

enum class QuestionKind { single, multiple };

struct Question {
  std::string_view name;
  std::string_view text;
  Strings choices;
  QuestionKind kind;
};

// The record with that finding name and kind.
std::optional<Question> lookup_question(std::string_view name, QuestionKind kind);
// The record with that finding name, of either kind.
std::optional<Question> lookup_question_any_kind(std::string_view name);
// Every record, in catalogue order.
std::vector<Question> all_questions();

}  // namespace kovi
