#include "consult/answers.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "base/date.h"
#include "base/lists.h"
#include "base/utf8.h"
#include "consult/decision_text.h"
#include "consult/establish.h"
#include "consult/explain_keys.h"
#include "consult/line_input_records.h"
#include "consult/replay.h"
#include "consult/years.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "law/findings.h"
#include "law/findings_order.h"
#include "law/questions.h"
#include "law/rules.h"
#include "ui/editor.h"
#include "ui/menu.h"
#include "ui/windows.h"

namespace kovi {

std::vector<int> recorded_selection(const FactBase& facts, std::string_view name) {
  Pattern pattern{{std::string(name)}, false};
  pattern.positions.emplace_back(std::nullopt);
  FactMatches matches = facts.match_facts(pattern);
  std::vector<int> numbers;
  if (const Record* selection = matches.next()) {
    for (std::size_t i = 1; i < selection->size(); ++i) {
      if (const std::optional<long long> n = text_to_integer(selection->at(i))) {
        numbers.push_back(static_cast<int>(*n));
      }
    }
  }
  return numbers;
}

namespace {

constexpr std::string_view kPromptTitle = "Text to be inserted in the Decision";

GivenAnswer given_answer(const FactBase& facts, const RoadQuestion& q) {
  GivenAnswer given{q, "", kLeftUnanswered};
  const Finding finding{q.finding};
  switch (q.kind) {
    case RoadQuestion::Kind::single: {
      const std::optional<Question> question = lookup_question(q.finding, QuestionKind::single);
      if (question) given.text = std::string(question->text);
      if (facts.fact(finding)) {
        given.answer = "yes";
      } else if (std::optional<std::string> value = case_value(facts, q.finding)) {
        given.answer = std::move(*value);
      }
      break;
    }
    case RoadQuestion::Kind::multiple: {
      const std::optional<Question> question = lookup_question(q.finding, QuestionKind::multiple);
      if (!question) break;
      given.text = std::string(question->text);
      if (facts.nofact(finding)) {
        given.answer = "none of the statements";
      } else if (facts.fact(finding)) {
        std::string statements;
        for (int n : recorded_selection(facts, q.finding)) {
          if (const std::optional<std::string> s = nth_string(n, question->choices)) {
            if (!statements.empty()) statements += "; ";
            statements += *s;
          }
        }
        given.answer = statements;
      }
      break;
    }
    case RoadQuestion::Kind::years: {
      const std::string claimed = case_value(facts, "years_cme_claimed").value_or("");
      given.text = "Years of coal mine employment (the Claimant claimed " + claimed + ")";
      if (std::optional<std::string> found = case_value(facts, names::cme)) {
        given.answer = std::move(*found);
      }
      break;
    }
    case RoadQuestion::Kind::yes_no:
      given.text = "Is " + list_notation(finding) + " a fact ?";
      given.answer = facts.fact(finding) ? "yes" : "no";
      break;
  }
  return given;
}

// The fact base without the records for which drop holds; the others keep
// their kinds and their order.
void drop_records(FactBase& facts, const std::function<bool(const Record&)>& drop) {
  FactBase kept;
  for (const Kind kind : kAllKinds) {
    for (const Record& record : facts.records(kind)) {
      if (!drop(record)) kept.add_end(record);
    }
  }
  facts = std::move(kept);
}

bool names_finding(const Record& record, std::string_view name) {
  return (record.kind() == Kind::fact || record.kind() == Kind::nofact) && record.size() > 0 &&
         record.at(0) == name;
}

// A conclusion the rules drew: a record of a finding with rules, or the route
// by which the presumption was invoked.
bool is_conclusion(const Record& record) {
  if (record.size() == 0 || record.kind() == Kind::logtext) return false;
  if (record.kind() != Kind::fact && record.kind() != Kind::nofact &&
      record.kind() != Kind::ruleexists) {
    return false;
  }
  const std::string_view name = record.at(0);
  return find_rule(name) != nullptr || name == names::interim_presumption;
}

// The answer taken back: its records and every conclusion go, the paragraphs
// of the old answer are no longer kept, the new answer is recorded as the
// consultation records it, and the consultation runs again over what stands.
// Then the answers of questions it no longer puts go too.
void take_up_with(Context& ctx, const GivenAnswer& given, const std::set<std::string>& tied,
                  const std::function<void()>& record_new_answer) {
  const std::string answered = given.question.kind == RoadQuestion::Kind::years
                                   ? std::string(names::cme)
                                   : given.question.finding;
  drop_records(ctx.facts,
               [&](const Record& r) { return names_finding(r, answered) || is_conclusion(r); });
  ctx.take_up();
  ctx.forget_paragraphs(tied);
  record_new_answer();
  ctx.establish({std::string(names::eligible)});

  const std::optional<Road> road = walk_road(ctx.facts);
  if (!road) return;
  std::set<std::string> on_the_road;
  for (const RoadQuestion& q : road->questions) {
    on_the_road.insert(q.kind == RoadQuestion::Kind::years ? std::string(names::cme) : q.finding);
  }
  drop_records(ctx.facts, [&](const Record& r) {
    if (r.kind() != Kind::fact && r.kind() != Kind::nofact) return false;
    if (r.size() == 0 || ctx.from_case_file(r)) return false;
    const std::string name(r.at(0));
    const bool asked =
        name == names::cme || (lookup_question_any_kind(name) && attached_by_consultation(name));
    return asked && on_the_road.count(name) == 0;
  });
  // The record and the trace of the consultation as it stands now.
  replay_consultation(ctx);
}

// The goal the question was last put for (or its finding last sought), put
// back on top while the question is asked again, so that WHY explains it.
int goal_of(const Context& ctx, const GivenAnswer& given) {
  return given.question.kind == RoadQuestion::Kind::years
             ? ctx.record.last_years_goal()
             : ctx.record.last_goal_of(given.question.finding);
}

bool change_single(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const std::optional<Question> question =
      lookup_question(given.question.finding, QuestionKind::single);
  if (!question) return false;
  const auto at = std::find(question->choices.begin(), question->choices.end(), given.answer);
  const int start =
      at == question->choices.end() ? 0 : static_cast<int>(at - question->choices.begin()) + 1;
  const WindowSpec& w = windows::kSingleMenu;
  std::optional<int> chosen;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record, goal_of(ctx, given));
    chosen = single_menu(ctx.rt, w, question->choices, question->text, start);
  }
  const std::optional<std::string> answer =
      chosen ? nth_string(*chosen, question->choices) : std::nullopt;
  if (!answer || (given.question.answered && *answer == given.answer)) return false;
  if (!before_change()) return false;
  const Finding finding{given.question.finding};
  take_up_with(ctx, given, {given.question.finding},
               [&] { answer_single(ctx, finding, *question, *answer); });
  return true;
}

