#include "facts/fact_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kovi {
namespace {

// The first string of every fact record that fits, in enumeration order.
std::vector<std::string> fit_labels(const FactBase& facts, Pattern pattern) {
  std::vector<std::string> out;
  FactMatches matches = facts.match_facts(std::move(pattern));
  while (const Record* r = matches.next()) out.emplace_back(r->at(1));
  return out;
}

TEST(FactBase, FrontAdditionsComeFirstInReverseOrderEndAdditionsInOrder) {
  FactBase facts;
  facts.add_end(make_fact({"cme", "A"}));
  facts.add_end(make_fact({"cme", "B"}));
  facts.add_front(make_fact({"cme", "C"}));
  facts.add_front(make_fact({"cme", "D"}));
  EXPECT_EQ(fit_labels(facts, Pattern{{"cme", std::nullopt}, true}),
            (std::vector<std::string>{"D", "C", "A", "B"}));
  // Kinds are separate sequences.
  facts.add_front(make_nofact({"cme", "X"}));
  EXPECT_EQ(facts.records(Kind::fact).size(), 4u);
  EXPECT_EQ(facts.records(Kind::nofact).size(), 1u);
  EXPECT_EQ(facts.size(), 5u);
}

TEST(FactBase, RemoveTakesOutOnlyTheFrontMostEqualRecord) {
  FactBase facts;
  facts.add_end(make_lineinpstate("abc", 1));
  facts.add_end(make_lineinpstate("abc", 2));
  facts.add_end(make_lineinpstate("abc", 1));
  facts.add_end(make_insmode());

  EXPECT_FALSE(facts.remove(make_lineinpstate("abc", 3)));  // the number counts
  EXPECT_FALSE(facts.remove(make_lineinpstate("ab", 1)));
  EXPECT_TRUE(facts.remove(make_lineinpstate("abc", 1)));
  ASSERT_EQ(facts.records(Kind::lineinpstate).size(), 2u);
  EXPECT_EQ(facts.records(Kind::lineinpstate)[0].number(), 2);
  EXPECT_EQ(facts.records(Kind::lineinpstate)[1].number(), 1);

  EXPECT_TRUE(facts.remove(make_insmode()));
  EXPECT_FALSE(facts.remove(make_insmode()));

  facts.remove_kind(Kind::lineinpstate);
  EXPECT_TRUE(facts.empty());
}

TEST(FactBase, LookupsCompareWholeFindingsExactly) {
  FactBase facts;
  facts.add_end(make_fact({"miner_dead"}));
  facts.add_end(make_fact({"claimant", "JANE "}));
  facts.add_end(make_ruleexists({"rebutted"}));

  EXPECT_TRUE(facts.fact({"miner_dead"}));
  EXPECT_FALSE(facts.fact({"miner_dead", "yes"}));
  EXPECT_FALSE(facts.fact({"Miner_dead"}));
  EXPECT_TRUE(facts.fact({"claimant", "JANE "}));
  EXPECT_FALSE(facts.fact({"claimant", "JANE"}));  // trailing blanks count
  EXPECT_FALSE(facts.fact({"claimant"}));
  EXPECT_TRUE(facts.ruleexists({"rebutted"}));
  EXPECT_FALSE(facts.nofact({"rebutted"}));
  EXPECT_FALSE(facts.fact({"rebutted"}));
}

TEST(FactBase, KnownFalseByNofactOrByAOneElementFindingAnsweredNo) {
  FactBase facts;
  facts.add_end(make_nofact({"miner_dead"}));
  facts.add_end(make_fact({"totally_disabled", "no"}));
  facts.add_end(make_fact({"pair", "x", "no"}));
  facts.add_end(make_nofact({"two", "parts"}));

  EXPECT_TRUE(facts.known_false({"miner_dead"}));
  EXPECT_TRUE(facts.known_false({"totally_disabled"}));
  EXPECT_TRUE(facts.known_false({"two", "parts"}));
  // [name, "no"] speaks only for the one-element finding.
  EXPECT_FALSE(facts.known_false({"totally_disabled", "x"}));
  EXPECT_FALSE(facts.known_false({"pair", "x"}));
  EXPECT_FALSE(facts.known_false({"two"}));
  EXPECT_FALSE(facts.known_false({"other"}));
  // A fact [name, "No"] is not an answer "no".
  facts.add_end(make_fact({"capital", "No"}));
  EXPECT_FALSE(facts.known_false({"capital"}));
}

TEST(FactBase, FirstLogtextIsTheFrontMostOfThatName) {
  FactBase facts;
  EXPECT_EQ(facts.first_logtext("cme"), std::nullopt);
  facts.add_end(make_logtext("cme", "old"));
  facts.add_front(make_logtext("cme", "new"));
  facts.add_front(make_logtext("cme_10_or_more", "other"));
  facts.add_end(make_logtext("empty", ""));
  EXPECT_EQ(facts.first_logtext("cme"), "new");
  EXPECT_EQ(facts.first_logtext("empty"), "");
  EXPECT_EQ(facts.first_logtext("cm"), std::nullopt);
}

TEST(FactBase, MatchFactsHonoursExactAndMinimumLength) {
  FactBase facts;
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "1/1", "1,2     "}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-5", "1/1", "1,2     ", "extra"}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-2", "0/0", "2       "}));
  facts.add_end(make_fact({"ventilatory_evidence", "DX-7", "", "", "GOOD", "GOOD", "YES", "x"}));
  facts.add_end(make_fact({"ventilatory_evidence", "DX-6", "", "", "GOOD", "GOOD", "NO"}));
  facts.add_end(make_fact({"ventilatory_evidence", "DX-8"}));

  const auto any = std::nullopt;
  EXPECT_EQ(fit_labels(facts, Pattern{{"x_ray_evidence", any, any, any}, true}),
            (std::vector<std::string>{"DX-1", "DX-2"}));
  EXPECT_EQ(fit_labels(facts, Pattern{{"x_ray_evidence", any, any, "1,2     "}, true}),
            (std::vector<std::string>{"DX-1"}));
  EXPECT_EQ(fit_labels(facts, Pattern{{"x_ray_evidence", any, any, "1,2"}, true}),
            (std::vector<std::string>{}));
  EXPECT_EQ(fit_labels(facts, Pattern{{"x_ray_evidence", any, any, any}, false}),
            (std::vector<std::string>{"DX-1", "DX-5", "DX-2"}));
  EXPECT_EQ(
      fit_labels(facts,
                 Pattern{{"ventilatory_evidence", any, any, any, "GOOD", "GOOD", "YES"}, false}),
      (std::vector<std::string>{"DX-7"}));
}

