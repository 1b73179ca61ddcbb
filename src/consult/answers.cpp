/*
 * Lists the answers given with the text of their questions, and puts one question or paragraph to
 * the judge again. Both given_answer and change_answer go by the kind of the question. Each change
 * asks through the terminal, stops when the reply brings nothing new, calls before_change, and
 * then hands a NewAnswer to run_again, which repeats the consultation; until then the kept answers
 * stay in the fact base. The reply is compared with the GivenAnswer passed in, so that must still
 * match the fact base. An edited paragraph needs no new run: its text is added in front of the
 * old.
 */
#include "consult/answers.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/lists.h"
#include "consult/answer_records.h"
#include "consult/driver.h"
#include "consult/explain_keys.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "law/evidence_records.h"
#include "law/findings.h"
#include "law/findings_order.h"
#include "law/questions.h"
#include "law/rule_base.h"
#include "law/study_values.h"
#include "platform/runtime.h"

namespace kovi {

namespace {

// Stands in for the title of a paragraph that was offered without one.
constexpr std::string_view kPromptTitle = "Text to be inserted in the Decision";

// The statements selected, as the review shows them.
std::string statements_of(const Question& question, const std::vector<int>& chosen) {
  std::string statements;
  for (int n : chosen) {
    // The numbers count from 1 and keep the order they are stored in: chosen {3, 1} lists the
    // third statement before the first. A number with no statement is left out, separator
    // included.
    if (const std::optional<std::string> s = nth_string(n, question.choices)) {
      if (!statements.empty()) statements += "; ";
      statements += *s;
    }
  }
  return statements;
}

void fill_single(const FactBase& facts, GivenAnswer& given) {
  const std::optional<Question> question =
      claim_rule_base(facts).question(given.question.finding, QuestionKind::single);
  // The text and the answer are filled independently: an answer in the fact base is shown even
  // when the rule base has no such question.
  if (question) given.text = std::string(question->text);
  if (std::optional<std::string> answer = kept_single_answer(facts, given.question.finding)) {
    given.answered = true;
    given.answer = std::move(*answer);
  }
}

void fill_multiple(const FactBase& facts, GivenAnswer& given) {
  const std::optional<Question> question =
      claim_rule_base(facts).question(given.question.finding, QuestionKind::multiple);
  // Here the question is needed for the answer as well, since the stored numbers mean nothing
  // without its list of statements. Without it the entry stays unanswered and has no text.
  if (!question) return;
  given.text = std::string(question->text);
  const std::optional<std::vector<int>> chosen = kept_selection(facts, given.question.finding);
  if (!chosen) return;
  given.answered = true;
  // An empty selection was given as an answer, so it gets words of its own, apart from a question
  // left unanswered.
  given.answer = chosen->empty() ? "none of the statements" : statements_of(*question, *chosen);
}

// The consultation runs again with the new answer in place of the kept one;
// the paragraphs of the old answer are offered again.
void run_again(Context& ctx, const NewAnswer& changed,
               std::set<std::string, std::less<>> forgotten) {
  // This must come before consult: it takes the old conclusions and the old answer out of the fact
  // base and marks a fresh start, without which the consultation would not clear its record and
  // trace.
  ctx.take_up_again(changed, std::move(forgotten));
  consult(ctx);
  // The consultation window it opened goes: the decision editor comes back.
  ctx.rt().remove_window();
}

// The goal the question was last put for (or its finding last sought), put
// back on top while the question is asked again, so that WHY explains it.
int goal_of(const Context& ctx, const GivenAnswer& given) {
  // The years and the height have goals of their own in the record; the other kinds are looked up
  // by their finding.
  if (given.question.kind == AskKind::years) return ctx.record().last_years_goal();
  if (given.question.kind == AskKind::height) return ctx.record().last_height_goal();
  return ctx.record().last_goal_of(given.question.finding);
}

bool change_single(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const Finding finding{given.question.finding};
  const std::optional<Question> question =
      ctx.rule_base().question(given.question.finding, QuestionKind::single);
  if (!question) return false;
  const auto at = std::find(question->choices.begin(), question->choices.end(), given.answer);
  // Menu positions count from 1, and 0 means no choice to start on. With choices a, b, c and the
  // answer b, the index 1 becomes start 2; an unanswered question matches no choice and gives 0.
  const int start =
      at == question->choices.end() ? 0 : static_cast<int>(at - question->choices.begin()) + 1;
  std::optional<int> chosen;
  {
    // The scope closes with this block, before run_again, because the new consultation clears the
    // record that the scope works on.
    const ConsultationRecord::RevisitScope revisit(ctx.record(), goal_of(ctx, given));
    chosen = ctx.terminal().single(finding, *question, start);
  }
  const std::optional<std::string> answer =
      chosen ? nth_string(*chosen, question->choices) : std::nullopt;
  // Esc and the same choice again both end here. For a question left unanswered there is no old
  // answer to compare, so whatever choice is made counts as a change.
  if (!answer || (given.answered && *answer == given.answer)) return false;
  // The caller is asked once a different answer is known and while nothing has changed yet, so a
  // refusal needs no undoing.
  if (!before_change()) return false;
  NewAnswer changed;
  changed.question = given.question;
  changed.choice = *chosen;
  // The paragraph named after the finding is forgotten, since its kept text belongs to the old
  // choice.
  run_again(ctx, changed, {given.question.finding});
  return true;
}

bool change_selection(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const Finding finding{given.question.finding};
  const std::optional<Question> question =
      ctx.rule_base().question(given.question.finding, QuestionKind::multiple);
  if (!question) return false;
  // With no selection kept, the menu starts with nothing marked.
  const std::vector<int> before =
      kept_selection(ctx.facts(), given.question.finding).value_or(std::vector<int>{});
  bool escaped = false;
  std::optional<std::vector<int>> chosen;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record(), goal_of(ctx, given));
    chosen = ctx.terminal().selection(finding, *question, before, &escaped);
  }
  if (!chosen || escaped) return false;
  // Compared as sets, because the order of choosing does not make another answer: {3, 1} and {1,
  // 3} are the same.
  const std::set<int> old_set(before.begin(), before.end());
  const std::set<int> new_set(chosen->begin(), chosen->end());
  // When the question was unanswered, an empty selection is still a change: it turns no answer
  // into the answer that none of the statements holds.
  if (given.answered && old_set == new_set) return false;
  if (!before_change()) return false;
  NewAnswer changed;
  changed.question = given.question;
  changed.selection = *chosen;
  run_again(ctx, changed, {given.question.finding});
  return true;
}

