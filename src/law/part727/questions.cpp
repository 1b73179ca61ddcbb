/*
 * Holds the wording, the offered answers and the kind of the questions that can be put to the
 * judge under Part 727. questions() gives the table to rule_base(), where a question is looked up
 * by the name of its finding, and by its kind too when the caller gives one. The rebuttal
 * questions allow several answers, and their choices are the statement texts from law/rebuttal.h,
 * so a choice and the statement it stands for share one wording. The rules read such an answer by
 * its number, which ties the order of the choices to the order of the statements.
 */
#include "law/questions.h"

#include "law/findings.h"
#include "law/part727/rule_base.h"
#include "law/rebuttal.h"

namespace kovi::part727 {

namespace {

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
     "Did the miner have 25 years of CME prior to June 30, 1971?",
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
     "Is the blood gas evidence positive?",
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
     "Is the claimant eligible for benefits?",
     {"yes", "no"},
     QuestionKind::single},
    {names::no_of_dependents,
     "Please enter the number of dependents",
     {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"},
     QuestionKind::single},
};

}  // namespace

// The rebuttal choices are listed by hand, each at the index it has in its array.
// rebutted_in_survivors_claim depends on this: an answer of "2" to rebuttal_dead is read as
// kRebuttalDead.at(1), and the citation there decides whether both presumed facts are rebutted.
// Reordering the choices alone would apply the wrong statement, and a statement added to the array
// is not offered until it is listed here too. The two rebuttal questions ask in the same words, so
// a lookup must go by name.
std::span<const QuestionRecord> questions() {
  return kQuestions;
}

}  // namespace kovi::part727