bool change_selection(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const std::optional<Question> question =
      lookup_question(given.question.finding, QuestionKind::multiple);
  if (!question) return false;
  const std::vector<int> before = recorded_selection(ctx.facts, given.question.finding);
  open_window(ctx.rt, windows::kSelectionHelp, " ");
  ctx.rt.write("Make selection(s), if applicable, using the RETURN key\n");
  ctx.rt.write("When completed press the F10 key");
  bool escaped = false;
  const WindowSpec& w = windows::kMultipleMenu;
  std::optional<std::vector<int>> chosen;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record, goal_of(ctx, given));
    chosen = multiple_menu(ctx.rt, w, question->choices, question->text, before, &escaped);
  }
  ctx.rt.remove_window();
  if (!chosen || escaped) return false;
  std::set<int> old_set(before.begin(), before.end());
  std::set<int> new_set(chosen->begin(), chosen->end());
  if (given.question.answered && old_set == new_set) return false;
  if (!before_change()) return false;
  const Finding finding{given.question.finding};
  take_up_with(ctx, given, {given.question.finding}, [&] {
    if (!answer_selection(ctx, finding, *question, *chosen)) {
      offer_suggested_text(ctx, finding, "none");
    }
  });
  return true;
}

bool change_years(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const std::optional<std::string> claimed = case_value(ctx.facts, "years_cme_claimed");
  if (!claimed) return false;
  const WindowSpec& w = windows::kYearsInput;
  std::optional<std::string> found;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record, goal_of(ctx, given));
    const ConsultationRecord::PromptScope asked(ctx.record, {Prompt::Kind::years, *claimed, ""});
    found = line_input(ctx.rt, ctx.facts, w, "Enter correct CME : ", given.answer);
  }
  if (!found || *found == given.answer) return false;
  if (!before_change()) return false;
  take_up_with(ctx, given,
               {std::string(names::cme1), std::string(names::cme2), std::string(names::cme3)}, [&] {
                 ctx.add_front(Record(Kind::fact, {names::cme, *found}));
                 if (!record_cme_text(ctx, *claimed, *found)) {
                   ctx.add_front(Record(Kind::fact, {names::cme, *claimed}));
                 }
               });
  return true;
}

