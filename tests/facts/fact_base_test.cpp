#include "facts/fact_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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

// Records added at the end while an enumeration is under way are met by it,
// across the many blocks a long kind is kept in.
TEST(FactBase, MatchFactsMeetsRecordsAddedAtTheEndBetweenCalls) {
  FactBase facts;
  for (int i = 0; i < 1000; ++i) {
    facts.add_end(make_fact({i % 3 == 0 ? "x_ray_evidence" : "other", "DX-" + std::to_string(i)}));
  }
  FactMatches matches = facts.match_facts(Pattern{{"x_ray_evidence", std::nullopt}, true});
  std::vector<std::string> met;
  while (const Record* r = matches.next()) {
    met.emplace_back(r->at(1));
    if (met.size() % 50 == 0) {
      for (int i = 0; i < 40; ++i) facts.add_end(make_fact({"other", "late"}));
      facts.add_end(make_fact({"x_ray_evidence", "late-" + std::to_string(met.size())}));
    }
  }
  // 334 of the first records, then the late ones, each met in turn.
  ASSERT_GE(met.size(), 340U);
  EXPECT_EQ(met[0], "DX-0");
  EXPECT_EQ(met[333], "DX-999");
  EXPECT_EQ(met[334], "late-50");
  EXPECT_EQ(met.back(), "late-" + std::to_string(met.size() - 1 - (met.size() - 1) % 50));
  EXPECT_EQ(matches.next(), nullptr);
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

// Lookups in a kind of few record names and in one of more names than the
// base sums up find exactly the records there are, through additions at
// both ends, removals, appends and clearing.
TEST(FactBase, LookupsFindEveryRecordHoweverManyNamesAKindHas) {
  for (const int names : {5, 1000}) {
    FactBase facts;
    for (int i = 0; i < names; ++i) {
      const std::string name = "finding_" + std::to_string(i);
      if (i % 2) {
        facts.add_front(make_fact({name, "v"}));
      } else {
        facts.add_end(make_fact({name, "v"}));
      }
      facts.add_end(make_logtext(name, "text " + name));
    }
    FactBase more;
    more.add_end(make_fact({"appended"}));
    std::vector<std::size_t> ends = {8};
    more.add_end(PackedRecord{Kind::fact, "packed_x", ends, 0});
    facts.append(std::move(more));
    for (int i = 0; i < names; ++i) {
      const std::string name = "finding_" + std::to_string(i);
      ASSERT_TRUE(facts.fact({name, "v"})) << names << " " << name;
      EXPECT_FALSE(facts.fact({name, "w"})) << names << " " << name;
      EXPECT_FALSE(facts.fact({name})) << names << " " << name;
      EXPECT_EQ(facts.first_logtext(name), "text " + name) << names;
      EXPECT_EQ(fit_labels(facts, Pattern{{name, std::nullopt}, true}), (Strings{"v"})) << names;
    }
    EXPECT_TRUE(facts.fact({"appended"}));
    EXPECT_TRUE(facts.fact({"packed_x"}));
    EXPECT_FALSE(facts.first_logtext("nothing"));
    EXPECT_EQ(facts.match_facts(Pattern{{"nothing", std::nullopt}, true}).next(), nullptr);
    EXPECT_TRUE(facts.remove(make_fact({"finding_3", "v"})));
    EXPECT_FALSE(facts.fact({"finding_3", "v"})) << names;
    facts.add_front(make_fact({"finding_3", "v"}));
    EXPECT_TRUE(facts.fact({"finding_3", "v"})) << names;
    facts.remove_kind(Kind::fact);
    EXPECT_FALSE(facts.fact({"finding_0", "v"})) << names;
    facts.add_end(make_fact({"finding_0", "v"}));
    EXPECT_TRUE(facts.fact({"finding_0", "v"})) << names;
    const FactBase copy = facts;
    EXPECT_TRUE(copy.fact({"finding_0", "v"})) << names;
    EXPECT_FALSE(copy.fact({"finding_1", "v"})) << names;
  }
}

// The offsets of a record take 1, 2, 4 bytes as its characters grow; every
// width keeps the strings, their number, equality and copies whole.
TEST(Record, KeepsItsStringsAtEveryOffsetWidth) {
  for (const std::size_t total : {0u, 1u, 255u, 256u, 65535u, 65536u, 300000u}) {
    const std::string first(total / 3, 'a');
    const std::string second(total - total / 3, 'b');
    const Record r(Kind::lineinpstate, Strings{first, "", second}, -5);
    ASSERT_EQ(r.size(), 3u) << total;
    EXPECT_EQ(r.at(0), first) << total;
    EXPECT_EQ(r.at(1), "") << total;
    EXPECT_EQ(r.at(2), second) << total;
    EXPECT_EQ(r.characters(), first + second) << total;
    EXPECT_EQ(r.number(), -5) << total;
    const Record copy = r;
    EXPECT_TRUE(copy == r) << total;
    EXPECT_FALSE(Record(Kind::lineinpstate, Strings{first, "", second}, 5) == r) << total;
    if (!second.empty()) {
      EXPECT_FALSE(Record(Kind::lineinpstate, Strings{first, second, ""}, -5) == r) << total;
    }
  }
  // A record moved from holds nothing; the one moved to holds it all.
  Record from(Kind::fact, {"x_ray_evidence", "DX-1"});
  const Record to = std::move(from);
  EXPECT_EQ(to.strings(), (Strings{"x_ray_evidence", "DX-1"}));
  EXPECT_EQ(from.size(), 0u);  // what a moved-from record holds is defined
}

TEST(Record, PackedFormNeedsEndsThatRiseToTheCharacters) {
  const std::vector<std::size_t> ends = {3, 3, 5};
  const Record r(PackedRecord{Kind::fact, "abcde", ends, 0});
  EXPECT_EQ(r.strings(), (Strings{"abc", "", "de"}));
  EXPECT_TRUE(r == make_fact({"abc", "", "de"}));
  const std::vector<std::vector<std::size_t>> bad = {{3, 2, 5}, {3, 4}, {6}, {}};
  for (const std::vector<std::size_t>& b : bad) {
    EXPECT_THROW(Record(PackedRecord{Kind::fact, "abcde", b, 0}), std::invalid_argument);
    FactBase facts;
    EXPECT_THROW(facts.add_end(PackedRecord{Kind::fact, "abcde", b, 0}), std::invalid_argument);
    EXPECT_TRUE(facts.empty());
  }
}

// Records stored from their packed form live in the base's own storage: they
// read as any other record, copies of the base and of its records outlive
// it, and removing, clearing and adding again keep every record whole.
TEST(FactBase, RecordsInTheBasesOwnStorageBehaveAsAnyOther) {
  std::vector<std::size_t> ends;
  auto packed = [&](Kind kind, std::string_view chars, std::vector<std::size_t> e,
                    std::int64_t number = 0) {
    ends = std::move(e);
    return PackedRecord{kind, chars, ends, number};
  };
  auto copy = std::make_unique<FactBase>();
  FactBase kept;
  {
    FactBase facts;
    facts.add_end(make_fact({"claimant", "JANE"}));
    facts.add_end(packed(Kind::fact, "x_ray_evidenceDX-1", {14, 18}));
    facts.add_front(make_fact({"cme", "12"}));
    // Enough records for several chunks of storage, one larger than a chunk.
    for (int i = 0; i < 3000; ++i) {
      const std::string label = "DX-" + std::to_string(i);
      facts.add_end(packed(Kind::fact, "x_ray_evidence" + label, {14, 14 + label.size()}));
    }
    const std::string big(3 << 20, 'v');
    facts.add_end(packed(Kind::logtext, "note" + big, {4, 4 + big.size()}));
    facts.add_end(packed(Kind::lineinpstate, "typed", {5}, 7));
    EXPECT_TRUE(facts.fact({"x_ray_evidence", "DX-1"}));
    EXPECT_TRUE(facts.fact({"x_ray_evidence", "DX-2999"}));
    EXPECT_EQ(facts.records(Kind::fact).size(), 3003u);
    EXPECT_EQ(facts.first_logtext("note")->size(), big.size());
    EXPECT_EQ(facts.records(Kind::lineinpstate).front().number(), 7);
    *copy = facts;
    kept.add_end(facts.records(Kind::fact)[2]);
    // Removing stored records, the last of a kind, and adding again.
    EXPECT_TRUE(facts.remove(make_lineinpstate("typed", 7)));
    EXPECT_FALSE(facts.has(Kind::lineinpstate));
    facts.add_end(packed(Kind::lineinpstate, "again", {5}, 8));
    EXPECT_EQ(facts.records(Kind::lineinpstate).front().strings(), (Strings{"again"}));
    facts.remove_kind(Kind::fact);
    facts.add_end(packed(Kind::fact, "ab", {1, 2}));
    EXPECT_TRUE(facts.fact({"a", "b"}));
  }
  EXPECT_EQ(copy->records(Kind::fact).size(), 3003u);
  EXPECT_TRUE(copy->fact({"x_ray_evidence", "DX-2999"}));
  EXPECT_EQ(kept.records(Kind::fact).front().strings(), (Strings{"x_ray_evidence", "DX-1"}));
}

// append puts every record of the other base at the end of its kind, in
// order, whether the kind was empty or not; the other base's storage comes
// along.
TEST(FactBase, AppendAddsEveryRecordAtTheEndOfItsKind) {
  std::vector<std::size_t> ends;
  auto stored = [&](FactBase& facts, std::string_view a, std::string_view b) {
    const std::string chars = std::string(a) + std::string(b);
    ends = {a.size(), chars.size()};
    facts.add_end(PackedRecord{Kind::fact, chars, ends, 0});
  };
  FactBase facts;
  facts.add_end(make_fact({"cme", "12"}));
  stored(facts, "claimant", "JANE");
  FactBase loaded;
  for (int i = 0; i < 2000; ++i) stored(loaded, "x_ray_evidence", "DX-" + std::to_string(i));
  loaded.add_end(make_nofact({"miner_dead"}));
  facts.append(std::move(loaded));
  // The storage being filled here is still filled after the other's chunks.
  stored(facts, "judge", "SMITH");
  const auto& list = facts.records(Kind::fact);
  ASSERT_EQ(list.size(), 2003u);
  EXPECT_EQ(list[0].strings(), (Strings{"cme", "12"}));
  EXPECT_EQ(list[1].strings(), (Strings{"claimant", "JANE"}));
  EXPECT_EQ(list[2].strings(), (Strings{"x_ray_evidence", "DX-0"}));
  EXPECT_EQ(list[2001].strings(), (Strings{"x_ray_evidence", "DX-1999"}));
  EXPECT_EQ(list[2002].strings(), (Strings{"judge", "SMITH"}));
  EXPECT_TRUE(facts.nofact({"miner_dead"}));
}

}  // namespace
}  // namespace kovi
