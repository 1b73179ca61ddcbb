#include "facts/exhibits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kovi {
namespace {

constexpr std::nullopt_t _ = std::nullopt;

Pattern exact(std::vector<std::optional<std::string>> positions) {
  return Pattern{std::move(positions), true};
}
Pattern minimum(std::vector<std::optional<std::string>> positions) {
  return Pattern{std::move(positions), false};
}

class ExhibitsTest : public testing::Test {
 protected:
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
  EXPECT_FALSE(exhibit_exists(facts_, exact({"x_ray_evidence", "DX-13", _, _})));
  EXPECT_EQ(collect_exhibits(facts_, exact({"x_ray_evidence", _, _, "1,2"})), (Strings{"DX-14"}));
}

TEST_F(ExhibitsTest, ShortVentilatoryStudyCountsForExistenceButNotForCollections) {
  EXPECT_TRUE(
      exhibit_exists(facts_, minimum({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES"})));
  EXPECT_EQ(
      collect_exhibits(facts_, minimum({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES"})),
      (Strings{"DX-20", "DX-21"}));
  EXPECT_EQ(collect_exhibits(
                facts_, exact({"ventilatory_evidence", _, _, _, "GOOD", "GOOD", "YES", _, _, _})),
            (Strings{"DX-20"}));
  EXPECT_EQ(
      collect_exhibits(facts_, exact({"ventilatory_evidence", "DX-21", _, _, _, _, _, _, _, _})),
      (Strings{}));
}

TEST_F(ExhibitsTest, RatingsAreCaseSensitive) {
  for (const char* rating : {"GOOD", "FAIR", "POOR"}) {
    const Strings found =
        collect_exhibits(facts_, minimum({"ventilatory_evidence", _, _, _, rating, rating, "YES"}));
    EXPECT_EQ(std::count(found.begin(), found.end(), "DX-22"), 0) << rating;
  }
}

TEST_F(ExhibitsTest, NoFitIsAnEmptyList) {
  EXPECT_FALSE(exhibit_exists(facts_, exact({"blood_gas_evidence", "DX-99", _, _, _, _, _})));
  EXPECT_EQ(collect_exhibits(facts_, exact({"blood_gas_evidence", _, _, _, _, _})), (Strings{}));
  EXPECT_EQ(collect_exhibits(FactBase{}, exact({"x_ray_evidence", _, _, _})), (Strings{}));
}

TEST(ExhibitListTerm, WritesTermFormWithoutBlanks) {
  EXPECT_EQ(exhibit_list_term({}), "[]");
  EXPECT_EQ(exhibit_list_term({"DX-12"}), "[\"DX-12\"]");
  EXPECT_EQ(exhibit_list_term({"DX-12", "DX-12"}), "[\"DX-12\",\"DX-12\"]");
  EXPECT_EQ(exhibit_list_term({"DX 1", "a\"b", "c\\d", "e\nf"}),
            "[\"DX 1\",\"a\\\"b\",\"c\\\\d\",\"e\\nf\"]");
}

}  // namespace
}  // namespace kovi