bool change_years(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const std::optional<std::string> claimed = case_value(ctx.facts(), "years_cme_claimed");
  // The question is put in terms of the claimed years, so without them in the case record there is
  // nothing to ask.
  if (!claimed) return false;
  std::optional<std::string> found;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record(), goal_of(ctx, given));
    // Records which prompt is open and the claimed figure it shows while the terminal waits; like
    // the revisit scope it ends before the new run.
    const ConsultationRecord::PromptScope asked(ctx.record(), {Prompt::Kind::years, *claimed, ""});
    found = ctx.terminal().years(*claimed, given.answer);
  }
  if (!found || *found == given.answer) return false;
  if (!before_change()) return false;
  NewAnswer changed;
  changed.question = given.question;
  changed.text = *found;
  run_again(ctx, changed,
            {std::string(names::cme1), std::string(names::cme2), std::string(names::cme3)});
  return true;
}

// Some ventilatory study qualifies at one height and not at the other (an
// unknown height: by its flag); then the paragraphs of the ventilatory
// finding follow another conclusion and are offered again.
bool ventilatory_verdicts_differ(const FactBase& facts, std::optional<int> before,
                                 std::optional<int> after) {
  for (const Record& r : facts.facts_named(evidence_records::kVentilatory)) {
    // A record of another length is passed over before its fields are read, as the verdict needs
    // positions up to 9.
    if (r.size() != 10) continue;
    // The same study is judged at both heights and just the outcomes are compared. One study that
    // changes sides is enough; a new height that leaves each verdict as it was gives false.
    if (ventilatory_verdict(r.at(1), r.at(2), r.at(3), r.at(9), before).positive !=
        ventilatory_verdict(r.at(1), r.at(2), r.at(3), r.at(9), after).positive) {
      return true;
    }
  }
  return false;
}

bool change_height(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  std::optional<std::string> inches;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record(), goal_of(ctx, given));
    const ConsultationRecord::PromptScope asked(ctx.record(), {Prompt::Kind::height, "", ""});
    // An unanswered question starts on an empty line, so that the words for "left unanswered" do
    // not land in the input.
    inches = ctx.terminal().height(given.answered ? given.answer : "");
  }
  if (!inches || (given.answered && *inches == given.answer)) return false;
  if (!before_change()) return false;
  NewAnswer changed;
  changed.question = given.question;
  changed.text = *inches;
  std::set<std::string, std::less<>> forgotten;
  // Worked out before run_again, which takes the old height record out of the fact base;
  // afterwards recorded_height could no longer give the height to compare with. If the verdicts
  // agree, the set stays empty and the judge's paragraphs are kept.
  if (ventilatory_verdicts_differ(ctx.facts(), recorded_height(ctx.facts()),
                                  height_in_inches(*inches))) {
    forgotten = {std::string(names::positive_ventilatory_evidence),
                 std::string(names::ventilatory_conflict),
                 std::string(names::ventilatory_evidence_judge)};
  }
  run_again(ctx, changed, std::move(forgotten));
  return true;
}

bool change_yes_no(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const Finding finding{given.question.finding};
  // This question is answered on a line of the main window, not in a menu, so its text is written
  // out first.
  ctx.write(given.text + "\n");
  std::string line;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record(), goal_of(ctx, given));
    bool shown = false;
    line = ctx.terminal().yes_no(finding, &shown);
    // When the terminal has already shown the typed line, it is just entered in the trace; writing
    // it as well would show it twice.
    if (shown) {
      ctx.trace().written(ctx.rt(), line + "\n");
    } else {
      ctx.write(line + "\n");
    }
  }
  // A line other than "yes" counts as no, so both sides are reduced to yes or not yes before they
  // are compared: "n" after "no" is no change.
  if ((line == "yes") == (given.answer == "yes")) return false;
  if (!before_change()) return false;
  NewAnswer changed;
  changed.question = given.question;
  changed.text = line;
  // No paragraph is forgotten here: those the judge kept stay as they are when they are attached
  // again.
  run_again(ctx, changed, {});
  return true;
}

}  // namespace

