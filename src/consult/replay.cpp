#include "consult/replay.h"

#include <algorithm>
#include <optional>
#include <string>

#include "consult/answers.h"
#include "consult/case_file.h"
#include "consult/driver.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "platform/memory_runtime.h"

namespace kovi {

namespace {

// The answers as the fact base of the run holds them: what the menus, the
// years line input and the editor gave, or Esc where nothing is recorded.
class AnswersOfTheFactBase : public StandingAnswers {
 public:
  // years_left_open: the years were left with Esc when last asked.
  AnswersOfTheFactBase(const FactBase& facts, bool years_left_open)
      : facts_(facts), years_left_open_(years_left_open) {}

  int single(const Finding& finding, const Question& question) override {
    if (finding.empty()) return 0;
    const std::string& name = finding.front();
    std::optional<std::string> answer;
    if (facts_.fact(Finding{name})) {
      answer = "yes";
    } else {
      answer = case_value(facts_, name);
    }
    if (!answer) return 0;
    const auto at = std::find(question.choices.begin(), question.choices.end(), *answer);
    return at == question.choices.end() ? 0
                                        : static_cast<int>(at - question.choices.begin()) + 1;
  }

  std::vector<int> selection(const Finding& finding, const Question& /*question*/,
                             bool* escaped) override {
    *escaped = false;
    if (finding.empty()) return {};
    if (facts_.nofact(Finding{finding.front()})) return {};
    if (facts_.fact(Finding{finding.front()})) return recorded_selection(facts_, finding.front());
    *escaped = true;
    return {};
  }

  std::optional<std::string> years(std::string_view claimed) override {
    std::optional<std::string> found = case_value(facts_, names::cme);
    // Left with Esc, the claimed years stand; another figure was typed since.
    if (!found || (years_left_open_ && *found == claimed)) return std::nullopt;
    return found;
  }

  std::string yes_no(const Finding& finding) override {
    return facts_.fact(finding) ? "yes" : "no";
  }

  std::string paragraph(std::string_view name, std::string_view offered) override {
    return facts_.first_logtext(name).value_or(std::string(offered));
  }

 private:
  const FactBase& facts_;
  bool years_left_open_;
};

// The years were left with Esc when the consultation last asked for them.
bool years_left_open(const ConsultationRecord& record) {
  const int goal = record.last_years_goal();
  if (goal < 0) return false;
  const int answer = record.goals()[static_cast<std::size_t>(goal)].years_answer;
  return record.answers()[static_cast<std::size_t>(answer)].unanswered;
}

}  // namespace

bool replay_consultation(Context& ctx) {
  FactBase base;
  std::string error;
  if (!load_case_file(ctx.rt.files(), base, &error)) return false;
  // Nothing of it is shown: its screen is one of its own.
  MemoryRuntime out_of_sight;
  Context again(base, out_of_sight);
  AnswersOfTheFactBase answers(ctx.facts, years_left_open(ctx.record));
  again.standing = &answers;
  try {
    again.take_up();
    consult(again);
  } catch (const RunAborted&) {
    return false;
  }
  ctx.record.adopt(std::move(again.record));
  ctx.trace = std::move(again.trace);
  return true;
}

}  // namespace kovi
