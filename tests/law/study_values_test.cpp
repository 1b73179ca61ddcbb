/*
 * Checks the verdicts on single ventilatory and blood gas studies, and the reading of the miner's
 * height that the ventilatory verdict depends on. A verdict is reached from a study's two values
 * where they can be used, else from its recorded flag. A note is expected where the values
 * overrule the flag or where the flag has to decide for a stated reason.
 */
#include "law/study_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kovi {
namespace {

// Shared by both tables of studies: first and second are FEV1 and MVV in the ventilatory one, pO2
// and pCO2 in the blood gas one.
struct Case {
  std::string first, second, flag;
  std::optional<int> height;  // ventilatory only
  bool positive;
  std::string note;  // "" for none
};

TEST(StudyValues, AVentilatoryStudyQualifiesByItsValuesAgainstTheRowOfTheHeight) {
  // Both values must be at or below the row of the height: 2.31 fails against 2.3 although MVV 92
  // fits. Heights outside the table use its end rows, so 60 is read as 67 or less and 80 as 73 or
  // more. When both values are empty the flag decides without a note, but unreadable ones such as
  // "a" and "b" are noted as absent.
  const std::vector<Case> cases = {
      {"2.3", "92", "YES", 60, true, ""},
      {"2.31", "92", "YES", 67, false,
       "DX-1: FEV1 2.31 and MVV 92 are not both at or below 2.3 and 92, the row for 67 inches "
       "or less; the values decide, not the flag YES"},
      {"3.90", "150", "YES", 70, false,
       "DX-1: FEV1 3.9 and MVV 150 are not both at or below 2.5 and 100, the row for 70 inches; "
       "the values decide, not the flag YES"},
      {"2.7", "108", "NO", 80, true,
       "DX-1: FEV1 2.7 and MVV 108 are equal to or less than 2.7 and 108, the row for 73 inches "
       "or more; the values decide, not the flag NO"},
      {"2.4", "96", "YES", 69, true, ""},
      {"2.4", "97", "NO", 68, false, ""},
      {"", "", "YES", 70, true, ""},
      {"3.1", "", "YES", 70, true, "DX-1: no MVV; the flag YES decides"},
      {"x", "85", "NO", 70, false, "DX-1: no FEV1; the flag NO decides"},
      {"a", "b", "NO", 70, false, "DX-1: no FEV1 and no MVV; the flag NO decides"},
      {"2.0", "80", "NO", std::nullopt, false,
       "DX-1: the miner's height is not known; the flag NO decides"},
  };
  for (const Case& c : cases) {
    const StudyVerdict v = ventilatory_verdict("DX-1", c.first, c.second, c.flag, c.height);
    EXPECT_EQ(v.positive, c.positive) << c.first << " " << c.second;
    // An absent note is turned into "", so a case that expects none fails if one is given.
    EXPECT_EQ(v.note.value_or(""), c.note) << c.first << " " << c.second;
  }
}

TEST(StudyValues, ABloodGasStudyQualifiesByItsPO2AgainstTheRowOfItsPCO2) {
  // A fraction of pCO2 is dropped, not rounded: 39.6 still has the limit 61, so pO2 61 qualifies,
  // while at 40 the same pO2 does not. Above 45 any pO2 qualifies, so 45.5 passes even with 95.
  const std::vector<Case> cases = {
      {"70", "25", "YES", std::nullopt, true, ""},
      {"71", "30", "YES", std::nullopt, false,
       "DX-1: pO2 71 is above 70, the value for pCO2 30; the values decide, not the flag YES"},
      {"61", "39.6", "NO", std::nullopt, true,
       "DX-1: pO2 61 is equal to or less than 61, the value for pCO2 39.6; the values decide, "
       "not the flag NO"},
      {"60", "45", "YES", std::nullopt, true, ""},
      {"61", "40", "NO", std::nullopt, false, ""},
      {"95", "45.5", "NO", std::nullopt, true,
       "DX-1: pCO2 45.5 is above 45, where any pO2 qualifies; the values decide, not the flag "
       "NO"},
      {"", "", "YES", std::nullopt, true, ""},
      {"62", "", "YES", std::nullopt, true, "DX-1: no pCO2; the flag YES decides"},
  };
  for (const Case& c : cases) {
    const StudyVerdict v = blood_gas_verdict("DX-1", c.first, c.second, c.flag);
    EXPECT_EQ(v.positive, c.positive) << c.first << " " << c.second;
    EXPECT_EQ(v.note.value_or(""), c.note) << c.first << " " << c.second;
  }
}

TEST(StudyValues, TheHeightIsAWholeNumberOfInchesFrom40To96) {
  // Both ends of the range are included. The whole text must be a number: "5'10" and "70.5" give
  // no height and are not cut down to 5 or 70.
  for (const auto& [text, inches] :
       std::vector<std::pair<std::string, std::optional<int>>>{{"70", 70},
                                                               {"40", 40},
                                                               {"96", 96},
                                                               {"39", std::nullopt},
                                                               {"97", std::nullopt},
                                                               {"5'10", std::nullopt},
                                                               {"70.5", std::nullopt},
                                                               {"", std::nullopt}}) {
    FactBase facts;
    facts.add_end(make_fact({"miner_height", text}));
    EXPECT_EQ(recorded_height(facts), inches) << text;
  }
  EXPECT_EQ(recorded_height(FactBase()), std::nullopt);
}

// The case field decides; the judge's answer stands where it gives no
// height (it is asked only then).
TEST(StudyValues, TheHeightOfTheCaseFieldElseTheJudgesAnswer) {
  // This Case hides the one at the top of the file inside this test.
  struct Case {
    std::optional<std::string> field, found;
    std::optional<int> inches;
  };
  // A readable field wins, so 68 stands against the answer 72. An unreadable field counts as none,
  // so "5'10" gives way to 72. The last answer has a letter o for the zero and yields no height.
  for (const Case& c : {Case{"68", "72", 68}, Case{std::nullopt, "72", 72},
                        Case{"5'10", "72", 72}, Case{std::nullopt, "7o", std::nullopt}}) {
    FactBase facts;
    if (c.field) facts.add_end(make_fact({"miner_height", *c.field}));
    if (c.found) facts.add_end(make_fact({"miner_height_found", *c.found}));
    EXPECT_EQ(recorded_height(facts), c.inches) << c.field.value_or("-") << " " << *c.found;
  }
}

}  // namespace
}  // namespace kovi
