#include "consult/exhibit_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facts/record_text.h"

namespace kovi {
namespace {

FactBase facts_of(std::string_view text) {
  ParseError error;
  std::optional<FactBase> facts = read_fact_base(text, &error);
  EXPECT_TRUE(facts) << describe_parse_error("facts", error);
  return facts.value_or(FactBase{});
}

// One line of a row: exhibit, kind, values, reader, selected, positive.
std::string described(const ExhibitRow& row) {
  return row.exhibit + " | " + std::string(row.kind) + " | " + row.values + " | " + row.reader +
         " | " + (row.selected ? "selected" : "-") + " | " + (row.positive ? "positive" : "-");
}

std::vector<std::string> rows_of(const ExhibitTable& table) {
  std::vector<std::string> out;
  for (const ExhibitRow& row : table.rows) out.push_back(described(row));
  return out;
}

// The weighings a fact base shows: only the kinds whose finding was settled
// (the X-ray readings here: the studies were never weighed), each record as
// the weighing saw it.
TEST(ExhibitTableTest, TheWeighingsMadeAreThoseWhoseFindingIsSettled) {
  const std::string records =
      "fact([\"x_ray_evidence\",\"DX-12\",\"1/1\",\"1,2     \"])\n"
      "fact([\"x_ray_evidence\",\"DX-14\",\"0/0\",\"2       \"])\n"
      "fact([\"ventilatory_evidence\",\"DX-20\",\"\",\"\",\"GOOD\",\"GOOD\",\"YES\",\"\",\"\","
      "\"NO\"])\n"
      "fact([\"blood_gas_evidence\",\"DX-22\",\"60\",\"40\",\"\",\"\",\"YES\"])\n";
  EXPECT_TRUE(weighings_made(facts_of(records)).empty());

  const std::vector<WeighingReport> x_ray =
      weighings_made(facts_of(records + "fact([\"positive_x_ray_evidence\"])\n"));
  ASSERT_EQ(x_ray.size(), 1u);
  const ExhibitTable table = exhibit_table(x_ray.front());
  EXPECT_EQ(table.values_heading, "Reading");
  EXPECT_EQ(table.reader_heading, "Reader");
  EXPECT_EQ(rows_of(table),
            (std::vector<std::string>{
                "DX-12 | X-ray reading | 1/1 | Board Certified, B Reader | selected | positive",
                "DX-14 | X-ray reading | 0/0 | Certified B Reader | - | -"}));

  // Every kind, also one found wanting (a rule mark), in their order.
  const std::vector<WeighingReport> all = weighings_made(
      facts_of(records + "ruleexists([\"positive_blood_gas_evidence\"])\n"
                         "nofact([\"positive_ventilatory_evidence\"])\n"
                         "fact([\"positive_x_ray_evidence\"])\n"));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(rows_of(exhibit_table(all[1])),
            (std::vector<std::string>{
                "DX-20 | ventilatory study |  | GOOD/GOOD, valid | selected | -"}));
  const ExhibitTable gas = exhibit_table(all[2]);
  EXPECT_EQ(gas.reader_heading, "");
  EXPECT_EQ(rows_of(gas), (std::vector<std::string>{
                              "DX-22 | blood gas study | 60 40 |  | selected | positive"}));
  EXPECT_EQ(gas.unlisted, 0u);
}

}  // namespace
}  // namespace kovi
