// The trace lines the rule base writes to the consultation window, word for
// word as the program prints them (a trace line begins with ">> "). They go
// out in the reasons of a decision a judge signs, so they are spelled as
// the decision is; "can not" is the program's own wording.
#pragma once

#include <string_view>

#include "law/threshold_words.h"
#include "law/thresholds.h"

namespace kovi::trace {

// The texts that state a threshold, built from it (law/thresholds.h).
namespace built {
using namespace thresholds;  // NOLINT(google-build-using-namespace): each text names one
inline constexpr auto kLateClaim = text_of<320>(
    "***** Sorry, KOVI, in its current version, is only able to\n"
    "      process claims filed before ",
    kClaimsFiledBefore.date,
    ", the date upon\n"
    "      which the permanent medical standards at Part 718 of the\n"
    "      regulations took effect.  For now, you are on your own with\n"
    "      this case.\n"
    "\n");
inline constexpr auto kDiedBefore = text_of(">> miner died before ", kDeath727_204.date, "\n");
inline constexpr auto kNotDiedBefore =
    text_of(">> miner did not die before ", kDeath727_204.date, "\n");
inline constexpr auto kYears25 =
    text_of(">> miner had ", kYears727_204.years, " or more years of CME\n");
inline constexpr auto kYears10 =
    text_of(">> miner had ", kYears727_203a.years, " or more years of CME\n");
inline constexpr auto kNotYears10 =
    text_of(">> miner did not have ", kYears727_203a.years, " or more years of CME\n");
}  // namespace built

// The claim period.
inline constexpr std::string_view kLateClaim = built::kLateClaim.view();

// The routes of the interim presumption.
inline constexpr std::string_view kInvokedBy727_204 =
    ">> the interim presumption is invoked by 727.204\n";
inline constexpr std::string_view kInvokedBy727_203a =
    ">> the interim presumption is invoked by 727.203a\n";

// The medical standards that invoke it.
inline constexpr std::string_view kXRayInvokes =
    ">> sufficient X-ray evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kBiopsyInvokes =
    ">> sufficient biopsy evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kAutopsyInvokes =
    ">> sufficient autopsy evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kVentilatoryInvokes =
    ">> sufficient positive ventilatory evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kOtherMedicalInvokes =
    ">> sufficient positive medical evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kLayInvokes =
    ">> sufficient positive lay evidence is found to invoke the interim presumption.\n";
inline constexpr std::string_view kNoStandardMet =
    ">> Based on the evidence available, the interim presumption can not be invoked.\n";

// With 10 years or more the claim was adjudicated under Part 727.
inline constexpr std::string_view kNo410_490 =
    ">> the claim was adjudicated under Part 727: no consideration under Sec. 410.490\n";
// The miner has died and is the claimant: the claim is his own.
inline constexpr std::string_view kMinersOwnClaim =
    ">> the claimant is the miner: the claim is his own, not a survivor's\n";
// The rebuttal of a survivor's claim by (b)(2) alone.
inline constexpr std::string_view kB2AloneInSurvivorsClaim =
    ">> in a survivor's claim, being able to do usual CME at death alone does not rebut\n"
    "   the presumption that the miner's death was due to pneumoconiosis\n";

// The miner's death and the years of employment.
inline constexpr std::string_view kMinerDead = ">> miner is dead\n";
inline constexpr std::string_view kDiedBefore = built::kDiedBefore.view();
inline constexpr std::string_view kNotDiedBefore = built::kNotDiedBefore.view();
inline constexpr std::string_view kYears25 = built::kYears25.view();
inline constexpr std::string_view kYears10 = built::kYears10.view();
inline constexpr std::string_view kNotYears10 = built::kNotYears10.view();
// ">> The Claimant has claimed " years " years of CME\n"
inline constexpr std::string_view kClaimedYearsBefore = ">> The Claimant has claimed ";
inline constexpr std::string_view kClaimedYearsAfter = " years of CME\n";

// The weighing of X-ray readings.
inline constexpr std::string_view kXRayEntry = ">> Evaluating the X-ray evidence.\n";
inline constexpr std::string_view kXRayNegative = ">> X-ray evidence is negative\n";
inline constexpr std::string_view kXRayBoardAndB =
    ">> Evidence by Board Certified Radiologists and Certified B Readers exists.\n"
    "   All other evidence is ignored.\n";
inline constexpr std::string_view kXRayBoardOrB =
    ">> There is no evidence by physicians qualified as both Board Certified Radiologist and "
    "Certified B Reader.\n"
    "   However, there is evidence by physicians qualified as either Board Certified "
    "Radiologist or Certified B Reader.\n"
    "   Thus, all other evidence is ignored.\n";
inline constexpr std::string_view kXRayBReader =
    ">> There is no evidence by physicians qualified as Board Certified Radiologist or both "
    "Board Certified Radiologist and Certified B Reader.\n"
    "   However, there is evidence by physicians qualified as Certified B Reader.\n"
    "   Thus, all other evidence is ignored.\n";
inline constexpr std::string_view kXRayNeither =
    ">> The only evidence is by physicians qualified as neither Board Certified Radiologist "
    "nor Certified B Reader.\n";
inline constexpr std::string_view kNoXRay = ">> There is no X-ray evidence at all.\n";
// ">> " exhibit ": " why "; not positive\n", for a reading that does not
// count by its classification.
inline constexpr std::string_view kReadingBefore = ">> ";
inline constexpr std::string_view kReadingNotPositive = "; not positive\n";

// The weighing of ventilatory studies.
inline constexpr std::string_view kVentilatoryEntry = ">> Evaluating ventilatory evidence.\n";
inline constexpr std::string_view kVentilatoryNegative = ">> Ventilatory evidence is negative\n";
inline constexpr std::string_view kVentilatoryGood =
    ">> There is evidence that shows good understanding and co-operation\n"
    "   by the miner.  Thus, all other evidence is ignored.\n";
inline constexpr std::string_view kVentilatoryOther =
    ">> There is no evidence that shows good understanding and co-operation\n"
    "   by the miner.  All other valid evidence is considered.\n";
inline constexpr std::string_view kNoVentilatory = ">> There is no valid ventilatory evidence.\n";

// A study whose values and flag disagree, or that lacks a value: ">> "
// the exhibit, what the values show, "\n".
inline constexpr std::string_view kStudyBefore = ">> ";

// The miner's height, asked for the ventilatory table when the case file
// gives none: the question, the answer (">> The miner's height: " inches
// " inches\n") and the height left unknown.
inline constexpr std::string_view kHeightAsked =
    ">> The case file gives no height of the miner: the ventilatory table needs it\n";
inline constexpr std::string_view kHeightBefore = ">> The miner's height: ";
inline constexpr std::string_view kHeightAfter = " inches\n";
inline constexpr std::string_view kHeightLeftOpen =
    ">> The miner's height is left unknown: the ventilatory flags decide\n";

// The weighing of blood gas studies.
inline constexpr std::string_view kBloodGasEntry = ">> Evaluating blood gas evidence.\n";
inline constexpr std::string_view kBloodGasNegative = ">> Blood gas evidence is negative\n";
inline constexpr std::string_view kBloodGasAll =
    ">> There is evidence that shows good blood gas studies.  It is being\n"
    "   considered.\n";
inline constexpr std::string_view kNoBloodGas = ">> There is no valid blood gas evidence.\n";

// The counts of a weighing: ">> Considering following exhibits : " the list
// "\n", then ">> " positive " out of " total " are positive.\n".
inline constexpr std::string_view kConsidering = ">> Considering following exhibits : ";
inline constexpr std::string_view kCountsBefore = ">> ";
inline constexpr std::string_view kCountsOutOf = " out of ";
inline constexpr std::string_view kCountsAfter = " are positive.\n";

}  // namespace kovi::trace
