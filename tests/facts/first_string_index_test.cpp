// The fact base's index of the fact records by first string: every walk by
// name, lookup and pattern match gives what a plain scan of the records
// gives, through every kind of change of the base, and with the index given
// up (too many names, or names made to share a hash).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "facts/fact_base.h"

namespace kovi {
namespace {

std::string_view first_of(const Record& r) {
  return r.size() > 0 ? r.at(0) : std::string_view();
}

// The fact records of that first string, by a plain scan.
std::vector<const Record*> scanned(const FactBase& facts, std::string_view name) {
  std::vector<const Record*> out;
  for (const Record& r : facts.records(Kind::fact)) {
    if (first_of(r) == name) out.push_back(&r);
  }
  return out;
}

// Every way the base looks records up by first string agrees with the scan.
void expect_agrees(const FactBase& facts, const std::vector<std::string>& names,
                   const std::string& where) {
  SCOPED_TRACE(where);
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    const std::vector<const Record*> want = scanned(facts, name);
    std::vector<const Record*> got;
    for (const Record& r : facts.facts_named(name)) got.push_back(&r);
    EXPECT_EQ(got, want);
    if (const std::optional<std::size_t> count = facts.count_named(name)) {
      EXPECT_EQ(*count, want.size());
    }

    // [name, _] exactly, and [name] or longer.
    std::vector<const Record*> pairs;
    FactMatches matches = facts.match_facts(Pattern{{name, std::nullopt}, true});
    while (const Record* r = matches.next()) pairs.push_back(r);
    std::vector<const Record*> want_pairs;
    for (const Record* r : want) {
      if (r->size() == 2) want_pairs.push_back(r);
    }
    EXPECT_EQ(pairs, want_pairs);
    if (const std::optional<std::size_t> most = facts.most_fits(Pattern{{name, std::nullopt}, true})) {
      EXPECT_GE(*most, want_pairs.size());
    }
    std::vector<const Record*> longer;
    FactMatches open = facts.match_facts(Pattern{{name}, false});
    while (const Record* r = open.next()) longer.push_back(r);
    std::vector<const Record*> want_longer;
    for (const Record* r : want) {
      if (r->size() >= 1) want_longer.push_back(r);
    }
    EXPECT_EQ(longer, want_longer);

    for (const Record* r : want) EXPECT_TRUE(facts.fact(r->strings()));
    EXPECT_FALSE(facts.fact({name, "never held"}));
  }
  // Every record is visited once by the walk by name.
  std::multiset<const Record*> visited;
  facts.visit_facts_by_name([](std::string_view) { return true; },
                            [&](const Record& r) {
                              visited.insert(&r);
                              return true;
                            });
  std::multiset<const Record*> all;
  for (const Record& r : facts.records(Kind::fact)) all.insert(&r);
  EXPECT_EQ(visited, all);
}

// A record of a fact base read from text: its strings packed.
void add_packed(FactBase& facts, const Strings& strings) {
  std::string characters;
  std::vector<std::size_t> ends;
  for (const std::string& s : strings) {
    characters += s;
    ends.push_back(characters.size());
  }
  facts.add_end(PackedRecord{Kind::fact, characters, ends});
}

const std::vector<std::string> kNames = {"x_ray_evidence", "cme", "", "a", "ventilatory_evidence"};

Strings some_record(std::mt19937& random, int serial) {
  const std::string& name = kNames[random() % kNames.size()];
  switch (random() % 4) {
    case 0:
      return {name};
    case 1:
      return name.empty() && random() % 2 == 0 ? Strings{} : Strings{name, std::to_string(serial)};
    default:
      return {name, std::to_string(serial), "x"};
  }
}

// A base of a few records added every way, as a part of a loading is or as
// the consultation's records are.
FactBase some_base(std::mt19937& random, int& serial) {
  FactBase part;
  const int records = static_cast<int>(random() % 90);
  for (int i = 0; i < records; ++i) {
    const Strings strings = some_record(random, serial++);
    switch (random() % 3) {
      case 0:
        add_packed(part, strings);
        break;
      case 1:
        part.add_end(make_fact(strings));
        break;
      default:
        part.add_front(make_fact(strings));
        break;
    }
  }
  return part;
}

TEST(FirstStringIndex, AgreesWithAScanThroughEveryChange) {
  std::vector<std::string> names = kNames;
  names.emplace_back("held by none");
  for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
    std::mt19937 random(seed);
    FactBase facts;
    int serial = 0;
    for (int step = 0; step < 300; ++step) {
      const unsigned change = random() % 20;
      std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) + ": ";
      if (change < 5) {
        what += "add_end";
        facts.add_end(make_fact(some_record(random, serial++)));
      } else if (change < 9) {
        what += "add_front";
        facts.add_front(make_fact(some_record(random, serial++)));
      } else if (change < 11) {
        what += "add_end packed";
        add_packed(facts, some_record(random, serial++));
      } else if (change < 14) {
        what += "append";
        facts.append(some_base(random, serial));
      } else if (change < 17) {
        const auto& list = facts.records(Kind::fact);
        what += "remove";
        if (!list.empty()) {
          const Record chosen = list[random() % list.size()];
          EXPECT_TRUE(facts.remove(chosen));
        }
        EXPECT_FALSE(facts.remove(make_fact({"held by none"})));
      } else if (change == 17) {
        what += "copy";
        const FactBase copy = facts;
        facts = copy;
      } else if (change == 18) {
        what += "move";
        FactBase moved = std::move(facts);
        facts = std::move(moved);
      } else {
        const bool empty_it = random() % 4 == 0;
        what += empty_it ? "remove_kind" : "append to a copy";
        if (empty_it) {
          facts.remove_kind(Kind::fact);
        } else {
          FactBase joined = some_base(random, serial);
          joined.append(FactBase(facts));
          facts = std::move(joined);
        }
      }
      expect_agrees(facts, names, what);
      if (HasFailure()) return;
    }
    facts.clear();
    expect_agrees(facts, names, "cleared");
  }
}

