#include "law/road.h"

#include <map>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/lists.h"
#include "base/reflow.h"
#include "facts/case_record.h"
#include "law/findings.h"
#include "law/inquiry.h"
#include "law/questions.h"
#include "law/rule_base.h"
#include "law/rules.h"
#include "law/suggestions.h"

namespace kovi {

namespace {

// The consultation walked over a fact base as it stands: establishing a
// finding gives what the fact base records (the rules decide only where it
// records nothing), nothing is asked, written or added, and every question
// the walk meets and every paragraph it would attach is noted.
class Walk : public Inquiry {
 public:
  explicit Walk(const FactBase& facts) : facts_(facts) {}

  const FactBase& fact_base() const override { return facts_; }

  bool establish(const Finding& finding) override {
    if (const auto done = settled_.find(finding); done != settled_.end()) return done->second;
    if (!walking_.insert(finding).second) return facts_.fact(finding);
    const std::string_view name = finding.empty() ? std::string_view() : finding.front();
    bool holds = facts_.fact(finding);
    bool derived = false;
    if (find_rule(name) != nullptr && finding.size() == 1) {
      derived = apply_rules(*this, finding);
      if (derived && !facts_.known_false(finding)) {
        holds = true;
        offer_paragraph(finding, "inferred");
      }
    }
    // The consultation puts the question of a finding that its rules did
    // not derive and did not mark as never to be asked.
    if (!derived && !facts_.ruleexists(finding)) {
      if (lookup_question_any_kind(name)) {
        answered(finding);
      } else if (finding.size() == 1 && (facts_.fact(finding) || facts_.nofact(finding))) {
        stop(RoadQuestion::Kind::yes_no, name, true);
      }
    }
    if (!holds && !lookup_question_any_kind(name)) offer_paragraph(finding, "not_inferred");
    walking_.erase(finding);
    settled_[finding] = holds;
    return holds;
  }

  void add_front(Record) override {}
  void add_end(Record) override {}
  void write(std::string_view) override {}
  void add_paragraph(std::string_view name, const Strings& lines, ParagraphMode mode) override {
    road.paragraphs.emplace(name);
    if (mode == ParagraphMode::prompt) {
      road.offered.emplace(std::string(name),
                           OfferedParagraph{"", reflow_text(join_with_blank(lines))});
    }
  }
  void offer_paragraph(const Finding& finding, std::string_view selector) override {
    if (finding.empty()) return;
    const std::optional<Suggestion> suggestion = lookup_suggestion(finding.front(), selector);
    if (!suggestion) return;
    road.paragraphs.insert(finding.front());
    road.offered.emplace(finding.front(),
                         OfferedParagraph{std::string(suggestion->title),
                                          reflow_text(join_with_blank(suggestion->lines))});
  }

  // The years as recorded; the paragraph of the years dialogue is the one
  // for the figure found: uncontested (cme1) or changed (cme2).
  std::optional<std::string> years_of_employment() override {
    std::optional<std::string> claimed = case_value(facts_, "years_cme_claimed");
    std::optional<std::string> found = case_value(facts_, names::cme);
    if (!claimed) return found;
    stop(RoadQuestion::Kind::years, names::cme, found.has_value());
    if (!found) return claimed;
    road.paragraphs.emplace(*claimed == *found ? names::cme1 : names::cme2);
    return found;
  }

  void ask(const Finding& finding) override { answered(finding); }

  Road road;

 private:
  // The paragraphs that follow from the recorded answer to the finding's
  // question, as the consultation attached them when it was answered.
  void answered(const Finding& finding) {
    if (finding.size() != 1) return;
    const std::string& name = finding.front();
    if (const std::optional<Question> single = lookup_question(name, QuestionKind::single)) {
      stop(RoadQuestion::Kind::single, name,
           facts_.fact(finding) || case_value(facts_, name).has_value());
      if (facts_.fact(finding)) {
        offer_paragraph(finding, "yes");
      } else if (const std::optional<std::string> answer = case_value(facts_, name)) {
        offer_paragraph(finding, *answer);
      }
      return;
    }
    const std::optional<Question> multiple = lookup_question(name, QuestionKind::multiple);
    if (!multiple) return;
    stop(RoadQuestion::Kind::multiple, name, facts_.fact(finding) || facts_.nofact(finding));
    if (facts_.nofact(finding)) {
      offer_paragraph(finding, "none");
      return;
    }
    // The selection: [name, n1, n2, ...], the newest first.
    Pattern pattern{{name}, false};
    pattern.positions.emplace_back(std::nullopt);
    FactMatches selections = facts_.match_facts(pattern);
    const Record* selection = selections.next();
    if (selection == nullptr) return;
    for (std::size_t i = 1; i < selection->size(); ++i) {
      const std::optional<long long> number = text_to_integer(selection->at(i));
      if (!number || *number < 1 || static_cast<std::size_t>(*number) > multiple->choices.size()) {
        continue;
      }
      offer_paragraph({multiple->choices[static_cast<std::size_t>(*number - 1)]}, "rebutted");
    }
  }

  // A question on the road, noted the first time it is met.
  void stop(RoadQuestion::Kind kind, std::string_view finding, bool is_answered) {
    if (!stopped_.emplace(finding).second) return;
    road.questions.push_back({kind, std::string(finding), is_answered});
  }

  const FactBase& facts_;
  std::set<std::string, std::less<>> stopped_;
  std::map<Finding, bool> settled_;
  std::set<Finding> walking_;
};

}  // namespace

std::optional<Road> walk_road(const FactBase& facts) {
  if (!case_value(facts, "case_number") || !case_value(facts, "claimant")) return std::nullopt;
  if (rule_base_for(facts) == nullptr) return std::nullopt;
  Walk walk(facts);
  walk.establish({std::string(names::eligible)});
  return std::move(walk.road);
}

std::optional<std::set<std::string>> attached_paragraphs(const FactBase& facts) {
  std::optional<Road> road = walk_road(facts);
  if (!road) return std::nullopt;
  return std::move(road->paragraphs);
}

}  // namespace kovi
