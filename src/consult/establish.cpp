#include "consult/establish.h"

#include <optional>
#include <string>

#include "base/lists.h"
#include "consult/answer_records.h"
#include "consult/decision_text.h"
#include "facts/record_text.h"
#include "law/questions.h"
#include "law/rule_base.h"
#include "law/rules.h"

namespace kovi {

namespace {

std::string_view finding_name(const Finding& finding) {
  return finding.empty() ? std::string_view() : std::string_view(finding.front());
}

// A single-choice question in the pop-up menu; false when the finding has no
// such question or the menu was left with Esc.
bool ask_single(Context& ctx, const Finding& finding) {
  const std::string_view name = finding_name(finding);
  const std::optional<Question> question = ctx.rule_base().question(name, QuestionKind::single);
  if (!question) return false;
  const std::optional<int> chosen = ctx.judge().single(finding, *question, 0);
  if (!chosen) return false;
  const std::optional<std::string> answer = nth_string(*chosen, question->choices);
  ctx.record().answered(question->text, answer);
  if (!answer) return false;  // Esc: nothing is stored
  answer_single(ctx, finding, *question, *answer);
  return true;
}

// The statements selected, as the record of the consultation keeps them.
std::string join_statements(const Strings& statements) {
  std::string out;
  for (const std::string& s : statements) out += (out.empty() ? "" : "; ") + s;
  return out;
}

// A multiple-selection question; false when the finding has no such
// question or nothing was selected (the empty selection is still recorded,
// as the finding being false).
bool ask_multiple(Context& ctx, const Finding& finding) {
  const std::string_view name = finding_name(finding);
  const std::optional<Question> question = ctx.rule_base().question(name, QuestionKind::multiple);
  if (!question) return false;
  bool escaped = false;
  const std::optional<std::vector<int>> chosen =
      ctx.judge().selection(finding, *question, {}, &escaped);
  if (!chosen) return false;
  const std::optional<Strings> statements = pick_strings(*chosen, question->choices);
  ctx.record().answered(
      question->text,
      escaped ? std::nullopt
              : std::optional<std::string>(join_statements(statements.value_or(Strings{}))));
  return answer_selection(ctx, finding, *question, *chosen);
}

}  // namespace

bool establish_finding(Context& ctx, const Finding& finding) {
  FactBase& facts = ctx.facts();
  // Already recorded.
  if (facts.fact(finding)) return true;
  // Derived by the rule table.
  if (!facts.known_false(finding) && apply_rules(ctx, finding)) {
    ctx.add_front(make_fact(finding));
    offer_suggested_text(ctx, finding, "inferred");
    return true;
  }
  // Recorded on the way by the rules that were tried.
  if (facts.fact(finding)) return true;
  // Asked, unless it is known false or its rules have given up on it.
  if (!facts.known_false(finding) && !facts.ruleexists(finding) && ask_finding(ctx, finding) &&
      facts.fact(finding)) {
    return true;
  }
  // Not established; a finding that is never asked gets its "not inferred"
  // paragraph.
  if (!ctx.rule_base().question_any_kind(finding_name(finding))) {
    offer_suggested_text(ctx, finding, "not_inferred");
  }
  return false;
}

bool ask_finding(Context& ctx, const Finding& finding) {
  const std::string_view name = finding_name(finding);
  if (ask_single(ctx, finding)) return true;
  if (ask_multiple(ctx, finding)) return true;
  // A multiple selection left empty: the question was put and answered.
  if (ctx.rule_base().question(name, QuestionKind::multiple)) {
    offer_suggested_text(ctx, finding, "none");
    return true;
  }
  // No catalogue question at all: the yes/no question, put once.
  if (!ctx.rule_base().question_any_kind(name)) return ask_yes_no(ctx, finding);
  return false;
}

bool ask_yes_no(Context& ctx, const Finding& finding) {
  const std::string list = list_notation(finding);
  const std::string question = "Is " + list + " a fact ?";
  ctx.write(question + "\n");
  const std::string line = ctx.read_line(finding);
  ctx.record().answered(question, line);
  const bool yes = line == "yes";
  answer_yes_no(ctx, finding, yes);
  return yes;
}

void answer_single(Context& ctx, const Finding& finding, const Question& question,
                   const std::string& answer) {
  record_answer(ctx, finding_name(finding), answer);
  ctx.write("** You answered " + answer + " to the question:\n   " + std::string(question.text) +
            "\n");
  offer_suggested_text(ctx, finding, answer);
}

bool answer_selection(Context& ctx, const Finding& finding, const Question& question,
                      const std::vector<int>& chosen) {
  for (Record& r : selection_records(finding_name(finding), chosen)) ctx.add_front(std::move(r));
  const std::optional<Strings> statements = pick_strings(chosen, question.choices);
  if (!statements) return false;
  ctx.write("** You selected:\n   " + join_with_indent(*statements) + "\n");
  offer_rebuttal_texts(ctx, *statements);
  return true;
}

void answer_yes_no(Context& ctx, const Finding& finding, bool yes) {
  const std::string list = list_notation(finding);
  ctx.add_front(yes_no_record(finding, yes));
  ctx.write("** You answered that " + list + " is '" + (yes ? "yes" : "no") + "'\n");
}

void record_answer(Context& ctx, std::string_view name, std::string_view answer) {
  for (Record& r : single_answer_records(name, answer)) ctx.add_front(std::move(r));
}

}  // namespace kovi
