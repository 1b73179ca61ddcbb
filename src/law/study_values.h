// Whether a ventilatory or blood gas study qualifies under Sec.
// 727.203(a)(2) or (a)(3): by its values when both are numbers (FEV1 and MVV
// against the row of the miner's height; pO2 against the row of its pCO2,
// law/thresholds.h), otherwise by its flag, as the case file writes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

struct StudyVerdict {
  bool positive = false;
  // What the trace says of the study: that its values and its flag
  // disagree (the values decide), or that a value is missing or the height
  // unknown (the flag decides); nullopt when there is nothing to say.
  std::optional<std::string> note;
};

// A full ventilatory study: its FEV1, MVV and flag; height nullopt when the
// miner's height is not known.
StudyVerdict ventilatory_verdict(std::string_view exhibit, std::string_view fev1,
                                 std::string_view mvv, std::string_view flag,
                                 std::optional<int> height);
// A blood gas study: its pO2, pCO2 and flag.
StudyVerdict blood_gas_verdict(std::string_view exhibit, std::string_view po2,
                               std::string_view pco2, std::string_view flag);

// Both values of a study are numbers: they, not its flag, decide.
bool has_both_values(std::string_view first, std::string_view second);

// The heights a miner's height may be, in whole inches.
inline constexpr int kLowestHeight = 40;
inline constexpr int kHighestHeight = 96;

// A height in whole inches from kLowestHeight to kHighestHeight, blanks
// around it allowed; nullopt for any other text.
std::optional<int> height_in_inches(std::string_view text);
// The miner's height from the case field miner_height, else from the
// judge's answer miner_height_found; nullopt when neither is recorded as
// such a number.
std::optional<int> recorded_height(const FactBase& facts);

}  // namespace kovi
