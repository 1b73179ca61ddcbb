#include "law/questions.h"

#include <array>
#include <cstddef>
#include <initializer_list>

#include "law/findings.h"
#include "law/rebuttal.h"

namespace kovi {

namespace {

// The choices of one question, held in place so that the catalogue is a
// constant table.
struct Choices {
  constexpr Choices(std::initializer_list<std::string_view> list) : count(list.size()) {
    std::size_t i = 0;
    for (std::string_view choice : list) items[i++] = choice;
  }
  std::array<std::string_view, 11> items{};
  std::size_t count;
};

struct QuestionRecord {
  std::string_view name;
  std::string_view text;
  Choices choices;
  QuestionKind kind;
};

// The questions, in catalogue order.
constexpr QuestionRecord kQuestions[] = {
    {names::due_to_cwp, "Did the miner die due to CWP ?", {"yes", "no"}, QuestionKind::single},
    {names::partially_disabled,
     "Is there sufficient evidence for partial disability ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::not_disabled_due_to_cmp,
     "Was miner not disabled (even partially) due to pneumoconiosis?",
     {"yes", "no"},
     QuestionKind::single},
    {names::totally_disabled,
     "Is there sufficient evidence for total disability ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::years_25_prior_to_6_30_71,
     "Did the miner have 25 years of CME prior to June 30,1971?",
     {"yes", "no"},
     QuestionKind::single},
    {names::x_ray_evidence_judge,
     "Is the X-ray evidence positive?",
     {"yes", "no"},
     QuestionKind::single},
    {names::ventilatory_evidence_judge,
     "Is the Ventilatory evidence positive?",
     {"yes", "no"},
     QuestionKind::single},
    {names::blood_gas_evidence_judge,
     "Is the Bloodgas evidence positive?",
     {"yes", "no"},
     QuestionKind::single},
    {names::one_biopsy,
     "Is there one positive biopsy evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::positive_biopsy_evidence,
     "Is there sufficient positive biopsy evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::one_autopsy,
     "Is there one positive autopsy evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::positive_autopsy_evidence,
     "Is there sufficient positive autopsy evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::positive_blood_gas_evidence,
     "Is there sufficient positive blood gas evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::one_other_medical,
     "Is there one positive other medical evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::positive_other_medical_evidence,
     "Is there sufficient positive other medical evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::one_lay, "Is there one positive lay evidence ?", {"yes", "no"}, QuestionKind::single},
    {names::positive_lay_evidence,
     "Is there sufficient positive lay evidence ?",
     {"yes", "no"},
     QuestionKind::single},
    {names::any_medical_evidence,
     "Is there any medical evidence on subject of disability?",
     {"yes", "no"},
     QuestionKind::single},
    {names::rebuttal_alive,
     "Which of the following are true?",
     {kRebuttalAlive[0].text, kRebuttalAlive[1].text, kRebuttalAlive[2].text,
      kRebuttalAlive[3].text},
     QuestionKind::multiple},
    {names::rebuttal_dead,
     "Which of the following are true?",
     {kRebuttalDead[0].text, kRebuttalDead[1].text, kRebuttalDead[2].text},
     QuestionKind::multiple},
    {names::part_410_490,
     "Does circuit require Sec. 410.490 for claims prior to 4/1/80?",
     {"yes", "no"},
     QuestionKind::single},
    {names::eligible_410_judge,
     "Is the claimant eligibile for benefits?",
     {"yes", "no"},
     QuestionKind::single},
    {names::no_of_dependents,
     "Please enter the number of dependents",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
     QuestionKind::single},
};

Question to_question(const QuestionRecord& record) {
  Strings choices(record.choices.items.begin(),
                  record.choices.items.begin() + static_cast<std::ptrdiff_t>(record.choices.count));
  return Question{record.name, record.text, std::move(choices), record.kind};
}

}  // namespace

std::optional<Question> lookup_question(std::string_view name, QuestionKind kind) {
  for (const QuestionRecord& record : kQuestions) {
    if (record.name == name && record.kind == kind) return to_question(record);
  }
  return std::nullopt;
}

std::optional<Question> lookup_question_any_kind(std::string_view name) {
  for (const QuestionRecord& record : kQuestions) {
    if (record.name == name) return to_question(record);
  }
  return std::nullopt;
}

std::vector<Question> all_questions() {
  std::vector<Question> out;
  for (const QuestionRecord& record : kQuestions) out.push_back(to_question(record));
  return out;
}

}  // namespace kovi