GivenAnswer given_answer(const FactBase& facts, const AskedQuestion& question) {
  // The entry begins as unanswered, and the cases below overwrite that when the fact base holds an
  // answer.
  GivenAnswer given{question, false, "", kLeftUnanswered};
  switch (question.kind) {
    case AskKind::single:
      fill_single(facts, given);
      break;
    case AskKind::multiple:
      fill_multiple(facts, given);
      break;
    case AskKind::years: {
      // The claimed figure goes into the text even if it is absent, as an empty string;
      // change_years, in contrast, does not ask without it.
      const std::string claimed = case_value(facts, "years_cme_claimed").value_or("");
      given.text = "Years of coal mine employment (the Claimant claimed " + claimed + ")";
      if (std::optional<std::string> found = kept_years(facts)) {
        given.answered = true;
        given.answer = std::move(*found);
      }
      break;
    }
    case AskKind::height:
      given.text = "The miner's height in inches";
      if (std::optional<std::string> inches = kept_height(facts)) {
        given.answered = true;
        given.answer = std::move(*inches);
      }
      break;
    case AskKind::yes_no: {
      const Finding finding{question.finding};
      given.text = "Is " + list_notation(finding) + " a fact ?";
      const std::optional<bool> yes = kept_yes_no(facts, finding);
      given.answered = yes.has_value();
      // With neither record the answer reads "no" while answered stays false, so a caller must
      // look at answered to tell a given no from silence.
      given.answer = yes.value_or(false) ? "yes" : "no";
      break;
    }
  }
  return given;
}

AnswersGiven answers_given(const Context& ctx) {
  AnswersGiven out;
  const Asked& asked = ctx.asked();
  for (const AskedQuestion& q : asked.questions)
    out.answers.push_back(given_answer(ctx.facts(), q));
  // Walking the findings in their fixed order, instead of the offers, puts the paragraphs in the
  // order of the decision.
  for (std::string_view key : ctx.rule_base().findings_order) {
    const auto offered = asked.offered.find(key);
    if (offered == asked.offered.end()) continue;
    const std::optional<std::string> text = ctx.facts().first_logtext(key);
    // A paragraph is listed when its present text differs from the text offered; one accepted
    // unchanged, or no longer in the fact base, is left out.
    if (!text || *text == offered->second.text) continue;
    const std::string& title = offered->second.title;
    out.paragraphs.push_back({std::string(key), title.empty() ? std::string(kPromptTitle) : title});
  }
  return out;
}

bool change_answer(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  // F2 and F3 explain the question put again and any question the change
  // newly requires, as in the consultation.
  const ExplainKeys explain(ctx);
  switch (given.question.kind) {
    case AskKind::single:
      return change_single(ctx, given, before_change);
    case AskKind::multiple:
      return change_selection(ctx, given, before_change);
    case AskKind::years:
      return change_years(ctx, given, before_change);
    case AskKind::height:
      return change_height(ctx, given, before_change);
    case AskKind::yes_no:
      return change_yes_no(ctx, given, before_change);
  }
  return false;
}

bool edit_paragraph_again(Context& ctx, const KeptParagraph& paragraph,
                          const BeforeChange& before_change) {
  const std::optional<std::string> text = ctx.facts().first_logtext(paragraph.name);
  // A paragraph without text in the fact base cannot be opened again.
  if (!text) return false;
  const ExplainKeys explain(ctx);
  std::string result;
  try {
    // Both scopes last while the editor is open: the first puts back the goal the paragraph was
    // last offered under, the second names the paragraph shown. They also end when the editor is
    // left by an exception.
    const ConsultationRecord::RevisitScope revisit(
        ctx.record(), ctx.record().last_goal_with_paragraph(paragraph.name));
    const ConsultationRecord::PromptScope shown(
        ctx.record(), {Prompt::Kind::paragraph, paragraph.name, paragraph.heading});
    result = ctx.terminal().paragraph({paragraph.name, paragraph.heading, *text});
  } catch (RunAborted& aborted) {
    // Stopped from outside: what was typed is kept in the fact base.
    if (aborted.edited_text && *aborted.edited_text != *text) {
      // before_change is not called on this path, since the run is ending and the judge can no
      // longer be asked.
      ctx.add_front(make_logtext(paragraph.name, *aborted.edited_text));
    }
    // The text has been dealt with here, so the exception travels on without it and no outer
    // handler stores it a second time.
    aborted.edited_text.reset();
    throw;
  }
  // The order matters: before_change is called just when the text differs, so closing the editor
  // unchanged does not trouble the caller.
  if (result == *text || !before_change()) return false;
  // The old text stays in the fact base behind the new one; first_logtext finds the one in front.
  ctx.add_front(make_logtext(paragraph.name, result));
  return true;
}

}  // namespace kovi
