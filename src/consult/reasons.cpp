#include "consult/reasons.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "base/date_words.h"
#include "base/trim.h"
#include "base/utf8.h"
#include "base/wrap.h"
#include "consult/exhibit_table.h"
#include "consult/why.h"
#include "facts/case_record.h"
#include "facts/record_text.h"
#include "law/benefits_month.h"
#include "law/findings.h"
#include "law/findings_order.h"
#include "law/goal_words.h"
#include "law/questions.h"
#include "law/rebuttal.h"
#include "law/rule_base.h"
#include "law/thresholds.h"
#include "platform/visible_text.h"

namespace kovi {

namespace {

namespace n = names;

// The text of the report, wrapped at its width.
class Text {
 public:
  // A paragraph of the report: its first row at indent, the rows after it
  // at indent + hang.
  void line(std::string_view text, std::size_t indent = 0, std::size_t hang = 2) {
    const std::string margin(indent, ' ');
    for (std::string& row : wrap_cited(margin + std::string(text), kReasonsWidth, indent + hang)) {
      out_ += row;
      out_ += '\n';
    }
  }
  // A row as it is (a row of a table, already within the width).
  void row(std::string_view text) {
    out_.append(text);
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    out_ += '\n';
  }
  // Every line of a text wrapped at the report's width, rows after the
  // first of a line at indent, each row as row() gives it.
  void wrapped(std::string_view text, std::size_t indent) {
    append_wrapped_text(out_, text, kReasonsWidth, indent);
  }
  void reserve(std::size_t size) { out_.reserve(size); }
  void blank() { out_ += '\n'; }
  void heading(std::string_view text) {
    blank();
    row(text);
    row(std::string(utf8::length(text), '-'));
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// A cell of a table: the text cut or padded to the width, a blank after it.
std::string cell(std::string_view text, std::size_t width) {
  std::string out(utf8::substr(text, 0, width));
  out.append(width - utf8::length(out) + 1, ' ');
  return out;
}

std::string_view name_of(const Goal& goal) {
  return goal.finding.empty() ? std::string_view() : std::string_view(goal.finding.front());
}

// A field of nothing but blanks (or empty): the case file leaves it unset.
bool is_blank(std::string_view value) {
  return value.find_first_not_of(' ') == std::string_view::npos;
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// "conclusion 3", "conclusions 2, 4 and 5".
std::string conclusions_named(const std::vector<int>& numbers) {
  if (numbers.empty()) return "";
  std::string out = numbers.size() == 1 ? "conclusion " : "conclusions ";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out += i + 1 == numbers.size() ? " and " : ", ";
    out += std::to_string(numbers[i]);
  }
  return out;
}

std::string_view rebuttal_citation(std::string_view statement) {
  for (const RebuttalStatement& s : kRebuttalAlive) {
    if (s.text == statement) return s.citation;
  }
  for (const RebuttalStatement& s : kRebuttalDead) {
    if (s.text == statement) return s.citation;
  }
  return "";
}

// The statements of an answer to a rebuttal question ("; " between them),
// each with its provision.
std::string statements_cited(std::string_view answer) {
  if (answer.empty()) return "none selected";
  std::string out;
  std::size_t start = 0;
  while (start <= answer.size()) {
    std::size_t end = answer.find("; ", start);
    if (end == std::string_view::npos) end = answer.size();
    const std::string_view statement = answer.substr(start, end - start);
    if (!out.empty()) out += "; ";
    out += quoted(statement);
    const std::string_view citation = rebuttal_citation(statement);
    if (!citation.empty()) out += " (Sec. " + std::string(citation) + ")";
    start = end + 2;
  }
  return out;
}

class Reasons {
 public:
  Reasons(const ConsultationRecord& record, const FactBase& facts, std::string_view trace,
          const std::set<std::string>& left_out)
      : record_(record), facts_(facts), trace_(trace), left_out_(left_out) {}

  std::string write() {
    // Room for the report at once: the trace (most of a long report) with
    // the margins and line ends its wrapping adds, and the rest.
    text_.reserve(trace_.size() + trace_.size() / 16 + 65536);
    header();
    outcome();
    conclusions();
    weighings();
    answers();
    unanswered();
    paragraphs();
    trace();
    return text_.take();
  }

 private:
  const Goal& goal(int id) const { return record_.goals()[static_cast<std::size_t>(id)]; }

  // The number of the conclusion a goal stands for, from 1; 0 for none.
  int number(int id) const {
    const int settling = record_.settling_goal(id);
    return settling >= 0 ? goal(settling).order + 1 : 0;
  }

  // A question whose answer is a value rather than yes or no (the number of
  // dependents).
  static bool answers_with_a_value(const Goal& g) {
    const std::optional<Question> q = lookup_question(name_of(g), QuestionKind::single);
    return q && !(q->choices == Strings{"yes", "no"});
  }

  // "Established: the miner has died." and the like.
  std::string statement(const Goal& g) const {
    const FindingWords words = claim_rule_base(facts_).finding_words(name_of(g));
    if (g.settled == Settled::answered && answers_with_a_value(g) && g.answer) {
      return "Answered: " + std::string(words.decides) + ": " + g.answer->answer + ".";
    }
    // A finding without a provision of its own (the judge's finding under
    // Part 410) takes that of the alternative it served.
    const std::string_view citation =
        words.citation.empty() && g.serves != nullptr ? g.serves->citation : words.citation;
    return std::string(g.holds ? "Established: " : "Not established: ") +
           std::string(words.decides) + cited(citation) + ".";
  }

  void header() {
    text_.row("REASONS FOR THE DECISION");
    const std::optional<std::string> number = case_value(facts_, "case_number");
    const std::optional<std::string> claimant = case_value(facts_, "claimant");
    if (number || claimant) {
      text_.line("Case " + trim_trailing_blanks(number.value_or("")) +
                 (claimant ? ", " + trim_trailing_blanks(*claimant) : std::string()));
    }
  }

  // The claim: the goal of the top finding sought on its own.
  std::optional<int> claim() const {
    for (std::size_t i = 0; i < record_.goals().size(); ++i) {
      const Goal& g = record_.goals()[i];
      if (g.parent < 0 && name_of(g) == n::eligible && g.settled != Settled::open) {
        return static_cast<int>(i);
      }
    }
    return std::nullopt;
  }

  // The month the order pays benefits from, and the rule that chose it.
  void paid_from() {
    const std::optional<BenefitsMonth> paid = benefits_month(facts_);
    if (!paid) return;
    text_.line("Paid from: " + std::string(month_name(paid->month)) + " " +
                   std::to_string(paid->year) + ", " + std::string(paid->rule) +
                   cited(paid->citation) + ".",
               0, 11);
  }

  void outcome() {
    text_.blank();
    const bool awarded = facts_.fact({std::string(n::eligible)});
    if (governed_by_part_718(facts_)) {
      // The draft decides nothing: it leaves the findings and the order to
      // the judge.
      text_.line("Outcome: none drafted. Part 718 governs the claim" +
                     cited(thresholds::kPart718From.citation) +
                     ": the findings and the order are the judge's to write.",
                 0, 9);
    } else {
      text_.line(std::string("Outcome: ") +
                 (awarded ? "benefits are awarded." : "benefits are denied."));
    }
    if (awarded) paid_from();
    const std::optional<int> c = claim();
    if (!c) {
      if (rule_base_for(facts_) == nullptr) {
        text_.line("Route: none. " + filing_not_before() + " before " +
                       std::string(text_of(thresholds::kClaimsFiledBefore.date).view()) +
                       ": the interim presumption covers only the claims filed before then" +
                       cited(thresholds::kClaimsFiledBefore.citation) +
                       ". The consultation did not run.",
                   0, 7);
      } else {
        text_.line("Route: none. The consultation did not reach the claim.", 0, 7);
      }
      return;
    }
    const Goal& g = goal(*c);
    if (g.rule == nullptr) {
      text_.line("Route: the claim was settled without its rule: " + statement(g), 0, 7);
      return;
    }
    bool first = true;
    for (const Alternative& alternative : g.rule->alternatives) {
      std::vector<int> used;
      for (int child : g.children) {
        if (goal(child).serves == &alternative) used.push_back(child);
      }
      if (used.empty() && g.held != &alternative) continue;
      std::string line = std::string(first ? "Route: " : "       ") +
                         std::string(cited(alternative.citation).substr(2)) + " ";
      first = false;
      if (g.held == &alternative) {
        line += "held: " + std::string(alternative.summary) + route_detail(used);
      } else {
        line += "did not hold: " + that_statement(goal_or_earlier(used.back())) + " (" +
                conclusions_named({number(used.back())}) + ")" + invoked_before(used);
      }
      text_.line(line + ".", 0, 9);
    }
  }

  // "not established that the miner has died".
  static std::string that_statement(const Goal& g) {
    return std::string(g.holds ? "established that " : "not established that ") +
           std::string(finding_words(name_of(g)).decides);
  }

  const Goal& goal_or_earlier(int id) const { return goal(std::max(record_.settling_goal(id), 0)); }

  // For a route that stopped after a medical standard was met (the
  // presumption rebutted): the standard that had invoked it.
  std::string invoked_before(const std::vector<int>& used) const {
    for (int child : used) {
      const Goal& g = goal_or_earlier(child);
      if (name_of(g) == n::meets_727_203a && g.held != nullptr && child != used.back()) {
        return "; the interim presumption had been invoked: " + std::string(g.held->summary) +
               cited(g.held->citation) + " (" + conclusions_named({number(child)}) + ")";
      }
    }
    return "";
  }

  // The medical standard that invoked the presumption, and the conclusions
  // the route used.
  std::string route_detail(const std::vector<int>& used) const {
    std::string out;
    for (int child : used) {
      const Goal& g = goal_or_earlier(child);
      if (name_of(g) == n::meets_727_203a && g.held != nullptr) {
        out +=
            "; the medical standard met: " + std::string(g.held->summary) + cited(g.held->citation);
      }
    }
    std::vector<int> numbers;
    numbers.reserve(used.size());
    for (int child : used) numbers.push_back(number(child));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    if (!numbers.empty()) out += " (" + conclusions_named(numbers) + ")";
    return out;
  }

  // Why a claim is not one filed before April 1, 1980, in words: the date
  // it was filed, or that the case file gives none or one that cannot be
  // read.
  std::string filing_not_before() const {
    const std::optional<std::string> filed = case_value(facts_, "date_claim_filed");
    if (!filed || is_blank(*filed))
      return "There is no filing date in the case file, so it is not shown to be filed";
    if (const std::optional<std::string> words = date_words(*filed)) {
      return "The claim was filed on " + *words + ", not";
    }
    return "The filing date in the case file, " + quoted(*filed) +
           ", cannot be read, so it is not shown to be filed";
  }

  // The date of death the case file gives, in words.
  std::string death_in_words() const {
    const std::optional<std::string> died = case_value(facts_, "date_of_death");
    if (!died || is_blank(*died)) return "; no date of death in the case file";
    if (const std::optional<std::string> words = date_words(*died)) {
      return "; the case file gives the date of death as " + *words;
    }
    return "; the date of death in the case file cannot be read: " + quoted(*died);
  }

  // What the case record gives for a finding its rule tests.
  std::string case_record_detail(const Goal& g) const {
    const std::string_view name = name_of(g);
    if (name == n::miner_dead || name == n::dead_before_3_1_78) return death_in_words();
    if (name == n::cme_25_or_more || name == n::cme_10_or_more) return years_in_words(g);
    if (name == n::positive_ventilatory_evidence) return height_in_words(g);
    return "";
  }

  // The miner's height, when the judge was asked it for the weighing.
  std::string height_in_words(const Goal& g) const {
    for (const Answer& a : record_.answers()) {
      if (!a.height || a.goal < 0 || &goal(a.goal) != &g) continue;
      if (a.unanswered) return "; the miner's height left unknown (Esc): the flags decided";
      return "; the miner's height " + a.answer + " inches (the judge's answer)";
    }
    return "";
  }

  // The years found, and how the judge came to them.
  std::string years_in_words(const Goal& g) const {
    const std::optional<std::string> value = case_value(facts_, n::cme);
    std::string out = value ? "; the years found: " + trim_blanks(*value) : "; no years are found";
    if (g.years_answer < 0) return out;
    const Answer& a = record_.answers()[static_cast<std::size_t>(g.years_answer)];
    const std::string claimed = case_value(facts_, "years_cme_claimed").value_or("");
    const std::string figure = trim_blanks(claimed);
    if (a.unanswered)
      return out + " (the " + figure + " claimed: the judge left the figure with Esc)";
    if (a.answer == claimed) return out + " (the judge confirmed the " + figure + " claimed)";
    return out + " (the judge's figure; " + figure + " were claimed)";
  }

  std::string weighing_detail(const Goal& g) const {
    if (!g.weighing) return "";
    const WeighingReport& w = *g.weighing;
    if (!w.weighed) return "; " + std::string(w.selection);
    return "; the weighing counted " + std::to_string(w.counts.positive) + " of " +
           std::to_string(w.counts.total) + " positive (see the " +
           std::string(evidence_name(w.evidence)) + " below)";
  }

  std::string used_detail(const Goal& g, const Alternative* alternative) const {
    std::vector<int> numbers;
    for (int child : g.children) {
      if (alternative == nullptr || goal(child).serves == alternative) {
        const int number_of = number(child);
        if (number_of > 0 &&
            std::find(numbers.begin(), numbers.end(), number_of) == numbers.end()) {
          numbers.push_back(number_of);
        }
      }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers.empty() ? "" : "; using " + conclusions_named(numbers);
  }

  std::string settled_by(const Goal& g) const {
    switch (g.settled) {
      case Settled::recorded:
      case Settled::recorded_false:
        return "Settled by the case file, which records " + recorded_in_words(g.recorded_as) + ".";
      case Settled::rule:
        if (g.held == nullptr) {
          return "Settled by what its rule recorded on the way" + used_detail(g, nullptr) + ".";
        }
        return "Settled by " +
               (g.held->citation.empty() ? std::string("its rule")
                                         : cited(g.held->citation).substr(2)) +
               ": " + std::string(g.held->summary) + case_record_detail(g) + weighing_detail(g) +
               used_detail(g, g.held) + ".";
      case Settled::rule_gave_up:
        return "No alternative of its rule held" +
               (g.rule != nullptr ? cited(g.rule->citation) : std::string()) +
               case_record_detail(g) + weighing_detail(g) + used_detail(g, nullptr) + ".";
      case Settled::answered:
        return "Settled by the judge's answer to " + quoted(g.answer->question) + ": " +
               answer_text(*g.answer) + ".";
      case Settled::unanswered:
        return "NOT ANSWERED: " + quoted(g.answer->question) +
               " was left with Esc; it counts as not established.";
      case Settled::unsettled:
        return "No rule and no answer settled it.";
      case Settled::open:
      case Settled::earlier:
        break;
    }
    return "";
  }

  // What the case file's record of a finding says, in words: "it as
  // established", "it as not established", "the answer no". Any other record
  // is given as it stands.
  static std::string recorded_in_words(std::string_view recorded_as) {
    ParseError error;
    const std::optional<std::vector<Record>> records = parse_records(recorded_as, &error);
    if (!records || records->size() != 1) return std::string(recorded_as);
    const Record& r = records->front();
    if (r.kind() == Kind::nofact) return "it as not established";
    if (r.kind() != Kind::fact || r.size() == 0) return std::string(recorded_as);
    if (r.size() == 1) return "it as established";
    if (r.size() == 2 && r.at(1) == "no") return "the answer no";
    return std::string(recorded_as);
  }

  static std::string answer_text(const Answer& a) {
    const bool selection = a.question == "Which of the following are true?";
    if (selection) return statements_cited(a.answer);
    if (a.question.starts_with("Is [")) {
      return quoted(a.answer) + (a.answer == "yes" ? " (counted as yes)" : " (counted as no)");
    }
    return a.answer;
  }

  void conclusions() {
    text_.heading("CONCLUSIONS, IN THE ORDER REACHED");
    const std::vector<int> ids = record_.conclusions();
    if (ids.empty()) text_.line("None: no finding was sought.");
    for (int id : ids) {
      const Goal& g = goal(id);
      const std::string label = std::to_string(g.order + 1) + ". ";
      text_.line(label + statement(g), 0, label.size());
      text_.line(settled_by(g), label.size(), 2);
      if (!g.paragraphs.empty()) {
        std::string keys;
        for (const std::string& key : g.paragraphs) keys += (keys.empty() ? "" : ", ") + key;
        text_.line("Paragraphs: " + keys + ".", label.size(), 2);
      }
    }
  }

  void weighings() {
    bool any = false;
    for (int id : record_.conclusions()) {
      const Goal& g = goal(id);
      if (!g.weighing) continue;
      if (!any) text_.heading("THE WEIGHING OF THE EVIDENCE");
      if (any) text_.blank();
      any = true;
      weighing_table(*g.weighing, g.order + 1);
    }
  }

  // The weighing of one kind of evidence: what it selected, the table of
  // its exhibits and what it counted.
  void weighing_table(const WeighingReport& w, int conclusion) {
    std::string title(evidence_name(w.evidence));
    title[0] = static_cast<char>(title[0] >= 'a' ? title[0] - 32 : title[0]);
    text_.line(title + cited(evidence_citation(w.evidence)) + " (conclusion " +
               std::to_string(conclusion) + ")");
    if (w.weighed) {
      text_.line("Selected: " + std::string(w.selection) + ".", 2, 10);
    } else {
      text_.line("Not weighed: " + std::string(w.selection) + ".", 2, 13);
    }
    if (w.records_total > 0) exhibit_rows(exhibit_table(w), w);
    if (w.other_length > 0) {
      text_.line(std::to_string(w.other_length) +
                     (w.other_length == 1 ? " record of another length is"
                                          : " records of another length are") +
                     " not weighed.",
                 2, 2);
    }
    if (w.weighed) counted(w.counts);
  }

  // The exhibits in columns: exhibit, what the record gives, who read it or
  // how it was made (not for a blood gas study), selected, positive.
  void exhibit_rows(const ExhibitTable& table, const WeighingReport& w) {
    std::size_t values = 14, by = 28;
    if (table.evidence == Evidence::ventilatory) {
      values = 18;
      by = 24;
    } else if (table.evidence == Evidence::blood_gas) {
      values = 43;
      by = 0;
    }
    const auto row = [&](std::string_view exhibit, std::string_view v, std::string_view b,
                         std::string_view selected, std::string_view positive) {
      std::string r = "  " + cell(exhibit, 12) + cell(v, values);
      if (by > 0) r += cell(b, by);
      r += cell(selected, 9) + std::string(positive);
      text_.row(r);
    };
    row("Exhibit", table.values_heading, table.reader_heading, "Selected", "Positive");
    for (const ExhibitRow& r : table.rows) {
      row(r.exhibit, r.values, r.reader, r.selected ? "yes" : "no", r.positive ? "yes" : "no");
    }
    if (table.unlisted > 0) {
      text_.line("... and " + std::to_string(table.unlisted) + " more records, not listed (" +
                     std::to_string(w.selected_total) + " selected in all, " +
                     std::to_string(w.positive_total) + " of them positive).",
                 2, 2);
    }
  }

  void counted(const Counts& counts) {
    std::string line = "Counted: " + std::to_string(counts.positive) + " of " +
                       std::to_string(counts.total) + " positive: ";
    if (counts.total > 0 && counts.positive == counts.total) {
      line += "all positive, established.";
    } else if (counts.positive == 0) {
      line += counts.total == 0 ? "nothing selected, not established."
                                : "none positive, not established.";
    } else {
      line += "a conflict, put to the judge.";
    }
    text_.line(line, 2, 2);
  }

  void answers() {
    text_.heading("THE JUDGE'S ANSWERS");
    const std::vector<Answer>& all = record_.answers();
    if (all.empty()) text_.line("None: no question was put.");
    for (std::size_t i = 0; i < all.size(); ++i) {
      const Answer& a = all[i];
      const std::string label = std::to_string(i + 1) + ". ";
      const bool years = a.question.starts_with("The years of coal-mine employment");
      std::string line = label + (years || a.height ? a.question : quoted(a.question)) + ": ";
      if (a.unanswered) {
        line += "left unanswered (Esc)";
      } else {
        line += a.height ? a.answer + " inches" : answer_text(a);
      }
      text_.line(line + ".", 0, label.size());
    }
  }

  void unanswered() {
    text_.heading("QUESTIONS LEFT UNANSWERED");
    bool any = false;
    for (const Answer& a : record_.answers()) {
      if (!a.unanswered) continue;
      any = true;
      if (a.height) {
        text_.line(height_left_open(a), 0, 2);
        continue;
      }
      const bool years = a.question.starts_with("The years of coal-mine employment");
      std::string line =
          "! " + (years ? a.question + " were" : quoted(a.question) + " was") + " left with Esc: ";
      if (years) {
        line += "the years claimed stand as found.";
      } else {
        line += "it counts as not established.";
        if (const std::optional<int> resting = resting_on(a.goal)) {
          line += " Conclusion " + std::to_string(number(*resting)) + " (" +
                  that_statement(goal(*resting)) + ") rests on it.";
        }
      }
      text_.line(line, 0, 2);
    }
    if (!any) text_.line("None: every question put was answered.");
  }

  // The miner's height left with Esc: the ventilatory studies went by their
  // flags, and the conclusion of the weighing rests on it.
  std::string height_left_open(const Answer& a) const {
    std::string line = "! " + a.question +
                       " was left with Esc: the ventilatory studies are judged by their flags, "
                       "not by their values against the table of Sec. 727.203(a)(2).";
    if (const int resting = a.goal >= 0 ? number(a.goal) : 0; resting > 0) {
      line += " Conclusion " + std::to_string(resting) + " (" +
              that_statement(goal(record_.settling_goal(a.goal))) + ") rests on it.";
    }
    return line;
  }

  // The conclusion that rests on a goal left unanswered: its goal's, when
  // the alternative that held used it or the rule gave up after it.
  std::optional<int> resting_on(int id) const {
    if (id < 0) return std::nullopt;
    const Goal& g = goal(id);
    if (g.parent < 0) return std::nullopt;
    const Goal& parent = goal(g.parent);
    if ((parent.held != nullptr && g.serves == parent.held) ||
        parent.settled == Settled::rule_gave_up) {
      return g.parent;
    }
    return std::nullopt;
  }

  void paragraphs() {
    text_.heading("PARAGRAPHS OF THE DECISION, BY KEY");
    // Each key once, however many paragraphs the fact base holds.
    Strings keys;
    std::unordered_set<std::string> seen;
    for (const Record& r : facts_.records(Kind::logtext)) {
      std::string key(r.at(0));
      if (seen.insert(key).second) keys.push_back(std::move(key));
    }
    // In the order the findings print them, then the rest.
    Strings ordered;
    std::unordered_set<std::string> in_findings;
    for (std::string_view key : claim_rule_base(facts_).findings_order) {
      if (seen.count(std::string(key)) != 0 && in_findings.emplace(key).second) {
        ordered.emplace_back(key);
      }
    }
    for (std::string& key : keys) {
      if (in_findings.count(key) == 0) ordered.push_back(std::move(key));
    }
    if (ordered.empty()) text_.line("None.");
    for (const std::string& key : ordered) {
      std::string line = key + ": ";
      const std::optional<int> by = attached_by(key);
      if (by) {
        line += "attached by conclusion " + std::to_string(number(*by)) + "; ";
      } else if (record_.case_file_paragraph(key)) {
        line += "from the case file; ";
      }
      const auto& order = claim_rule_base(facts_).findings_order;
      const bool in_order = std::find(order.begin(), order.end(), key) != order.end();
      if (left_out_.count(key) != 0) {
        line += "kept in the fact file, not printed: its conclusion no longer holds.";
      } else if (!in_order) {
        line += "not printed: the findings of the decision have no place for it.";
      } else {
        line += "printed in the findings.";
      }
      text_.line(line, 2, 4);
    }
  }

  // The goal that attached the newest paragraph of the key.
  std::optional<int> attached_by(std::string_view key) const {
    for (std::size_t i = record_.goals().size(); i-- > 0;) {
      const Strings& keys = record_.goals()[i].paragraphs;
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) return static_cast<int>(i);
    }
    return std::nullopt;
  }

  void trace() {
    text_.heading("THE TRACE OF THE CONSULTATION");
    text_.wrapped(trace_, 3);
  }

  const ConsultationRecord& record_;
  const FactBase& facts_;
  std::string_view trace_;
  const std::set<std::string>& left_out_;
  Text text_;
};

}  // namespace

std::string reasons_report(const ConsultationRecord& record, const FactBase& facts,
                           std::string_view trace, const std::set<std::string>& left_out) {
  // The report is this program's own text: a control character of a case
  // value (an exhibit label, a name, a line of the trace) gets the screen's
  // one-column stand-in, so the report never acts on the terminal that shows
  // it and its rows keep their width.
  return visible_report(Reasons(record, facts, trace, left_out).write());
}

}  // namespace kovi
