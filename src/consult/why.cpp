#include "consult/why.h"

#include <optional>
#include <string_view>

#include "base/wrap.h"
#include "facts/record_text.h"
#include "law/findings.h"
#include "law/goal_words.h"
#include "law/questions.h"
#include "law/rebuttal.h"

namespace kovi {

namespace {

// At most this many exhibits are named in a sentence.
constexpr std::size_t kNamedExhibits = 6;

const Goal& goal_at(const ConsultationRecord& record, int id) {
  return record.goals()[static_cast<std::size_t>(id)];
}

std::string_view name_of(const Goal& goal) {
  return goal.finding.empty() ? std::string_view() : std::string_view(goal.finding.front());
}

std::string capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

// The provision a goal applies at the moment: the alternative its rule
// tries, else the provision of its finding, else that of the alternative it
// serves.
std::string_view goal_citation(const Goal& goal) {
  if (goal.trying != nullptr) return goal.trying->citation;
  const std::string_view own = finding_words(name_of(goal)).citation;
  if (!own.empty() || goal.serves == nullptr) return own;
  return goal.serves->citation;
}

// The citation of a rebuttal statement; nullopt for any other text.
std::optional<std::string_view> statement_citation(std::string_view text) {
  for (const RebuttalStatement& s : kRebuttalAlive) {
    if (s.text == text) return s.citation;
  }
  for (const RebuttalStatement& s : kRebuttalDead) {
    if (s.text == text) return s.citation;
  }
  return std::nullopt;
}

// The provisions of the statements of a rebuttal question: "Sec.
// 727.203(b)(1) to 727.203(b)(4)".
std::string statements_cited(std::string_view question) {
  const bool dead = question == names::rebuttal_dead;
  const std::string_view from =
      dead ? kRebuttalDead.front().citation : kRebuttalAlive.front().citation;
  const std::string_view to = dead ? kRebuttalDead.back().citation : kRebuttalAlive.back().citation;
  return "Sec. " + std::string(from) + " to " + std::string(to);
}

bool resolves_a_conflict(const ConsultationRecord& record, const Goal& goal);

// What is asked of the judge for the goal.
std::string question_line(const ConsultationRecord& record, const Goal& goal) {
  const std::string_view name = name_of(goal);
  // A conflict of the exhibits the goal above weighed.
  if (resolves_a_conflict(record, goal)) {
    return weighing_sentence(*goal_at(record, goal.parent).weighing) +
           ": you are asked to resolve them.";
  }
  if (const std::optional<Question> q = lookup_question_any_kind(name)) {
    if (q->kind == QuestionKind::multiple) {
      return "You are asked which of the statements are true: any one of them rebuts the "
             "interim presumption (" +
             statements_cited(name) + ").";
    }
    return "You are asked: \"" + std::string(q->text) + "\"";
  }
  return "You are asked whether " + list_notation(goal.finding) +
         " is a fact: no rule and no question of the catalogue settle it.";
}

// The goal's question weighs a conflict of the exhibits its parent weighed.
bool resolves_a_conflict(const ConsultationRecord& record, const Goal& goal) {
  if (goal.parent < 0) return false;
  const Goal& parent = goal_at(record, goal.parent);
  return parent.weighing && parent.weighing->weighed &&
         evidence_finding(parent.weighing->evidence) == name_of(parent);
}

// A question that decides a finding of its own: not the judge's answer to a
// conflict (the conflict says what it decides) nor a number.
bool decides_itself(const ConsultationRecord& record, const Goal& goal) {
  if (resolves_a_conflict(record, goal)) return false;
  const std::optional<Question> q = lookup_question_any_kind(name_of(goal));
  return !q || q->kind == QuestionKind::multiple || q->choices == Strings{"yes", "no"};
}

// The chain from the goal up to the claim: what each goal does for the goal
// it serves. The first line begins "That" unless lines before it already
// lead into it.
void add_chain(const ConsultationRecord& record, int from, bool that, Strings& lines) {
  for (int child = from; child >= 0;) {
    const Goal& goal = goal_at(record, child);
    if (goal.parent < 0) break;
    const Goal& parent = goal_at(record, goal.parent);
    // The alternative the parent was trying when it sought the goal (the
    // one it tries now while the goal is open; kept after it closed).
    const GoalLink link = goal_link(name_of(goal), name_of(parent), goal.serves);
    if (!link.words.empty()) {
      lines.push_back((that ? "That " : "which ") + link.words + cited(link.citation) + ",");
      that = false;
    }
    if (link.last) break;
    child = goal.parent;
  }
}

// The exhibits a weighing selected, with the judgement of each: "DX-7
// positive, DX-8 negative, both by ...".
std::string selected_exhibits(const WeighingReport& report) {
  std::string out;
  std::size_t named = 0;
  for (const WeighedRecord& r : report.records) {
    if (!r.selected) continue;
    if (named == kNamedExhibits) break;
    if (named > 0) out += ", ";
    out += r.exhibit + (r.positive ? " positive" : " negative");
    ++named;
  }
  if (report.selected_total > named) {
    out += ", and " + std::to_string(report.selected_total - named) + " more";
  }
  if (!report.selected_by.empty() && report.selected_total > 0) {
    const std::string_view all = report.selected_total == 1   ? ""
                                 : report.selected_total == 2 ? "both "
                                                              : "all ";
    out += ", " + std::string(all) + "by " + std::string(report.selected_by);
  }
  return out;
}

}  // namespace

std::string cited(std::string_view citation) {
  if (citation.empty()) return "";
  if (citation.front() >= '0' && citation.front() <= '9') return ", Sec. " + std::string(citation);
  return ", " + std::string(citation);
}

std::string weighing_sentence(const WeighingReport& report) {
  const std::string name(evidence_name(report.evidence));
  if (!report.weighed) return capitalized(std::string(report.selection));
  const Counts& c = report.counts;
  const std::string counts = std::to_string(c.positive) + " of " + std::to_string(c.total);
  if (c.total == 0) return "No " + name + " were selected (0 of 0)";
  const std::string exhibits = selected_exhibits(report);
  if (c.positive == c.total) {
    return "The " + name + " weighed are all positive (" + counts + ": " + exhibits + ")";
  }
  if (c.positive == 0) {
    return "The " + name + " weighed are all negative (" + counts + ": " + exhibits + ")";
  }
  return "The " + name + " conflict (" + counts + " positive: " + exhibits + ")";
}

namespace {

// Why the miner's height is asked, up to the claim.
void add_height_lines(const ConsultationRecord& record, int top, Strings& lines) {
  lines.push_back(
      "The case file gives no height of the miner, and a ventilatory study gives its FEV1 and "
      "MVV: you are asked for the height in whole inches (40 to 96).");
  lines.push_back(
      "That decides whether the ventilatory studies qualify by the table of Sec. "
      "727.203(a)(2), by its row for the miner's height (left unknown, their flags decide),");
  if (top < 0) return;
  const Goal& goal = goal_at(record, top);
  lines.push_back("which decides whether " + std::string(finding_words(name_of(goal)).decides) +
                  ",");
  add_chain(record, top, false, lines);
}

}  // namespace

Why why_now(const ConsultationRecord& record) {
  Why why;
  why.heading = "Why this question:";
  const Prompt* prompt = record.prompt();
  const int top = record.stack().empty() ? -1 : record.stack().back();
  if (top < 0 && prompt == nullptr) {
    why.lines.push_back("No finding is being sought at the moment.");
    return why;
  }

  if (prompt != nullptr && prompt->kind == Prompt::Kind::paragraph) {
    why.heading = "Why this paragraph:";
    why.lines.push_back("You are asked to edit the paragraph \"" + prompt->title +
                        "\", which the decision files under " + prompt->name + ".");
    if (top < 0) return why;
    const Goal& goal = goal_at(record, top);
    if (goal.weighing) why.lines.push_back(weighing_sentence(*goal.weighing) + ".");
    if (const std::optional<std::string_view> citation = statement_citation(prompt->name)) {
      why.lines.push_back("It states that \"" + prompt->name + "\"" + cited(*citation) + ",");
    } else {
      why.lines.push_back("It states the finding on whether " +
                          std::string(finding_words(name_of(goal)).decides) +
                          cited(goal_citation(goal)) + ",");
    }
    add_chain(record, top, false, why.lines);
  } else if (prompt != nullptr && prompt->kind == Prompt::Kind::height) {
    add_height_lines(record, top, why.lines);
  } else if (prompt != nullptr && prompt->kind == Prompt::Kind::years) {
    why.lines.push_back("The claimant claimed " + prompt->name +
                        " years of coal-mine employment: you are asked to confirm the figure or "
                        "enter the years found.");
    if (top < 0) return why;
    const Goal& goal = goal_at(record, top);
    why.lines.push_back("That decides whether " +
                        std::string(finding_words(name_of(goal)).decides) +
                        cited(goal_citation(goal)) + ",");
    add_chain(record, top, false, why.lines);
  } else {
    const Goal& goal = goal_at(record, top);
    why.lines.push_back(question_line(record, goal));
    // What the question decides, unless the line before says it (a conflict
    // of the exhibits) or its answer is a number.
    if (decides_itself(record, goal)) {
      why.lines.push_back("That decides whether " +
                          std::string(finding_words(name_of(goal)).decides) +
                          cited(goal_citation(goal)) + ",");
      add_chain(record, top, false, why.lines);
    } else {
      add_chain(record, top, true, why.lines);
    }
  }
  // The chain ends with the claim: its last line with a full stop.
  std::string& last = why.lines.back();
  if (!last.empty() && last.back() == ',') last.back() = '.';
  return why;
}

std::vector<std::string> wrap_cited(std::string_view line, std::size_t width, std::size_t indent) {
  // The blank after "Sec." becomes a no-break space while the line is
  // wrapped (wrap_words breaks only at blanks), and a blank again after.
  constexpr std::string_view kSec = "Sec. ";
  constexpr std::string_view kGlued = "Sec.\xc2\xa0";
  std::string glued;
  for (std::size_t at = 0;;) {
    const std::size_t found = line.find(kSec, at);
    glued.append(
        line.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    if (found == std::string_view::npos) break;
    glued.append(kGlued);
    at = found + kSec.size();
  }
  std::vector<std::string> rows = wrap_words(glued, width, indent);
  for (std::string& row : rows) {
    for (std::size_t at = row.find(kGlued); at != std::string::npos; at = row.find(kGlued, at)) {
      row.replace(at, kGlued.size(), kSec);
    }
  }
  return rows;
}

std::vector<std::string> why_rows(const Why& why, std::size_t width) {
  std::vector<std::string> rows{why.heading};
  for (const std::string& line : why.lines) {
    for (std::string& row : wrap_cited("  " + line, width, 4)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kovi
