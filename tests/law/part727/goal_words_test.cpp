#include "law/goal_words.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "law/findings.h"
#include "law/rebuttal.h"
#include "law/rules.h"
#include "law/thresholds.h"

namespace kovi {
namespace {

// Runs the rules with every finding a rule has derived again by its rules
// and every other one answered by a coin, and keeps each link the rules
// make: the finding sought, the goal it serves and the alternative that
// goal's rule tries (nullptr once it has given up).
class LinkProbe : public Inquiry {
 public:
  explicit LinkProbe(unsigned seed) : coin_(seed) {}

  const FactBase& fact_base() const override { return facts_; }
  bool establish(const Finding& finding) override { return seek(finding); }
  void ask(const Finding& finding) override { seek(finding); }
  void add_front(Record record) override { facts_.add_front(std::move(record)); }
  void add_end(Record record) override { facts_.add_end(std::move(record)); }
  void write(std::string_view) override {}
  void add_paragraph(std::string_view, const Strings&, ParagraphMode) override {}
  void offer_paragraph(const Finding&, std::string_view) override {}
  std::optional<std::string> years_of_employment() override {
    switch (coin_() % 3) {
      case 0:
        return "30";
      case 1:
        return "12";
      default:
        return "9";
    }
  }
  void rule_step(const Rule&, const Alternative* alternative, RuleStep step) override {
    trying_.back() = step == RuleStep::giving_up ? nullptr : alternative;
  }

  std::set<std::tuple<std::string, std::string, const Alternative*>> links;
  std::set<std::string> findings;

 private:
  bool seek(const Finding& finding) {
    const std::string name = finding.front();
    findings.insert(name);
    if (goals_.size() > 0) links.insert({name, goals_.back(), trying_.back()});
    if (facts_.fact(finding)) return true;
    if (facts_.known_false(finding)) return false;
    goals_.push_back(name);
    trying_.push_back(nullptr);
    bool holds = false;
    if (find_rule(name) != nullptr) {
      holds = apply_rules(*this, finding);
    } else {
      holds = (coin_() & 1U) != 0;
    }
    goals_.pop_back();
    trying_.pop_back();
    facts_.add_front(holds ? make_fact(finding) : make_nofact(finding));
    return holds;
  }

  FactBase facts_;
  std::minstd_rand coin_;
  std::vector<std::string> goals_;
  std::vector<const Alternative*> trying_;
};

// The provisions the rule base names: the rule table, the rebuttal
// statements and the thresholds.
std::set<std::string> known_citations() {
  std::set<std::string> known;
  for (const Rule& rule : rule_table()) {
    known.insert(std::string(rule.citation));
    for (const Alternative& a : rule.alternatives) known.insert(std::string(a.citation));
  }
  for (const RebuttalStatement& s : kRebuttalAlive) known.insert(std::string(s.citation));
  for (const RebuttalStatement& s : kRebuttalDead) known.insert(std::string(s.citation));
  known.insert(std::string(thresholds::kClaimsFiledBefore.citation));
  // The section of the interim presumption as a whole.
  known.insert("727.203");
  return known;
}

TEST(GoalWords, EveryLinkTheRulesMakeHasWordsOfItsOwnAndCitesAKnownProvision) {
  LinkProbe all(0);
  for (unsigned seed = 1; seed <= 300; ++seed) {
    LinkProbe probe(seed);
    probe.add_front(make_fact({"date_of_death", seed % 3 == 0 ? "        " : "021077  "}));
    if (seed % 5 == 0) probe.add_front(make_fact({"date_of_death", "090179  "}));
    probe.add_front(make_fact({"miner", "JOHN"}));
    // A survivor's claim, the deceased miner's own, or one the record cannot tell.
    if (seed % 7 < 3) probe.add_front(make_fact({"claimant", "MARY"}));
    if (seed % 7 == 3) probe.add_front(make_fact({"claimant", "JOHN"}));
    probe.establish({std::string(names::eligible)});
    all.links.insert(probe.links.begin(), probe.links.end());
    all.findings.insert(probe.findings.begin(), probe.findings.end());
  }
  // The probe went down every route.
  for (std::string_view name :
       {names::rebuttal_dead, names::positive_lay_evidence, names::eligible_410_judge,
        names::no_of_dependents, names::not_disabled_due_to_cmp, names::any_medical_evidence}) {
    EXPECT_TRUE(all.findings.count(std::string(name))) << name;
  }
  const std::set<std::string> known = known_citations();
  for (const std::string& finding : all.findings) {
    const FindingWords words = finding_words(finding);
    EXPECT_NE(words.decides, finding) << "no words for " << finding;
    if (!words.citation.empty()) {
      EXPECT_TRUE(known.count(std::string(words.citation))) << finding;
    }
  }
  for (const auto& [finding, goal, trying] : all.links) {
    const GoalLink link = goal_link(finding, goal, trying);
    EXPECT_FALSE(link.words.starts_with("bears on"))
        << finding << " for " << goal << " under " << (trying ? trying->citation : "none");
    EXPECT_TRUE(link.citation.empty() || known.count(std::string(link.citation)))
        << finding << " for " << goal << ": " << link.citation;
  }
}

TEST(GoalWords, ALinkTheTableDoesNotKnowBearsOnItsGoal) {
  const Rule* rule = find_rule(names::rebutted);
  ASSERT_NE(rule, nullptr);
  const GoalLink link = goal_link("unknown_finding", names::rebutted, &rule->alternatives[0]);
  EXPECT_EQ(link.words, "bears on whether the interim presumption is rebutted");
  EXPECT_EQ(link.citation, "727.203(b)");
  EXPECT_FALSE(link.last);
  EXPECT_EQ(finding_words("unknown_finding").decides, "unknown_finding");
  // The same finding says different things under different alternatives.
  const Rule* eligible = find_rule(names::eligible);
  EXPECT_NE(goal_link(names::miner_dead, names::eligible, &eligible->alternatives[0]).words,
            goal_link(names::miner_dead, names::eligible, &eligible->alternatives[1]).words);
  // The dependents complete an award: the chain ends with them.
  EXPECT_TRUE(goal_link(names::no_of_dependents, names::rebutted, nullptr).last);
}

}  // namespace
}  // namespace kovi
