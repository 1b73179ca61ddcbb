#include "law/findings.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "law/findings_order.h"
#include "law/inquiry.h"
#include "law/questions.h"
#include "law/rebuttal.h"
#include "law/rules.h"
#include "law/suggestions.h"

namespace kovi {
namespace {

bool is_statement(std::string_view text) {
  for (const RebuttalStatement& s : kRebuttalAlive) {
    if (s.text == text) return true;
  }
  for (const RebuttalStatement& s : kRebuttalDead) {
    if (s.text == text) return true;
  }
  return false;
}

// A name the rule base may file a paragraph under: a declared name or a
// rebuttal statement.
bool paragraph_key(std::string_view name) {
  return declared_role(name).has_value() || is_statement(name);
}

// Runs the rules without a consultation: every finding a rule asks for is
// answered by a coin, and every name the rules touch is collected.
class ProbingInquiry : public Inquiry {
 public:
  explicit ProbingInquiry(unsigned seed) : coin_(seed) {}

  const FactBase& fact_base() const override { return facts_; }
  bool establish(const Finding& finding) override {
    established.insert(finding.front());
    if (facts_.fact(finding)) return true;
    const bool holds = (coin_() & 1U) != 0;
    facts_.add_front(holds ? make_fact(finding) : make_nofact(finding));
    return holds;
  }
  void add_front(Record record) override {
    recorded.insert(std::string(record.at(0)));
    facts_.add_front(std::move(record));
  }
  void add_end(Record record) override {
    recorded.insert(std::string(record.at(0)));
    facts_.add_end(std::move(record));
  }
  void write(std::string_view) override {}
  void add_paragraph(std::string_view name, const Strings&, ParagraphMode) override {
    paragraphs.insert(std::string(name));
  }
  void offer_paragraph(const Finding& finding, std::string_view) override {
    paragraphs.insert(finding.front());
  }
  std::optional<std::string> years_of_employment() override {
    switch (coin_() % 4) {
      case 0:
        return std::nullopt;
      case 1:
        return "9";
      case 2:
        return "12";
      default:
        return "30";
    }
  }
  void ask(const Finding& finding) override { established.insert(finding.front()); }

  std::set<std::string> established;
  std::set<std::string> recorded;
  std::set<std::string> paragraphs;

