// The years and dates the rule base turns on, each with the provision of
// Title 20 of the Code of Federal Regulations that sets it.
#pragma once

#include <array>
#include <string_view>

#include "base/date.h"
#include "law/threshold_words.h"

namespace kovi {

struct YearsThreshold {
  int years;  // the years found must be at least this many
  std::string_view citation;
};

struct DateThreshold {
  Date date;
  std::string_view citation;
};

namespace thresholds {

// The survivors of a miner with at least 25 years of coal-mine employment
// before June 30, 1971 who died on or before March 1, 1978 are entitled
// unless the miner was not even partially disabled by pneumoconiosis.
inline constexpr YearsThreshold kYears727_204{25, "727.204"};
inline constexpr DateThreshold kDeath727_204{{1978, 3, 1}, "727.204"};
inline constexpr DateThreshold kEmployment727_204{{1971, 6, 30}, "727.204"};

// The interim presumption under the medical standards needs at least 10
// years of coal-mine employment.
inline constexpr YearsThreshold kYears727_203a{10, "727.203(a)"};

// The interim presumption covers claims filed before April 1, 1980; later
// claims come under the permanent medical standards of Part 718.
inline constexpr DateThreshold kClaimsFiledBefore{{1980, 4, 1}, "727.200"};
// Part 718, the permanent standards, governs the claims filed on or after
// that date (Sec. 718.2).
inline constexpr DateThreshold kPart718From{{1980, 4, 1}, "718.2"};

// Sec. 727.203(a)(2): ventilatory studies with FEV1 (litres) and MVV
// (litres per minute) both equal to or less than the row for the miner's
// height (the first row holds any height up to it, the last any height from
// it) show a chronic respiratory or pulmonary disease.
struct VentilatoryRow {
  int height;  // inches
  double fev1;
  double mvv;
};
inline constexpr std::array<VentilatoryRow, 7> kVentilatoryTable{{
    {67, 2.3, 92},
    {68, 2.4, 96},
    {69, 2.4, 96},
    {70, 2.5, 100},
    {71, 2.6, 104},
    {72, 2.6, 104},
    {73, 2.7, 108},
}};
inline constexpr std::string_view kVentilatoryTableCitation = "727.203(a)(2)";

// Sec. 727.203(a)(3): an arterial pO2 equal to or less than the value for
// the arterial pCO2 (mm Hg) shows an impairment in the transfer of oxygen.
// Each row holds the pCO2 up to its whole number (from the row before); a
// pCO2 with a fraction is read in its whole number's row; above the last
// row any pO2 qualifies.
struct BloodGasRow {
  int pco2;
  int po2;
};
inline constexpr std::array<BloodGasRow, 11> kBloodGasTable{{
    {30, 70},
    {31, 69},
    {32, 68},
    {33, 67},
    {34, 66},
    {35, 65},
    {36, 64},
    {37, 63},
    {38, 62},
    {39, 61},
    {45, 60},
}};
inline constexpr std::string_view kBloodGasTableCitation = "727.203(a)(3)";

// Benefits under Part C are not paid for any month before January 1974.
inline constexpr DateThreshold kBenefitsPaidFrom{{1974, 1, 1}, "725.503"};

// The thresholds in the words the rules and their explanations use.
namespace words {
inline constexpr auto kDiedByDeathDate =
    text_of("the miner died on or before ", kDeath727_204.date);
inline constexpr auto kYears25 =
    text_of("the miner had ", kYears727_204.years, " or more years of coal-mine employment");
inline constexpr auto kYears25BeforeDate =
    text_of(kYears727_204.years, " of the miner's years of coal-mine employment were before ",
            kEmployment727_204.date);
inline constexpr auto kYears10 =
    text_of("the miner had ", kYears727_203a.years, " or more years of coal-mine employment");
inline constexpr auto kSurvivorsRoute =
    text_of("the survivors of a miner who died on or before ", kDeath727_204.date, " after ",
            kYears727_204.years, " years of coal-mine employment before ", kEmployment727_204.date,
            " are entitled");
inline constexpr auto kInterimRoute =
    text_of(kYears727_203a.years,
            " years of coal-mine employment and a medical standard met invoke the interim "
            "presumption, which is not rebutted");
inline constexpr auto kFirstMonthOfBenefits = text_of(
    "the first month for which benefits under Part C are paid, the month the rule "
    "gives being earlier");
}  // namespace words

}  // namespace thresholds

}  // namespace kovi