TEST(FactBase, MatchFactsResumesAfterARejectedFit) {
  FactBase facts;
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "0/0", "1       "}));
  facts.add_end(make_fact({"blood_gas_evidence", "DX-1", "", "", "", "", "YES"}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "1/0", "2       "}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-2", "1/1", "2       "}));
  facts.add_end(make_fact({"x_ray_evidence", "DX-1", "2/2", "1,2     "}));

  const auto any = std::nullopt;
  FactMatches matches = facts.match_facts(Pattern{{"x_ray_evidence", "DX-1", any, any}, true});
  const Record* first = matches.next();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->at(2), "0/0");  // rejected by the caller: go on
  const Record* second = matches.next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->at(2), "1/0");
  const Record* third = matches.next();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->at(2), "2/2");
  EXPECT_EQ(matches.next(), nullptr);
  EXPECT_EQ(matches.next(), nullptr);  // stays at the end

  // An empty fact base is an empty enumeration, not an error.
  FactBase none;
  EXPECT_EQ(none.match_facts(Pattern{{any}, false}).next(), nullptr);
}

TEST(Record, KeepsEveryStringWhole) {
  const std::string with_nul("a\0b", 3);
  const Record r(Kind::fact, Strings{"", with_nul, "\xc3\xa9\xff", std::string(70000, 'x')});
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r.at(0), "");
  EXPECT_EQ(r.at(1), with_nul);
  EXPECT_EQ(r.at(2), "\xc3\xa9\xff");
  EXPECT_EQ(r.at(3).size(), 70000u);
  EXPECT_EQ(r.strings()[1], with_nul);
  EXPECT_TRUE(r.same_strings({"", with_nul, "\xc3\xa9\xff", std::string(70000, 'x')}));
  // Strings with the same characters split differently are not the same.
  EXPECT_FALSE(Record(Kind::fact, {"ab", "c"}) == Record(Kind::fact, {"a", "bc"}));
  EXPECT_FALSE(Record(Kind::fact, {"a"}) == Record(Kind::nofact, {"a"}));
}

TEST(ClearFactBase, RemovesEveryKind) {
  FactBase facts;
  facts.add_end(make_insmode());
  facts.add_end(make_lineinpstate("12", 0));
  facts.add_end(make_lineinpflag());
  facts.add_end(make_fact({"eligible"}));
  facts.add_end(make_logtext("cme1", "text"));
  facts.add_end(make_nofact({"miner_dead"}));
  facts.add_end(make_ruleexists({"miner_dead"}));
  facts.clear();
  EXPECT_TRUE(facts.empty());
}

}  // namespace
}  // namespace kovi
