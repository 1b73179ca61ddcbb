// The records of the judge's answers: each kind of answer written as the
// consultation adds them (each at the front of its kind) reads back as the
// same answer, the newest answer first; the records the consultation makes
// are told from those the case file brings.
#include "consult/answer_records.h"

#include <gtest/gtest.h>

#include "consult/consult_fixture.h"

namespace kovi {
namespace {

using testing::kind_text;

void add(FactBase& facts, std::vector<Record> records) {
  for (Record& r : records) facts.add_front(std::move(r));
}

TEST(AnswerRecords, TheValueRecordOfASelectionStandsInFrontOfTheFinding) {
  FactBase facts;
  add(facts, selection_records("rebuttal_dead", {2, 1}));
  add(facts, selection_records("rebuttal_alive", {}));
  EXPECT_EQ(kind_text(facts, Kind::fact),
            "fact([\"rebuttal_dead\",\"2\",\"1\"])\nfact([\"rebuttal_dead\"])\n");
  EXPECT_EQ(kind_text(facts, Kind::nofact), "nofact([\"rebuttal_alive\"])\n");
}

TEST(AnswerRecords, YesIsTheFindingItselfAnyOtherAnswerItsValue) {
  FactBase facts;
  add(facts, single_answer_records("part_410_490", "yes"));
  add(facts, single_answer_records("no_of_dependents", "10"));
  EXPECT_EQ(kind_text(facts, Kind::fact),
            "fact([\"no_of_dependents\",\"10\"])\nfact([\"part_410_490\"])\n");
}

TEST(AnswerRecords, EveryAnswerReadsBackAsWritten) {
  struct Case {
    std::string single;
    std::vector<int> selection;
    std::string years;
    bool yes;
  };
  const std::vector<Case> cases = {
      {"yes", {3, 1}, "12", true},
      {"no", {}, "14.5", false},
      {"10", {4}, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.single);
    FactBase facts;
    add(facts, single_answer_records("part_410_490", c.single));
    add(facts, selection_records("rebuttal_alive", c.selection));
    facts.add_front(years_record(c.years));
    facts.add_front(yes_no_record({"one_lay"}, c.yes));
    EXPECT_EQ(kept_single_answer(facts, "part_410_490"), c.single);
    EXPECT_EQ(kept_selection(facts, "rebuttal_alive"), c.selection);
    EXPECT_EQ(kept_years(facts), c.years);
    EXPECT_EQ(kept_yes_no(facts, {"one_lay"}), c.yes);
    // Nothing kept, nothing read.
    EXPECT_EQ(kept_single_answer(facts, "no_of_dependents"), std::nullopt);
    EXPECT_EQ(kept_selection(facts, "rebuttal_dead"), std::nullopt);
    EXPECT_EQ(kept_yes_no(facts, {"one_autopsy"}), std::nullopt);
  }
  // A later answer to the same question is the one read.
  FactBase facts;
  add(facts, selection_records("rebuttal_alive", {1}));
  add(facts, selection_records("rebuttal_alive", {2, 4}));
  facts.add_front(years_record("10"));
  facts.add_front(years_record("11"));
  EXPECT_EQ(kept_selection(facts, "rebuttal_alive"), (std::vector<int>{2, 4}));
  EXPECT_EQ(kept_years(facts), "11");
  EXPECT_EQ(kept_years(FactBase()), std::nullopt);
}

TEST(AnswerRecords, TheConsultationsRecordsAreToldFromTheCaseFiles) {
  EXPECT_TRUE(made_by_consultation(make_fact({"eligible"})));
  EXPECT_TRUE(made_by_consultation(make_fact({"cme", "12"})));
  EXPECT_TRUE(made_by_consultation(make_ruleexists({"rebutted"})));
  EXPECT_TRUE(made_by_consultation(make_logtext("cme3", "text")));
  EXPECT_FALSE(made_by_consultation(make_fact({"claimant", "JANE"})));
  EXPECT_FALSE(made_by_consultation(make_logtext("one_x_ray", "from the case file")));
  EXPECT_FALSE(made_by_consultation(make_lineinpflag()));
  EXPECT_TRUE(is_conclusion(make_nofact({"eligible"})));
  EXPECT_TRUE(is_conclusion(make_fact({"interim_presumption", "sec203a"})));
  EXPECT_FALSE(is_conclusion(make_fact({"no_of_dependents", "2"})));
  EXPECT_FALSE(is_conclusion(make_fact({"cme", "12"})));
  // Keys tell records apart where their strings run together.
  EXPECT_NE(record_key(make_fact({"ab", "c"})), record_key(make_fact({"a", "bc"})));
  EXPECT_NE(record_key(make_fact({"a"})), record_key(make_nofact({"a"})));
  EXPECT_EQ(record_key(make_logtext("n", "t")), record_key(make_logtext("n", "t")));
}

}  // namespace
}  // namespace kovi
