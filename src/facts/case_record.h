// The case file "blcase.kvi" and the case record it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "facts/fact_base.h"

namespace kovi {

// The name of the case file in the current folder.
inline constexpr const char* kCaseFileName = "blcase.kvi";

// The fields of the case record, each a record [field, value] of the case
// file, spelled once here.
namespace fields {
inline constexpr std::string_view case_number = "case_number";
inline constexpr std::string_view claimant = "claimant";
inline constexpr std::string_view miner = "miner";
inline constexpr std::string_view employer = "employer";
inline constexpr std::string_view employer_counsel = "employer_counsel";
inline constexpr std::string_view judge = "judge";
inline constexpr std::string_view date_claim_filed = "date_claim_filed";
inline constexpr std::string_view date_of_death = "date_of_death";
inline constexpr std::string_view years_cme_claimed = "years_cme_claimed";
// The miner's height in whole inches (optional), for the ventilatory table.
inline constexpr std::string_view miner_height = "miner_height";
// The month of onset of total disability the judge found (optional).
inline constexpr std::string_view date_of_onset = "date_of_onset";
}  // namespace fields

// The value of the first fact record [field, value] of exactly two strings.
std::optional<std::string> case_value(const FactBase& facts, std::string_view field);

// A blank field: exactly 30 blanks; a blank date: exactly 8 blanks.
bool is_blank_field(std::string_view value);
bool is_blank_date(std::string_view value);

}  // namespace kovi