bool change_yes_no(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  const Finding finding{given.question.finding};
  ctx.write(given.text + "\n");
  bool yes = false;
  {
    const ConsultationRecord::RevisitScope revisit(ctx.record, goal_of(ctx, given));
    yes = ctx.read_line() == "yes";
  }
  if (yes == (given.answer == "yes")) return false;
  if (!before_change()) return false;
  take_up_with(ctx, given, {}, [&] { answer_yes_no(ctx, finding, yes); });
  return true;
}

}  // namespace

AnswersGiven answers_given(const FactBase& facts) {
  AnswersGiven out;
  const std::optional<Road> road = walk_road(facts);
  if (!road) return out;
  for (const RoadQuestion& q : road->questions) out.answers.push_back(given_answer(facts, q));
  // The paragraphs in the order the decision prints them.
  for (std::string_view key : findings_order()) {
    const auto offered = road->offered.find(std::string(key));
    if (offered == road->offered.end()) continue;
    const std::optional<std::string> text = facts.first_logtext(key);
    if (!text || *text == offered->second.text) continue;
    out.paragraphs.push_back({std::string(key), offered->second.title.empty()
                                                    ? std::string(kPromptTitle)
                                                    : offered->second.title});
  }
  return out;
}

bool change_answer(Context& ctx, const GivenAnswer& given, const BeforeChange& before_change) {
  // F2 and F3 explain the question put again and any question the change
  // newly requires, as in the consultation.
  const ExplainKeys explain(ctx);
  switch (given.question.kind) {
    case RoadQuestion::Kind::single:
      return change_single(ctx, given, before_change);
    case RoadQuestion::Kind::multiple:
      return change_selection(ctx, given, before_change);
    case RoadQuestion::Kind::years:
      return change_years(ctx, given, before_change);
    case RoadQuestion::Kind::yes_no:
      return change_yes_no(ctx, given, before_change);
  }
  return false;
}

bool edit_paragraph_again(Context& ctx, const KeptParagraph& paragraph,
                          const BeforeChange& before_change) {
  const std::optional<std::string> text = ctx.facts.first_logtext(paragraph.name);
  if (!text) return false;
  const ExplainKeys explain(ctx);
  open_window(ctx.rt, windows::kText, paragraph.heading);
  EditRequest request;
  request.text = *text;
  request.left_header = "Suggested text for Decision";
  request.right_header = paragraph.name;
  request.message = "Please enter text to include in the decision";
  request.start = utf8::length(request.text);
  request.help_file = kHelpFile;
  EditResult result;
  try {
    const ConsultationRecord::RevisitScope revisit(ctx.record,
                                                   ctx.record.last_goal_with_paragraph(paragraph.name));
    const ConsultationRecord::PromptScope shown(
        ctx.record, {Prompt::Kind::paragraph, paragraph.name, paragraph.heading});
    result = edit_text(ctx.rt, request);
  } catch (RunAborted& aborted) {
    // Stopped from outside: what was typed is kept in the fact base.
    if (aborted.edited_text && *aborted.edited_text != *text) {
      ctx.facts.add_front(make_logtext(paragraph.name, *aborted.edited_text));
    }
    aborted.edited_text.reset();
    throw;
  }
  ctx.rt.remove_window();
  if (result.text == *text || !before_change()) return false;
  ctx.facts.add_front(make_logtext(paragraph.name, result.text));
  return true;
}

}  // namespace kovi