// A walk by name meets the records added at the end of its name between
// its steps, and not those added at the front.
TEST(FirstStringIndex, AWalkMeetsRecordsAddedAtTheEndAsItGoes) {
  FactBase facts;
  for (int i = 0; i < 100; ++i) facts.add_end(make_fact({i % 2 ? "a" : "b", std::to_string(i)}));
  FactsNamed walk = facts.facts_named("a");
  std::vector<std::string> met;
  while (const Record* r = walk.next()) {
    met.emplace_back(r->at(1));
    if (met.size() == 10) {
      facts.add_front(make_fact({"a", "front"}));
      for (int i = 0; i < 200; ++i) facts.add_end(make_fact({"b", "late"}));
      facts.add_end(make_fact({"a", "end"}));
    }
  }
  ASSERT_EQ(met.size(), 51U);
  EXPECT_EQ(met[0], "1");
  EXPECT_EQ(met[49], "99");
  EXPECT_EQ(met[50], "end");
}

// More first strings than the index holds, or names that share a hash:
// the index is given up and every lookup scans, with the same answers.
TEST(FirstStringIndex, FallsBackToScanningWhenGivenUp) {
  struct Case {
    const char* what;
    std::size_t names;
    std::string (*name)(std::size_t);
  };
  const Case cases[] = {
      {"too many names", FirstStringIndex::kMostNames + 10,
       [](std::size_t i) { return "name" + std::to_string(i); }},
      {"names that differ in the middle only", 200,
       [](std::size_t i) {
         std::string middle = std::to_string(i);
         middle.insert(0, 6 - middle.size(), '0');
         return "same_head" + middle + "same_tail";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FirstStringIndex index;
    for (std::size_t i = 0; i < c.names; ++i) index.add_end(c.name(i), i);
    EXPECT_FALSE(index.kept());
    FactBase part;
    FactBase facts;
    std::vector<std::string> names = {"x_ray_evidence", "held by none"};
    for (std::size_t i = 0; i < c.names; ++i) {
      add_packed(part, {c.name(i), "1"});
      facts.add_front(make_fact({c.name(i), "2"}));
      if (i % 500 == 7) names.push_back(c.name(i));
      if (i % 3 == 0) add_packed(part, {"x_ray_evidence", std::to_string(i)});
    }
    facts.append(std::move(part));
    facts.add_end(make_fact({"x_ray_evidence", "last"}));
    expect_agrees(facts, names, "given up");
    ASSERT_TRUE(facts.remove(make_fact({"x_ray_evidence", "last"})));
    expect_agrees(facts, names, "after a removal");
    // Emptied, the kind is indexed again.
    facts.remove_kind(Kind::fact);
    facts.add_end(make_fact({"x_ray_evidence", "again"}));
    expect_agrees(facts, names, "emptied and filled again");
  }
}

}  // namespace
}  // namespace kovi