 private:
  FactBase facts_;
  std::minstd_rand coin_;
};

TEST(DeclaredNames, EveryNameTheRulesUseIsDeclared) {
  std::set<std::string> established, recorded, paragraphs;
  for (const Rule& rule : rule_table()) {
    EXPECT_EQ(declared_role(rule.finding), NameRole::finding) << rule.finding;
    for (unsigned seed = 1; seed <= 800; ++seed) {
      ProbingInquiry inquiry(seed);
      // The cases of a deceased and of a living miner.
      if (seed % 2 == 0) inquiry.add_front(make_fact({std::string(names::miner_dead)}));
      inquiry.add_front(make_fact({"date_of_death", seed % 3 == 0 ? "        " : "021077  "}));
      inquiry.add_front(make_fact({"miner", "JOHN"}));
      if (seed % 7 < 3) inquiry.add_front(make_fact({"claimant", "MARY"}));
      if (seed % 5 == 0) inquiry.add_front(make_nofact({"cme_10_or_more"}));
      apply_rules(inquiry, {std::string(rule.finding)});
      established.insert(inquiry.established.begin(), inquiry.established.end());
      recorded.insert(inquiry.recorded.begin(), inquiry.recorded.end());
      paragraphs.insert(inquiry.paragraphs.begin(), inquiry.paragraphs.end());
    }
  }
  // The probe reached the findings of every route.
  EXPECT_TRUE(established.count(std::string(names::rebuttal_dead)));
  EXPECT_TRUE(established.count(std::string(names::positive_lay_evidence)));
  EXPECT_TRUE(established.count(std::string(names::eligible_410_judge)));
  for (const std::string& name : established) {
    EXPECT_EQ(declared_role(name), NameRole::finding) << name;
  }
  const std::set<std::string> case_fields = {"date_of_death", "miner", "claimant"};
  for (const std::string& name : recorded) {
    if (case_fields.count(name)) continue;
    EXPECT_TRUE(declared_role(name).has_value()) << name;
  }
  for (const std::string& name : paragraphs) EXPECT_TRUE(paragraph_key(name)) << name;
}

TEST(DeclaredNames, TheCataloguesAndTheFindingsOrderUseDeclaredNames) {
  for (const Question& question : all_questions()) {
    EXPECT_EQ(declared_role(question.name), NameRole::finding) << question.name;
  }
  for (const Suggestion& suggestion : all_suggestions()) {
    EXPECT_TRUE(paragraph_key(suggestion.key)) << suggestion.key;
  }
  for (std::string_view key : findings_order()) EXPECT_TRUE(paragraph_key(key)) << key;
}

// Every declared name has its role, and a name that is not declared has
// none, however near it comes to a declared one: the same length and last
// character, one character more or less, another case, or a record name of
// the case file.
TEST(DeclaredNames, OnlyDeclaredNamesHaveARole) {
  std::set<std::string, std::less<>> declared;
  for (const DeclaredName& d : declared_names()) declared.emplace(d.name);
  for (const DeclaredName& d : declared_names()) {
    EXPECT_EQ(declared_role(d.name), d.role) << d.name;
    const std::string name(d.name);
    for (const std::string& near :
         {name + "x", name.substr(0, name.size() - 1), "X" + name.substr(1), name.substr(1)}) {
      if (declared.count(near) == 0) {
        EXPECT_EQ(declared_role(near), std::nullopt) << near;
      }
    }
  }
  const std::vector<std::string> undeclared = {
      "",
      "x_ray_evidence",        // as long as x_ray_conflict
      "blood_gas_evidence",    // as long as blood_gas_conflict
      "ventilatory_evidence",  // as long as ventilatory_conflict
      "x_ray_conflicT",
      "ELIGIBLE",
      "case_number",
      std::string(63, 'e'),
      std::string(64, 'e'),
      std::string("cme") + '\0',
      std::string(1000, 'x') + "eligible",
  };
  for (const std::string& name : undeclared) {
    EXPECT_EQ(declared_role(name), std::nullopt) << name;
  }
}

TEST(DeclaredNames, EachFindingIsSettledByARuleOrAQuestion) {
  for (const DeclaredName& declared : declared_names()) {
    if (declared.role != NameRole::finding) continue;
    EXPECT_TRUE(find_rule(declared.name) != nullptr ||
                lookup_question_any_kind(declared.name).has_value())
        << declared.name;
  }
  // Names are declared once.
  std::set<std::string_view> seen;
  for (const DeclaredName& declared : declared_names()) {
    EXPECT_TRUE(seen.insert(declared.name).second) << declared.name;
  }
}

TEST(RebuttalStatements, AreTheChoicesOfTheRebuttalQuestionsAndKeysOfTheirParagraphs) {
  const auto choices = [](std::string_view name) {
    return lookup_question(name, QuestionKind::multiple).value().choices;
  };
  Strings alive, dead;
  for (const RebuttalStatement& s : kRebuttalAlive) alive.emplace_back(s.text);
  for (const RebuttalStatement& s : kRebuttalDead) dead.emplace_back(s.text);
  EXPECT_EQ(choices(names::rebuttal_alive), alive);
  EXPECT_EQ(choices(names::rebuttal_dead), dead);
  for (const std::string& statement : alive) {
    EXPECT_TRUE(lookup_suggestion(statement, "rebutted").has_value()) << statement;
  }
  for (const std::string& statement : dead) {
    EXPECT_TRUE(lookup_suggestion(statement, "rebutted").has_value()) << statement;
  }
  // Each statement cites the paragraph of Sec. 727.203(b) its stock
  // paragraph names.
  for (const RebuttalStatement& s : kRebuttalAlive) {
    const std::string text = join_with_blank(lookup_suggestion(s.text, "rebutted")->lines);
    EXPECT_NE(text.find("Sec. " + std::string(s.citation)), std::string::npos) << s.text;
  }
  for (const RebuttalStatement& s : kRebuttalDead) {
    const std::string text = join_with_blank(lookup_suggestion(s.text, "rebutted")->lines);
    EXPECT_NE(text.find("Sec. " + std::string(s.citation)), std::string::npos) << s.text;
  }
}

// Every alternative of the rule table names the provision it applies, so
// that a reviewer can check it against the regulation; only the test of the
// case record for the miner's death cites none.
TEST(RuleTable, EveryAlternativeCitesItsProvision) {
  const auto is_citation = [](std::string_view c) {
    return c.starts_with("727.20") || c.starts_with("410.") || c.starts_with("Part ");
  };
  for (const Rule& rule : rule_table()) {
    EXPECT_FALSE(rule.alternatives.empty()) << rule.finding;
    for (const Alternative& alternative : rule.alternatives) {
      EXPECT_FALSE(alternative.summary.empty()) << rule.finding;
      if (rule.finding == names::miner_dead) continue;
      EXPECT_TRUE(is_citation(alternative.citation))
          << rule.finding << ": " << alternative.citation;
    }
  }
  EXPECT_EQ(find_rule(names::meets_727_203a)->alternatives[3].citation, "727.203(a)(2)");
  EXPECT_EQ(find_rule(names::eligible)->alternatives[0].citation, "727.204");
}

}  // namespace
}  // namespace kovi
