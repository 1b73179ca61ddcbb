/*
 * Checks how patterns pick exhibits out of the fact records: whether any record fits, which labels
 * the fits carry, and which value stands beside each label. The fixture loads the same small set
 * of records before each of its tests, and the expected lists follow the order of loading, with
 * repeated labels kept. The last test needs no records and checks only how a list of labels is
 * written as text.
 */
#include "facts/exhibits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace kovi {
namespace {

// Stands for a position that may hold any string. The position must still be there: a record too
// short to have it does not fit.
constexpr std::nullopt_t _ = std::nullopt;

// The flag true asks for a record of exactly as many strings as the pattern has positions.
Pattern exact(std::vector<std::optional<std::string>> positions) {
  return Pattern{std::move(positions), true};
}
// With false, the pattern gives only the least length: longer records fit too, and their further
// strings are not compared.
Pattern minimum(std::vector<std::optional<std::string>> positions) {
  return Pattern{std::move(positions), false};
}

class ExhibitsTest : public testing::Test {
 protected:
  // The records differ in the details the tests turn on: DX-12 appears twice, DX-13 has a fifth
  // string, DX-14 lacks the trailing blanks, DX-21 has 8 strings where its neighbours have 10, and
  // DX-22 has its ratings in lower case.
  void SetUp() override {
    facts_.add_end(make_fact({"x_ray_evidence", "DX-12", "1/1", "1,2     "}));
    facts_.add_end(make_fact({"x_ray_evidence", "DX-13", "1/1", "1,2     ", "extra"}));
    facts_.add_end(make_fact({"x_ray_evidence", "DX-14", "0/0", "1,2"}));
    facts_.add_end(make_fact({"x_ray_evidence", "DX-12", "2/1", "1,2     "}));
    facts_.add_end(
        make_fact({"ventilatory_evidence", "DX-20", "", "", "GOOD", "GOOD", "YES", "", "", "YES"}));
    facts_.add_end(make_fact({"ventilatory_evidence", "DX-21", "", "", "GOOD", "GOOD", "YES", ""}));
    facts_.add_end(
        make_fact({"ventilatory_evidence", "DX-22", "", "", "good", "good", "YES", "", "", "YES"}));
    facts_.add_end(make_fact({"blood_gas_evidence", "DX-30", "", "", "", "", "NO"}));
  }
  FactBase facts_;
};

TEST_F(ExhibitsTest, XRayReadingsOfAnotherLengthAreNeverMatched) {
  EXPECT_EQ(collect_exhibits(facts_, exact({"x_ray_evidence", _, _, _})),
            (Strings{"DX-12", "DX-14", "DX-12"}));
  // The qualification is compared whole: "1,2" without its blanks is another tier.
  EXPECT_EQ(collect_exhibits(facts_, exact({"x_ray_evidence", _, _, "1,2     "})),
            (Strings{"DX-12", "DX-12"}));
  // The label is on record, but with five strings, so a pattern of exactly four finds nothing.
  EXPECT_FALSE(exhibit_exists(facts_, exact({"x_ray_evidence", "DX-13", _, _})));
  EXPECT_EQ(collect_exhibits(facts_, exact({"x_ray_evidence", _, _, "1,2"})), (Strings{"DX-14"}));
}

TEST_F(ExhibitsTest, ShortVentilatoryStudyCountsForExistenceButNotForCollections) {
  EXPECT_TRUE(
      exhibit_exists(facts_, minimum({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES"})));
  EXPECT_EQ(
      collect_exhibits(facts_, minimum({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES"})),
      (Strings{"DX-20", "DX-21"}));
  // Ten positions are asked for here, so DX-21 with its 8 strings drops out, although its first
  // seven fit as well as those of DX-20.
  EXPECT_EQ(collect_exhibits(
                facts_, exact({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES", _, _, _})),
            (Strings{"DX-20"}));
  EXPECT_EQ(
      collect_exhibits(facts_, exact({"ventilatory_evidence", "DX-21", _, _, _, _, _, _, _, _})),
      (Strings{}));
}

// DX-22 differs from DX-20 only in its label and the case of its ratings, so finding it under any
// of the three ratings would mean that case was ignored.
TEST_F(ExhibitsTest, RatingsAreCaseSensitive) {
  for (const char* rating : {"GOOD", "FAIR", "POOR"}) {
    const Strings found =
        collect_exhibits(facts_, minimum({"ventilatory_evidence", _, _, _, rating, rating, "YES"}));
    EXPECT_EQ(std::count(found.begin(), found.end(), "DX-22"), 0) << rating;
  }
}

// Three ways to find nothing: a label not on record, a pattern of 6 positions against a study of 7
// strings, and an empty fact base.
TEST_F(ExhibitsTest, NoFitIsAnEmptyList) {
  EXPECT_FALSE(exhibit_exists(facts_, exact({"blood_gas_evidence", "DX-99", _, _, _, _, _})));
  EXPECT_EQ(collect_exhibits(facts_, exact({"blood_gas_evidence", _, _, _, _, _})), (Strings{}));
  EXPECT_EQ(collect_exhibits(FactBase{}, exact({"x_ray_evidence", _, _, _})), (Strings{}));
}

// The list of fits holds each fit's label and value, in order, repeats kept;
// a fit without the value's position is left out.
TEST_F(ExhibitsTest, ExhibitListHoldsTheLabelAndValueOfEachFit) {
  struct Case {
    Pattern pattern;
    // Counted from 1, with the record name as position 1: in the first DX-12 record position 3 is
    // "1/1" and position 4 the qualification.
    std::size_t value_position;
    Strings labels;
    Strings values;
  };
  // The value position may lie beyond the pattern. With at least four strings asked for and
  // position 5 wanted, only DX-13 has a value, "extra". With position 10, DX-21 fits the pattern
  // but is left out for having 8 strings.
  const std::vector<Case> cases = {
      {exact({"x_ray_evidence", _, _, _}), 3, {"DX-12", "DX-14", "DX-12"}, {"1/1", "0/0", "2/1"}},
      {minimum({"x_ray_evidence", _, _, _}), 4,
       {"DX-12", "DX-13", "DX-14", "DX-12"},
       {"1,2     ", "1,2     ", "1,2", "1,2     "}},
      {minimum({"x_ray_evidence", _, _, _}), 5, {"DX-13"}, {"extra"}},
      {minimum({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES"}), 10, {"DX-20"}, {"YES"}},
      {exact({"blood_gas_evidence", _, _, _, _, _, _}), 7, {"DX-30"}, {"NO"}},
      {exact({"blood_gas_evidence", _, _, _, _, _}), 7, {}, {}},
  };
  for (const Case& c : cases) {
    const ExhibitList list = collect_exhibit_list(facts_, c.pattern, c.value_position);
    EXPECT_EQ(Strings(list.labels), c.labels);
    EXPECT_EQ(Strings(list.values), c.values);
    EXPECT_EQ(list.labels.size(), c.labels.size());
    EXPECT_EQ(list.labels.empty(), c.labels.empty());
    // The term made from the list's own labels must equal the one made from plain strings, also
    // for an empty list.
    EXPECT_EQ(exhibit_labels_term(list.labels), exhibit_list_term(c.labels));
  }
}

TEST_F(ExhibitsTest, AppendedListsKeepTheirOrder) {
  ExhibitList list = collect_exhibit_list(facts_, exact({"x_ray_evidence", _, _, "1,2     "}), 3);
  list.append(collect_exhibit_list(facts_, exact({"x_ray_evidence", _, _, "1,2"}), 3));
  // Appending an empty list changes nothing.
  list.append(ExhibitList{});
  EXPECT_EQ(Strings(list.labels), (Strings{"DX-12", "DX-12", "DX-14"}));
  EXPECT_EQ(Strings(list.values), (Strings{"1/1", "2/1", "0/0"}));
  EXPECT_EQ(list.labels[2], "DX-14");
  // Walking the labels by iterator must give the same strings in the same order as converting them
  // whole.
  EXPECT_EQ(Strings(list.labels.begin(), list.labels.end()), Strings(list.labels));
}

// The views stay valid while the fact base grows at either end.
TEST_F(ExhibitsTest, ExhibitListOutlivesRecordsAddedLater) {
  const ExhibitList list = collect_exhibit_list(facts_, exact({"x_ray_evidence", _, _, _}), 3);
  // The added records would fit the pattern themselves, so the checks below show two things: the
  // old views still read correctly, and the list keeps to the fits found when it was collected.
  for (int i = 0; i < 2000; ++i) {
    facts_.add_front(make_fact({"x_ray_evidence", "DX-" + std::to_string(i), "1/1", "1"}));
    facts_.add_end(make_fact({"x_ray_evidence", "DX-" + std::to_string(i), "1/1", "1"}));
  }
  EXPECT_EQ(Strings(list.labels), (Strings{"DX-12", "DX-14", "DX-12"}));
  EXPECT_EQ(Strings(list.values), (Strings{"1/1", "0/0", "2/1"}));
}

TEST(ExhibitListTerm, WritesTermFormWithoutBlanks) {
  EXPECT_EQ(exhibit_list_term({}), "[]");
  EXPECT_EQ(exhibit_list_term({"DX-12"}), "[\"DX-12\"]");
  EXPECT_EQ(exhibit_list_term({"DX-12", "DX-12"}), "[\"DX-12\",\"DX-12\"]");
  // A blank inside a label is kept, while a quote, a backslash and a line end are each written as
  // two characters starting with a backslash.
  EXPECT_EQ(exhibit_list_term({"DX 1", "a\"b", "c\\d", "e\nf"}),
            "[\"DX 1\",\"a\\\"b\",\"c\\\\d\",\"e\\nf\"]");
}

}  // namespace
}  // namespace kovi
